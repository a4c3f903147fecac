#pragma once
// The characters a bank file may hold. Banks read remittance files as plain
// ASCII: an accented letter, a curly quote or a dash from a word processor
// is read as garbage or makes the bank reject the file. Every value taken
// from the database is reduced here, one character for one so that widths
// hold: accents are replaced as RemoveAcentos replaces them, other letters
// and punctuation by their plain form, anything else by a blank.
#include <span>
#include <string>
#include <string_view>

namespace cobranca::writers {

// Appends the UTF-8 text reduced to printable ASCII, one byte per character.
void appendBankText(std::string& out, std::string_view utf8);
// Reduces, in place, a Windows-1252 text to printable ASCII.
void bankTextInPlace(std::string& windows1252);
void bankTextInPlace(std::span<char> windows1252);
// Whether a byte may stand in a bank file (printable ASCII).
constexpr bool isBankByte(char c) { return c >= 0x20 && c < 0x7F; }

}  // namespace cobranca::writers
