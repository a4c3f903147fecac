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
struct Emission;
// A per-bank rule (the collection-type text, the protest days): reads the
// current row and returns the field's text, which then goes through the
// field's steps like a column value.
using Rule = std::string (*)(const Row& row);
// A rule that also reads the writer's context (Q_Banco, Q_Parametros, the
// batch) and the counters (see writers/engine.hpp).
using ContextRule = std::string (*)(const Emission& e);

// The counters the engine keeps while it writes a file. A field names the
// one it shows; the engine passes them all to every record it emits.
enum class CounterKind : std::uint8_t {
  record,        // number of the record in the file (1 for the header)
  detail,        // number of the row being written (1 for the first row)
  details,       // rows written so far (a trailer's title count)
  lot,           // number of the current lot (CNAB 240)
  recordInLot,   // number of the record inside its lot, lot header = 1
  segmentInLot,  // number of the detail segment inside its lot, first = 1
  lots,          // lots written so far in the file
};

// How a field presents a raw value of the row (a number or a date) when
// the row set does not carry the form the layout needs.
enum class Present : std::uint8_t {
  asRead,    // the column's text as it stands
  cents,     // amount x 100, rounded, digits only; negative refused
  decimals,  // number x 10^n, rounded, digits only (percentages); negative refused
  ddmmyy,    // a date as DDMMYY; null or unreadable: zeros
  ddmmyyyy,  // a date as DDMMYYYY; null or unreadable: zeros
};

enum class SourceKind : std::uint8_t {
  literal,  // the text itself; its length must be the field's width
  blanks,   // Espacos(width)
  zeros,    // a run of "0"
  column,   // a column of the current row, null read as empty text
  rule,     // a named rule over the current row
  counter,  // one of the engine's counters, zero-padded to the width
  sequence, // the record's sequence number in the layout's numbering
  total,    // a trailer total the engine sums (amount in cents)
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
  ContextRule contextRule = nullptr;
  CounterKind counterKind = CounterKind::record;
  Present present = Present::asRead;
  std::uint8_t places = 0;  // decimals of Present::decimals
  bool amount = false;      // a money amount: a leading "-" is refused, naming the title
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
  // Presentation steps, applied to the value as read, before the others.
  constexpr Source cents() const { Source s = *this; s.present = Present::cents; s.amount = true; s.pad = Pad::zeros; return s; }
  constexpr Source percent(int places) const {
    Source s = *this;
    s.present = Present::decimals;
    s.places = static_cast<std::uint8_t>(places);
    s.pad = Pad::zeros;
    return s;
  }
  constexpr Source ddmmyy() const { Source s = *this; s.present = Present::ddmmyy; s.pad = Pad::zeros; return s; }
  constexpr Source ddmmyyyy() const { Source s = *this; s.present = Present::ddmmyyyy; s.pad = Pad::zeros; return s; }
  // An amount already rendered as digits by the row set: a negative one is
  // refused (a bank would read the minus sign as a digit or reject the file).
  constexpr Source money() const { Source s = *this; s.amount = true; return s; }
};

constexpr Source lit(std::string_view text) { return {SourceKind::literal, text}; }
constexpr Source blanks() { return {SourceKind::blanks, {}}; }
constexpr Source zeros() { return {SourceKind::zeros, {}}; }
constexpr Source col(std::string_view name) { return {SourceKind::column, name}; }

// Column forms most layouts repeat, taken into a writer's tables with
// `using columns::nome;` and the like.
namespace columns {
// A name: cut to n characters, upper case, blank-padded, accents removed.
constexpr Source nome(std::string_view column, int n) { return col(column).first(n).upper().blanks().plain(); }
// A number as read, zero-padded to its field.
constexpr Source Z(std::string_view column) { return col(column).zeros(); }
}  // namespace columns
constexpr Source rule(Rule r, std::string_view name = "regra") {
  Source s{SourceKind::rule, name};
  s.rule = r;
  return s;
}
constexpr Source rule(ContextRule r, std::string_view name) {
  Source s{SourceKind::rule, name};
  s.contextRule = r;
  return s;
}
constexpr Source counter(CounterKind k = CounterKind::record) {
  Source s{SourceKind::counter, {}};
  s.counterKind = k;
  return s;
}
// The sequence number as the writer's numbering convention gives it (see
// Numbering in writers/engine.hpp): one table serves writers that number by
// the row set and writers that number by the counter.
constexpr Source sequence() { return {SourceKind::sequence, {}}; }
// The sum, over the rows written, of the layout's amount column, in cents.
constexpr Source totalAmount() {
  Source s{SourceKind::total, {}};
  s.pad = Pad::zeros;
  return s;
}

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
constexpr std::string_view layoutError(std::span<const Field> fields, int width) {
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
    if ((s.kind == SourceKind::counter || s.kind == SourceKind::sequence) && s.counterKind == CounterKind::record &&
        ++counters > 1)
      return "more than one counter";
    next = f.from + f.width;
  }
  if (next - 1 != width) return "wrong total width";
  return {};
}

template <std::size_t N>
constexpr std::string_view layoutError(const std::array<Field, N>& fields, int width) {
  return layoutError(std::span<const Field>(fields.data(), N), width);
}

// A record table. count is the number of fields in use: a table derived
// from another (derive() below) keeps room for the fields it may add.
template <std::size_t N>
struct Record {
  std::array<Field, N> fields;
  int width;
  std::size_t count = N;
  constexpr std::span<const Field> span() const { return {fields.data(), count}; }
};

// A record table seen without its size, as the engine holds it.
struct RecordRef {
  std::span<const Field> fields;
  int width = 0;
  constexpr RecordRef() = default;
  template <std::size_t N>
  constexpr RecordRef(const Record<N>& r) : fields(r.span()), width(r.width) {}
  explicit constexpr operator bool() const { return width > 0; }
};

// Refuses, at compile time, a table that is not exactly Width characters of
// contiguous fields (a throw in a consteval function does not compile).
template <int Width, std::size_t N>
consteval Record<N> record(const Field (&list)[N]) {
  std::array<Field, N> fields{};
  for (std::size_t i = 0; i < N; ++i) fields[i] = list[i];
  if (!layoutError(fields, Width).empty()) throw "invalid record layout";
  return {fields, Width, N};
}

// A derivative's record: the base table with some positions written
// differently. Each change replaces every base field it covers; a change,
// or a run of adjacent changes, must start and end where base fields start
// and end, so that positions between changes stay the base's. Checked like record() at compile time.
//
//   constexpr auto kDetailFactoring = derive(kDetail, {
//       {275, 40, col("ENDERECO_CLIENTE").alpha(40).upper().plain()}});
template <std::size_t N, std::size_t M>
consteval Record<N + M> derive(const Record<N>& base, const Field (&changes)[M]) {
  Record<N + M> out{{}, base.width, 0};
  std::size_t c = 0;
  for (std::size_t i = 0; i < base.count;) {
    const Field& b = base.fields[i];
    if (c < M && changes[c].from == b.from) {
      // Consecutive changes may split one base field (a 60-position name
      // rewritten as a number, blanks and a shorter name).
      int end = 0;
      do {
        end = changes[c].from + changes[c].width;
        out.fields[out.count++] = changes[c++];
        while (i < base.count && base.fields[i].from + base.fields[i].width <= end) ++i;
      } while (i < base.count && base.fields[i].from < end && c < M && changes[c].from == end);
      if (i < base.count && base.fields[i].from < end) throw "change ends inside a base field";
      continue;
    }
    if (c < M && changes[c].from < b.from) throw "change starts inside a base field";
    out.fields[out.count++] = b;
    ++i;
  }
  if (c != M) throw "change beyond the base record";
  if (!layoutError(out.span(), out.width).empty()) throw "invalid derived layout";
  return out;
}

// A record wider than its base: fields appended after the base's last
// position (the CNAB 444 detail: the NF-e access key after position 400).
template <int Width, std::size_t N, std::size_t M>
consteval Record<N + M> extend(const Record<N>& base, const Field (&more)[M]) {
  Record<N + M> out{{}, Width, 0};
  for (std::size_t i = 0; i < base.count; ++i) out.fields[out.count++] = base.fields[i];
  int next = base.width + 1;
  for (std::size_t i = 0; i < M; ++i) {
    if (more[i].from != next) throw "invalid extended layout";
    next += more[i].width;
    out.fields[out.count++] = more[i];
  }
  if (next - 1 != Width || !layoutError(out.span(), Width).empty()) throw "invalid extended layout";
  return out;
}

}  // namespace cobranca::writers
