#include "writers/emit.hpp"

#include <algorithm>

#include "writers/plain_text.hpp"
#include "writers/windows1252.hpp"

namespace cobranca::writers {
namespace {

void trimBlanks(std::string& s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) {
    s.clear();
    return;
  }
  s.erase(s.find_last_not_of(' ') + 1);
  s.erase(0, b);
}

void upperAscii(std::string& s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

std::string sourceName(const Field& f) {
  switch (f.source.kind) {
    case SourceKind::column:
    case SourceKind::rule: return std::string(f.source.text);
    case SourceKind::counter: return "sequencial do registro";
    default: return "literal";
  }
}

// The field's text through its steps, appended to out (one byte per character).
void appendField(const Field& f, const Row& row, int counterValue, int column, std::string& out) {
  const Source& s = f.source;
  const auto width = static_cast<std::size_t>(f.width);
  switch (s.kind) {
    case SourceKind::literal: appendWindows1252(out, s.text); return;
    case SourceKind::blanks: out.append(width, ' '); return;
    case SourceKind::zeros: out.append(width, '0'); return;
    default: break;
  }

  std::string v;
  if (s.kind == SourceKind::counter) {
    v = std::to_string(counterValue);
  } else if (s.kind == SourceKind::rule) {
    v = toWindows1252(s.rule(row));
  } else {
    const Value& cell = column >= 0 ? row.value(column) : row.value(s.text);
    v = toWindows1252(cell.asString());
  }
  if (s.trim) trimBlanks(v);
  if (s.cut > 0 && v.size() > static_cast<std::size_t>(s.cut)) v.resize(static_cast<std::size_t>(s.cut));
  if (s.upperCase) upperAscii(v);
  const bool numeric = s.kind == SourceKind::counter || s.pad == Pad::zeros;
  if (v.size() < width) {
    if (numeric) v.insert(0, width - v.size(), '0');
    else v.append(width - v.size(), ' ');
  }
  if (s.plainText) plainInPlace(v);
  if (v.size() > width) {
    if (numeric) throw FieldOverflow(f, fromWindows1252(v));
    v.resize(width);
  }
  out += v;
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

BoundRecord::BoundRecord(std::span<const Field> fields, int width, const Dataset& rows)
    : fields_(fields), width_(width) {
  columns_.reserve(fields.size());
  for (const Field& f : fields) {
    int index = -1;
    if (f.source.kind == SourceKind::column) {
      index = rows.indexOf(f.source.text);
      if (index < 0)
        throw std::logic_error("Coluna " + std::string(f.source.text) + " ausente do conjunto de linhas da remessa.");
    }
    columns_.push_back(index);
  }
}

void BoundRecord::emit(const Row& row, int counterValue, std::string& out) const {
  const std::size_t start = out.size();
  for (std::size_t i = 0; i < fields_.size(); ++i) appendField(fields_[i], row, counterValue, columns_[i], out);
  // The table is checked at compile time and every field is exactly its
  // width; this guards the guarantee itself.
  if (out.size() - start != static_cast<std::size_t>(width_))
    throw std::logic_error("Registro com " + std::to_string(out.size() - start) + " posições em vez de " +
                           std::to_string(width_) + ".");
}

std::string emitField(const Field& field, const Row& row, int counterValue, int column) {
  std::string out;
  appendField(field, row, counterValue, column, out);
  return out;
}

}  // namespace cobranca::writers
