#include "writers/emit.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>

#include "writers/bank_text.hpp"
#include "writers/plain_text.hpp"
#include "writers/windows1252.hpp"

namespace cobranca::writers {
namespace {

std::string_view trimBlanks(std::string_view s) {
  const auto b = s.find_first_not_of(' ');
  return b == std::string_view::npos ? std::string_view() : s.substr(b, s.find_last_not_of(' ') + 1 - b);
}

void upperAscii(std::span<char> s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

std::string sourceName(const Field& f) {
  switch (f.source.kind) {
    case SourceKind::column:
    case SourceKind::rule: return std::string(f.source.text);
    case SourceKind::counter:
    case SourceKind::sequence: return "sequencial do registro";
    case SourceKind::total: return "total dos valores";
    default: return "literal";
  }
}

std::string twoDigits(int n) {
  std::string s = std::to_string(n % 100);
  return s.size() < 2 ? "0" + s : s;
}

// A number as digits with `places` implied decimals; a negative one is refused.
std::string scaled(const Field& f, const Value& cell, int places) {
  if (cell.isNull()) return {};
  const double v = cell.asDouble() * std::pow(10.0, places);
  const auto n = std::llround(v);
  if (n < 0) throw NegativeAmount(f, cell.display());
  return std::to_string(n);
}

std::string dateText(const Value& cell, bool fourDigitYear) {
  const auto d = cell.asDate();
  if (!d || !d->valid()) return {};
  std::string s = twoDigits(d->day) + twoDigits(d->month);
  s += fourDigitYear ? std::to_string(d->year) : twoDigits(d->year);
  return s;
}

// The value as read, through its presentation step (Windows-1252; reduced
// to plain characters after the field's steps), appended to v.
void present(const Field& f, const Value& cell, std::string& v) {
  const Source& s = f.source;
  switch (s.present) {
    case Present::cents: v += scaled(f, cell, 2); return;
    case Present::decimals: v += scaled(f, cell, s.places); return;
    case Present::ddmmyy: v += dateText(cell, false); return;
    case Present::ddmmyyyy: v += dateText(cell, true); return;
    case Present::asRead: break;
  }
  if (cell.isText()) appendWindows1252(v, cell.textView(), ' ');  // no copy of the text
  else appendWindows1252(v, cell.asString(), ' ');
}

// Whether the steps leave a text as it stands. Printable ASCII is its own
// form in the code page and among the bank's characters, and upper case keeps
// it printable; the plain form drops a few of its characters (the quotes).
// Most of a batch's values are such texts (digits, dates, names without
// accents), so they go to the record where they stand.
struct Kept {
  bool printable = true;              // every printable byte, by the bank's characters
  std::array<bool, 256> byPlain{};    // the printable bytes the plain form keeps
};

const Kept& kept() {
  static const Kept k = [] {
    Kept k;
    for (int b = 0x20; b < 0x7F; ++b) {
      std::string plain(1, static_cast<char>(b)), bank(1, static_cast<char>(b));
      plainInPlace(plain);
      bankTextInPlace(bank);
      k.byPlain[static_cast<std::size_t>(b)] = plain[0] == static_cast<char>(b);
      k.printable = k.printable && bank[0] == static_cast<char>(b);
    }
    // A lower-case letter is kept by the plain form only with its upper case.
    for (int b = 'a'; b <= 'z'; ++b)
      k.byPlain[static_cast<std::size_t>(b)] =
          k.byPlain[static_cast<std::size_t>(b)] && k.byPlain[static_cast<std::size_t>(b - 'a' + 'A')];
    return k;
  }();
  return k;
}

// Only bytes 0x20 to 0x7E, eight at a time.
bool printableAscii(std::string_view text) {
  constexpr std::uint64_t ones = 0x0101010101010101ULL, highs = 0x8080808080808080ULL;
  const char* p = text.data();
  std::size_t n = text.size();
  for (; n >= 8; p += 8, n -= 8) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    // A byte below 0x20, or one above 0x7E (its own high bit, or that of
    // the byte plus one).
    if ((((w - ones * 0x20) & ~w) | ((w + ones) | w)) & highs) return false;
  }
  for (; n > 0; ++p, --n)
    if (*p < 0x20 || *p > 0x7E) return false;
  return true;
}

bool untouched(const Source& s, std::string_view text) {
  const Kept& k = kept();
  if (!k.printable || !printableAscii(text)) return false;
  if (s.plainText)
    for (const char c : text)
      if (!k.byPlain[static_cast<unsigned char>(c)]) return false;
  return true;
}

// The field's steps on its text as read (Windows-1252), appended to out:
// trimmed, checked as an amount, cut, upper-cased, reduced to the plain form
// and the bank's characters (only when `reduce`: a text every step keeps is
// not looked at again), and padded or cut to the width. The character steps
// replace one byte by one, so they run on the text where it lands in out.
void appendSteps(const Field& f, std::string_view text, bool reduce, std::string& out) {
  const Source& s = f.source;
  const auto width = static_cast<std::size_t>(f.width);
  if (s.trim) text = trimBlanks(text);
  if (s.amount && text.find('-') != std::string_view::npos) throw NegativeAmount(f, std::string(text));
  if (s.cut > 0 && text.size() > static_cast<std::size_t>(s.cut)) text = text.substr(0, static_cast<std::size_t>(s.cut));
  const bool numeric = s.kind == SourceKind::counter || s.kind == SourceKind::sequence || s.pad == Pad::zeros;
  const bool overflow = text.size() > width;
  if (overflow && !numeric) text = text.substr(0, width);
  const std::size_t start = out.size();
  if (numeric && !overflow) out.append(width - text.size(), '0');
  const std::size_t at = out.size();
  out.append(text);
  const std::span<char> chars(out.data() + at, text.size());
  if (s.upperCase) upperAscii(chars);
  if (reduce) {
    if (s.plainText) plainInPlace(chars);
    // Whatever the steps, only plain characters reach the bank.
    bankTextInPlace(chars);
  }
  if (overflow && numeric) {
    const std::string shown(chars.begin(), chars.end());
    out.resize(start);
    throw FieldOverflow(f, fromWindows1252(shown));
  }
  if (!numeric) out.append(width - text.size(), ' ');
}

// The field's text through its steps, appended to out (one byte per
// character). `v` is where the text is worked on: a record passes the same
// one for each of its fields, so that a long name needs no allocation of its
// own.
void appendField(const Field& f, const Emission& e, int column, std::string& out, std::string& v) {
  const Source& s = f.source;
  const auto width = static_cast<std::size_t>(f.width);
  switch (s.kind) {
    case SourceKind::literal:
      if (printableAscii(s.text)) out.append(s.text);
      else appendWindows1252(out, s.text);
      return;
    case SourceKind::blanks: out.append(width, ' '); return;
    case SourceKind::zeros: out.append(width, '0'); return;
    default: break;
  }

  // The text as read: a text cell or a rule's answer is looked at where it
  // is; anything else is presented into v.
  v.clear();
  std::string ruled;
  std::optional<std::string_view> asRead;
  auto read = [&](const Value& cell) {
    if (s.present == Present::asRead && cell.isText()) asRead = cell.textView();
    else present(f, cell, v);
  };
  switch (s.kind) {
    case SourceKind::counter: v = std::to_string(e.counters ? e.counters->value(s.counterKind) : e.sequence); break;
    case SourceKind::sequence:
      // An empty batch has no row to read the row set's numbering from.
      if (column >= 0 && e.row.exists()) read(e.row.value(column));
      else v = std::to_string(e.sequence);
      break;
    case SourceKind::total: {
      const std::int64_t cents = e.counters ? e.counters->amountCents : 0;
      if (cents < 0) throw NegativeAmount(f, std::to_string(cents));
      v = std::to_string(cents);
      break;
    }
    case SourceKind::rule:
      ruled = s.contextRule ? s.contextRule(e) : s.rule(e.row);
      asRead = ruled;
      break;
    default: read(column >= 0 ? e.row.value(column) : e.row.value(s.text)); break;
  }
  std::string_view text = asRead ? *asRead : std::string_view(v);
  const bool asItStands = untouched(s, text);
  if (asRead && !asItStands) {
    appendWindows1252(v, *asRead, ' ');
    text = v;
  }
  appendSteps(f, text, !asItStands, out);
}

}  // namespace

FieldOverflow::FieldOverflow(const Field& field, std::string text)
    : std::runtime_error("Valor maior que o campo numérico das posições " + std::to_string(field.from) + " a " +
                         std::to_string(field.to()) + " (" + sourceName(field) + "): \"" + text + "\" tem " +
                         std::to_string(text.size()) + " caracteres para " + std::to_string(field.width) + "."),
      from(field.from),
      width(field.width),
      source(sourceName(field)),
      value(std::move(text)) {}

NegativeAmount::NegativeAmount(const Field& field, std::string text)
    : std::runtime_error("Valor negativo nas posições " + std::to_string(field.from) + " a " +
                         std::to_string(field.to()) + " (" + sourceName(field) + "): " + text),
      from(field.from),
      width(field.width),
      source(sourceName(field)),
      value(std::move(text)) {}

BoundRecord::BoundRecord(std::span<const Field> fields, int width, const Dataset& rows,
                         std::string_view sequenceColumn)
    : fields_(fields), width_(width) {
  columns_.reserve(fields.size());
  for (const Field& f : fields) {
    int index = -1;
    std::string_view name;
    if (f.source.kind == SourceKind::column) name = f.source.text;
    if (f.source.kind == SourceKind::sequence) name = sequenceColumn;
    if (!name.empty()) {
      index = rows.indexOf(name);
      if (index < 0)
        throw std::logic_error("Coluna " + std::string(name) + " ausente do conjunto de linhas da remessa.");
    }
    columns_.push_back(index);
  }
}

void BoundRecord::emit(const Emission& e, std::string& out) const {
  const std::size_t start = out.size();
  std::string work;
  for (std::size_t i = 0; i < fields_.size(); ++i) appendField(fields_[i], e, columns_[i], out, work);
  // The table is checked at compile time and every field is exactly its
  // width; this guards the guarantee itself.
  if (out.size() - start != static_cast<std::size_t>(width_))
    throw std::logic_error("Registro com " + std::to_string(out.size() - start) + " posições em vez de " +
                           std::to_string(width_) + ".");
}

void BoundRecord::emit(const Row& row, int counterValue, std::string& out) const {
  Counters c;
  c.record = counterValue;
  emit(Emission{row, Row(row.rows(), 0), nullptr, &c, counterValue}, out);
}

std::string emitField(const Field& field, const Emission& e, int column) {
  std::string out, work;
  appendField(field, e, column, out, work);
  return out;
}

std::string emitField(const Field& field, const Row& row, int counterValue, int column) {
  Counters c;
  c.record = counterValue;
  return emitField(field, Emission{row, Row(row.rows(), 0), nullptr, &c, counterValue}, column);
}

}  // namespace cobranca::writers
