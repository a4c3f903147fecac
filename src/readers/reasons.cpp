#include "readers/reasons.hpp"

namespace cobranca::readers {

const ReasonLookup& reasonTexts() {
  static const NoReasonTexts none;
  return none;
}

void adicionaMotivo(std::string& reason, std::string_view text) {
  if (!reason.empty()) reason += ", ";
  reason += text;
}

}  // namespace cobranca::readers
