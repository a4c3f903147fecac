/*
 * Filters typed keys for numeric fields and checks CPF or CNPJ text when the field is left.
 */
#include "forms/data_edit.hpp"

#include "forms/document_check.hpp"
#include "forms/ui.hpp"

namespace cobranca::forms {

std::optional<char> DataEdit::acceptKey(char key) const {
  if (!Number) return key;
  if ((key >= '0' && key <= '9') || key == kBackspace || key == kEnter) return key;
  if (key == ',' || key == '.') {
    // Once the text holds a separator, another is refused: "12" then "." gives "12,", and a
    // further "," is rejected.
    if (text.find(kDecimalSeparator) != std::string::npos) return std::nullopt;
    return kDecimalSeparator;
  }
  return std::nullopt;
}

bool DataEdit::type(char key) {
  auto k = acceptKey(key);
  if (!k) return false;
  if (*k == kBackspace) {
    if (!text.empty()) text.pop_back();
  } else if (*k != kEnter) {
    // Enter is accepted but adds nothing to the text.
    text += *k;
  }
  textSelected = false;
  return true;
}

bool DataEdit::leave() {
  if (!Validate) return true;
  const char* msg = nullptr;
  // Empty text passes, since both checks accept input without digits.
  if (Types == EditType::Cnpj && !CnpjValido(text)) msg = kCnpjInvalido;
  if (Types == EditType::Cpf && !CpfValido(text)) msg = kCpfInvalido;
  if (!msg) return true;
  ui().message(MessageKind::alerta, msg, Buttons::ok);
  textSelected = true;
  return false;
}

}  // namespace cobranca::forms
