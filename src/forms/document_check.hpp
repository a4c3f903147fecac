#pragma once
// The CPF and CNPJ checks of the data edit: allowed characters, digit count
// and the two modulo-11 check digits. No digits at all counts as valid (an
// empty field is left to the screen's own rules).
#include <string_view>

namespace cobranca::forms {

bool CnpjValido(std::string_view text);
bool CpfValido(std::string_view text);

}  // namespace cobranca::forms
