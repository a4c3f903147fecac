#pragma once
// Padding and cutting of the values a remittance writer puts into its
// fixed-width records. Widths count characters, not bytes: texts are UTF-8
// inside and become one byte each in the file's single-byte code page.
#include <cstddef>
#include <string>
#include <string_view>

namespace cobranca::remessa {

// Number of characters of a UTF-8 text.
std::size_t charCount(std::string_view text);
// The first `count` characters of a UTF-8 text.
std::string firstChars(std::string_view text, std::size_t count);

// SPACE followed by blanks up to QUANT characters; a longer text comes back
// unchanged (never cut, never trimmed).
std::string RetSpace(std::string_view space, int quant);
// "0" characters in front of ZEROS up to QUANT characters; a longer text
// comes back unchanged (never cut, never trimmed).
std::string RetZero(std::string_view zeros, int quant);
// Dado trimmed at both ends; tipoDado 'A' appends blanks, 'N' prepends
// zeros up to qtdPosicoes characters, any other type pads nothing; with
// cortar the result is then cut to its first qtdPosicoes characters.
std::string FormataCampo(std::string_view dado, char tipoDado, int qtdPosicoes, bool cortar);

}  // namespace cobranca::remessa
