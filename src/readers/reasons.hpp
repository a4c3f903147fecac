#pragma once
// Reason texts: a bank reports why an occurrence happened as codes (pairs
// of digits, one code, flag positions); the reader cuts them and asks this
// lookup for each one's words. The banks' tables are kept elsewhere; until
// they are loaded the lookup knows no code, and the readers still cut and
// join the codes exactly as they will then.
#include <optional>
#include <string>
#include <string_view>

namespace cobranca::readers {

class ReasonLookup {
 public:
  virtual ~ReasonLookup() = default;
  // The text of `code` in the reason table `table` (the reader's suffix);
  // `occurrence` is the record's occurrence code, or -1 for the tables whose
  // texts do not depend on it. Nothing when the table does not list it.
  virtual std::optional<std::string> text(std::string_view table, int occurrence, std::string_view code) const = 0;
};

// The lookup in use until the banks' tables are loaded: it knows no code.
class NoReasonTexts : public ReasonLookup {
 public:
  std::optional<std::string> text(std::string_view, int, std::string_view) const override { return std::nullopt; }
};

const ReasonLookup& reasonTexts();

// AdicionaMotivo: ", " before the text when the reason already holds something.
void adicionaMotivo(std::string& reason, std::string_view text);

}  // namespace cobranca::readers
