#pragma once
// The small text routines every writer and reader shares. Texts are UTF-8
// inside; the routines that count or replace characters work on code points,
// so that a width or a position counts characters, never bytes.
#include <string>
#include <string_view>
#include <vector>

namespace cobranca {

// n blanks; empty for 0 or less.
std::string Espacos(int n);

// Only the characters 0 to 9, in order.
std::string SomenteNumeros(std::string_view text);

// Accented and special characters replaced one for one (so widths hold);
// every other character, and any byte that is not valid UTF-8, is copied.
std::string RemoveAcentos(std::string_view text);

// A number in Brazilian form ("1.234,56"): every "." dropped, "," as the
// decimal separator; blanks around it are allowed. The default when the text
// holds no number.
double TextoParaValor(std::string_view text, double padrao);

// value rounded to `decimals` places (0 to 255), exact halves to the even
// neighbour. Throws std::invalid_argument for decimals outside 0..255.
double ArredondaDecimais(int decimals, double value);

// The text without `count` characters from the 1-based `start`; a start
// outside the text or a count of 0 or less removes nothing.
std::string ApagaTrecho(std::string_view text, int start, int count);

// Splits the text at the separator into `list` (cleared first): each piece up
// to and including a separator is trimmed, loses every "*" and is kept when
// not empty; the rest after the last separator is kept as it is; a text
// without the separator is one item, even when empty.
void SeparaPorCaractere(char32_t separator, std::string_view text, std::vector<std::string>& list);

// Every occurrence of `piece` replaced, scanning from the left and never
// rescanning a replacement; an empty piece leaves the text as it is.
std::string SubstituiTodos(std::string_view text, std::string_view piece, std::string_view replacement);

// Line breaks (CR LF, CR, LF) dropped, then the text split at every one of
// the separator characters; empty pieces stay; an empty text gives none.
std::vector<std::string> SeparaValores(std::string_view text, std::string_view separators);

namespace utf8 {
// Length of the well-formed UTF-8 sequence at text[i], or 0 when there is
// none there (overlong forms, surrogates, values past U+10FFFF, a sequence
// cut short).
std::size_t sequenceLength(std::string_view text, std::size_t i);
// Code points of a UTF-8 text; a byte that starts no valid sequence becomes
// U+FFFD.
std::u32string decode(std::string_view text);
std::string encode(std::u32string_view text);
void append(std::string& out, char32_t cp);
// UTF-16 code units (characters above U+FFFF become surrogate pairs).
std::u16string toUtf16(std::string_view text);
// Lone surrogates become U+FFFD.
std::string fromUtf16(std::u16string_view text);
}  // namespace utf8

}  // namespace cobranca
