/*
 * Completes a member's list of field cuts, appending the shared ones after its own.
 */
#include "readers/cnab400_members.hpp"

#include <algorithm>

namespace cobranca::readers {

std::vector<Cut> cnab400(std::vector<Cut> own) {
  const Cut shared[] = {
      number(109, 110, Col::CODIGO_OCORRENCIA),
      date(111, 116, Col::DATA_MOVIMENTO),
      number(395, 400, Col::LINHA),
  };
  for (const Cut& s : shared) {
    // A cut that only feeds an input never displaces a shared column.
    const bool cutByMember = std::any_of(own.begin(), own.end(), [&](const Cut& c) {
      return c.input == In::none && c.column == s.column;
    });
    if (!cutByMember) own.push_back(s);
  }
  return own;
}

}  // namespace cobranca::readers
