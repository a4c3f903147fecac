#pragma once
// A layout record is data: each field is {from, width, source}, with the
// emission steps the layout asks for (cut, upper, pad with zeros or blanks,
// plain). Positions are 1-based "from" and "width" as the banks' manuals
// print them, so a table reads against the manual line by line.
//
// record<Width>({...}) is evaluated at compile time and refuses a table with
// a gap, an overlap, a wrong total width, a literal of the wrong length or a
// column field without padding: a wrong position cannot build, let alone
// reach a bank.
//
//   constexpr auto kHeader = record<400>({
//       {1, 1, lit("0")},
//       {27, 4, col("PREFIXO_AGENCIA").first(4).zeros()},
//       {47, 30, col("NOME_EMPRESA").first(30).upper().blanks().plain()},
//       {395, 6, counter()},
//   });
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace cobranca::writers {

class Row;
// A per-bank rule (the collection-type text, the protest days): reads the
// current row and returns the field's text, which then goes through the
// field's steps like a column value.
using Rule = std::string (*)(const Row& row);

enum class SourceKind : std::uint8_t {
  literal,  // the text itself; its length must be the field's width
  blanks,   // Espacos(width)
  zeros,    // a run of "0"
  column,   // a column of the current row, null read as empty text
  rule,     // a named rule over the current row
  counter,  // the writer counter, zero-padded to the width
};

enum class Pad : std::uint8_t { none, zeros, blanks };

// Where a field's text comes from, and the steps it goes through, in this
// order: trim, cut to the first n, upper-case (a to z only), pad to the
// width (zeros on the left: a numeric field; blanks on the right: an
// alphanumeric field), plain (accents replaced one for one).
struct Source {
  SourceKind kind = SourceKind::blanks;
  std::string_view text;  // literal text or column name
  Rule rule = nullptr;
  int cut = 0;  // 0: not cut
  bool trim = false;
  bool upperCase = false;
  bool plainText = false;
  Pad pad = Pad::none;

  constexpr Source first(int n) const { Source s = *this; s.cut = n; return s; }
  constexpr Source trimmed() const { Source s = *this; s.trim = true; return s; }
  constexpr Source upper() const { Source s = *this; s.upperCase = true; return s; }
  constexpr Source zeros() const { Source s = *this; s.pad = Pad::zeros; return s; }
  constexpr Source blanks() const { Source s = *this; s.pad = Pad::blanks; return s; }
  constexpr Source plain() const { Source s = *this; s.plainText = true; return s; }
  // FormataCampo(value, "N"/"A", width, true): trimmed, padded and cut to the width.
  constexpr Source numeric(int width) const { return trimmed().first(width).zeros(); }
  constexpr Source alpha(int width) const { return trimmed().first(width).blanks(); }
};

constexpr Source lit(std::string_view text) { return {SourceKind::literal, text}; }
constexpr Source blanks() { return {SourceKind::blanks, {}}; }
constexpr Source zeros() { return {SourceKind::zeros, {}}; }
constexpr Source col(std::string_view name) { return {SourceKind::column, name}; }
constexpr Source rule(Rule r, std::string_view name = "regra") {
  Source s{SourceKind::rule, name};
  s.rule = r;
  return s;
}
constexpr Source counter() { return {SourceKind::counter, {}}; }

struct Field {
  int from = 0;
  int width = 0;
  Source source;
  constexpr Field() = default;
  constexpr Field(int f, int w, Source s) : from(f), width(w), source(s) {}
  int to() const { return from + width - 1; }
};

// Characters of a UTF-8 literal (widths count characters, not bytes).
constexpr int charCount(std::string_view s) {
  int n = 0;
  for (char c : s)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

// What is wrong with a table, or empty when it is sound. Kept apart from
// record() so that tests can name the fault a table has.
template <std::size_t N>
constexpr std::string_view layoutError(const std::array<Field, N>& fields, int width) {
  int next = 1;
  int counters = 0;
  for (const Field& f : fields) {
    if (f.width <= 0) return "field without width";
    if (f.from > next) return "gap before field";
    if (f.from < next) return "overlapping field";
    const Source& s = f.source;
    if (s.kind == SourceKind::literal && charCount(s.text) != f.width) return "literal of the wrong length";
    if ((s.kind == SourceKind::column || s.kind == SourceKind::rule) && s.pad == Pad::none)
      return "column without padding";
    if (s.cut > f.width) return "cut wider than the field";
    if (s.kind == SourceKind::counter && ++counters > 1) return "more than one counter";
    next = f.from + f.width;
  }
  if (next - 1 != width) return "wrong total width";
  return {};
}

template <std::size_t N>
struct Record {
  std::array<Field, N> fields;
  int width;
  std::span<const Field> span() const { return fields; }
};

// Refuses, at compile time, a table that is not exactly Width characters of
// contiguous fields (a throw in a consteval function does not compile).
template <int Width, std::size_t N>
consteval Record<N> record(const Field (&list)[N]) {
  std::array<Field, N> fields{};
  for (std::size_t i = 0; i < N; ++i) fields[i] = list[i];
  if (!layoutError(fields, Width).empty()) throw "invalid record layout";
  return {fields, Width};
}

}  // namespace cobranca::writers
