#pragma once
// The reversible scrambler for short texts (the homologation key is stored
// scrambled). Mode "E" scrambles, "D" unscrambles; any other mode gives an
// empty text. The working key is the extra key followed by the library's
// 47-character scrambler key, a setting (never in source).
#include <stdexcept>
#include <string>
#include <string_view>

namespace cobranca {

// A text that cannot be scrambled or unscrambled.
class ScramblerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// With the scrambler key of the settings.
std::string CriptografaTexto(std::string_view mode, std::string_view text, std::string_view extraKey);
// With the scrambler key given (tests, tools).
std::string CriptografaTexto(std::string_view mode, std::string_view text, std::string_view extraKey,
                             std::string_view scramblerKey);

}  // namespace cobranca
