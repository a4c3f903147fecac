#pragma once
// The "plain" emission step: RemoveAcentos on a field already in
// Windows-1252. RemoveAcentos replaces one character by one, so it is a
// 256-entry byte table here, built once from the session's own routine so
// that the files and every other caller of it agree.
#include <span>
#include <string>

namespace cobranca::writers {

// Replaces, in place, every byte of a Windows-1252 text by its plain form.
void plainInPlace(std::string& windows1252);
void plainInPlace(std::span<char> windows1252);

}  // namespace cobranca::writers
