#pragma once
// The validating data edit (TsgDBEdit): the number rule for typed keys and
// the CPF/CNPJ check on leaving the field.
#include <optional>
#include <string>

namespace cobranca::forms {

// The workstation's decimal separator (Brazilian settings).
inline constexpr char kDecimalSeparator = ',';

enum class EditType { Normal, Cpf, Cnpj };

struct DataEdit {
  EditType Types = EditType::Normal;
  bool Validate = false;
  bool Number = false;
  bool Required = false;  // has no effect, as in the ERP's component

  std::string text;
  bool textSelected = false;  // after a failed check the text is selected

  static constexpr char kBackspace = '\b';
  static constexpr char kEnter = '\r';

  // The key the edit accepts for a typed one, or nothing when it is
  // refused. With Number: digits, backspace, Enter and one decimal
  // separator ("," and "." both become the workstation's).
  std::optional<char> acceptKey(char key) const;
  // Types `key` at the end of the text when accepted; returns whether it was.
  bool type(char key);

  // Leaving the field: with Validate an invalid CPF or CNPJ shows its
  // warning, selects the text and keeps the focus (false).
  bool leave();
};

inline constexpr const char* kCnpjInvalido = "O CNPJ Informado é Inválido !";
inline constexpr const char* kCpfInvalido = "O CPF Informado é Inválido !";

}  // namespace cobranca::forms
