#pragma once
// Texts are UTF-8 inside the library; remittance files are written in
// Windows-1252, the single-byte code page the banks' systems read. One
// character becomes one byte, so a field's width in characters is its width
// in the file.
#include <string>
#include <string_view>

namespace cobranca::writers {

// The byte written for a character that Windows-1252 lacks: one byte for
// one character, so the width of the field holds.
inline constexpr char kReplacement = '?';

// UTF-8 to Windows-1252. A character the code page lacks, and each byte of
// a malformed sequence, becomes kReplacement. Control characters (CR, LF,
// TAB ...) become a blank: a line break inside a value would split a
// fixed-width record in two.
std::string toWindows1252(std::string_view utf8);
// Appends the encoding to out (the emission path, which avoids a copy).
void appendWindows1252(std::string& out, std::string_view utf8);
// The same with another byte for the characters the code page lacks.
void appendWindows1252(std::string& out, std::string_view utf8, char replacement);

// Windows-1252 to UTF-8 (return files, and tests reading a written file).
// The five bytes the code page leaves undefined come back as U+FFFD.
std::string fromWindows1252(std::string_view bytes);

}  // namespace cobranca::writers
