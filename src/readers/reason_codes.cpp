#include "readers/reason_codes.hpp"

#include <algorithm>
#include <vector>

#include "readers/fields.hpp"

namespace cobranca::readers {
namespace {

// Where a CNAB 400 detail writes its occurrence: some rules read their code there.
std::string_view writtenOccurrence(std::string_view line) { return cut(line, 109, 2); }

std::string twoDigits(std::size_t v) {
  std::string s = std::to_string(v);
  return s.size() < 2 ? "0" + s : s;
}

// The field trimmed, cut into codes of `width` characters, each trimmed;
// blank codes are left out.
std::vector<std::string> cutCodes(std::string_view field, int width) {
  std::vector<std::string> out;
  const auto w = static_cast<std::size_t>(std::max(width, 1));
  for (std::string_view rest = field; !rest.empty();) {
    const std::string_view code = trimBlanks(rest.substr(0, w));
    rest.remove_prefix(std::min(w, rest.size()));
    if (!code.empty()) out.emplace_back(code);
  }
  return out;
}

std::vector<std::string> codesOf(const ReasonRule& r, std::string_view line, int codeWidth) {
  const std::string_view field = cut(line, r.position, r.width);
  switch (r.kind) {
    case ReasonRule::Kind::pairs:
      return cutCodes(field, codeWidth);
    case ReasonRule::Kind::oneCode:
      if (field.empty()) return {};
      return {std::string(field)};
    case ReasonRule::Kind::occurrenceCode: {
      const std::string_view code = writtenOccurrence(line);
      if (code.empty()) return {};
      return {std::string(code)};
    }
    case ReasonRule::Kind::middleOfField: {
      // "001" gives "01": what is left of the field once trimmed, from its second character.
      const std::string_view code = field.size() > 1 ? trimBlanks(field.substr(1, 2)) : std::string_view();
      if (code.empty()) return {};
      return {std::string(code)};
    }
    case ReasonRule::Kind::flags:
    case ReasonRule::Kind::numberedFlags: {
      // A flag's position counts from the field's first character, blanks
      // included: trimming first would move every flag after a leading
      // blank onto another position's text.
      const auto start = static_cast<std::size_t>(r.position - 1);
      const std::string_view all =
          start < line.size() ? line.substr(start, static_cast<std::size_t>(r.width)) : std::string_view();
      std::vector<std::string> out;
      for (std::size_t p = 0; p < all.size(); ++p)
        if (all[p] == '1') out.push_back(r.kind == ReasonRule::Kind::flags ? std::to_string(p + 1) : twoDigits(p + 1));
      return out;
    }
    case ReasonRule::Kind::empty:
    case ReasonRule::Kind::dashPerPair:
      break;
  }
  return {};
}

}  // namespace

std::string reasonText(const ReasonRule& r, std::string_view line, int occurrence, const ReasonLookup& lookup) {
  std::string text;
  if (r.kind == ReasonRule::Kind::empty) return text;
  if (r.onlyOccurrence && occurrence != r.onlyOccurrence) return text;
  if (r.kind == ReasonRule::Kind::dashPerPair) {
    // The layout's codes have no table: a dash stands for each one.
    if (occurrence != 3) return text;
    for (std::size_t i = 0; i < cutCodes(cut(line, r.position, r.width), 2).size(); ++i) adicionaMotivo(text, "-");
    return text;
  }
  if (!r.table) return text;
  const ReasonTable& table = *r.table;
  const std::string_view written = writtenOccurrence(line);
  for (std::size_t pass = 0; pass < table.passes.size(); ++pass) {
    const int width = table.passes[pass].codeWidth ? table.passes[pass].codeWidth : r.codeWidth;
    for (const std::string& code : codesOf(r, line, width))
      table.add(text, lookup.text(table, pass, occurrence, written, code));
  }
  return table.finish(std::move(text));
}

void appendReasonInputs(const ReasonRule& r, std::string_view line, std::string& key) {
  key += fieldAt(line, r.position, r.width);
  key += '|';
  key += writtenOccurrence(line);
}

}  // namespace cobranca::readers
