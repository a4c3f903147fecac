/*
 * Finds the text of a reason code in a table's passes and builds a record's reason text from what
 * it finds. Codes go through text() and add() one at a time, and finish() cuts the result after
 * the last. A table derived from another starts as a copy of it; its lists are found by the one
 * occurrence they answer for, and a list that isn't there throws std::logic_error while the table
 * is being built.
 */
#include "readers/reasons.hpp"

#include <algorithm>
#include <stdexcept>

namespace cobranca::readers {
namespace {

bool has(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

// Runs of three or more become a range: {1, 2, 4, 5, 6} gives "1, 2, 4-6". Only neighbours are
// compared, so the numbers have to come in ascending order for a run to be seen.
std::string numberList(const std::vector<int>& v) {
  std::string out;
  for (std::size_t i = 0; i < v.size();) {
    std::size_t j = i;
    while (j + 1 < v.size() && v[j + 1] == v[j] + 1) ++j;
    if (!out.empty()) out += ", ";
    out += std::to_string(v[i]);
    if (j >= i + 2) out += "-" + std::to_string(v[j]);
    else if (j == i + 1) out += ", " + std::to_string(v[j]);
    i = j + 1;
  }
  return out;
}

// The list answering for one occurrence alone, where a derived table's changes go.
ReasonList& listOf(ReasonTable& t, int o) {
  // Only the first pass is searched. A list shared with other occurrences doesn't match, since
  // changing it would change their texts too.
  for (auto& l : t.passes.at(0).lists)
    if (l.occurrences.kind == Occurrences::Kind::these && l.occurrences.numbers == std::vector<int>{o} &&
        l.occurrences.andFrom == 0)
      return l;
  throw std::logic_error("Tabela de motivos " + std::string(t.name) + " sem lista da ocorrência " + std::to_string(o));
}

}  // namespace

bool Occurrences::hold(int o, std::string_view asWritten) const {
  switch (kind) {
    case Kind::every:
      return true;
    case Kind::these:
      // With {3} and andFrom 50, occurrences 3, 50 and 51 hold and 49 doesn't; andFrom 0 means no
      // open end.
      return has(numbers, o) || (andFrom > 0 && o >= andFrom);
    case Kind::allBut:
      return !has(numbers, o);
    case Kind::theseAsWritten:
      return std::find(written.begin(), written.end(), asWritten) != written.end();
  }
  return false;
}

std::string Occurrences::describe() const {
  switch (kind) {
    case Kind::every:
      return "todas";
    case Kind::these:
      return numberList(numbers) + (andFrom > 0 ? ", " + std::to_string(andFrom) + "+" : "");
    case Kind::allBut:
      return "todas menos " + numberList(numbers);
    case Kind::theseAsWritten: {
      std::string out;
      for (auto w : written) out += (out.empty() ? "\"" : ", \"") + std::string(w) + "\"";
      return out;
    }
  }
  return {};
}

Occurrences occurrence(int o) { return {Occurrences::Kind::these, {o}}; }
Occurrences occurrences(std::vector<int> list) { return {Occurrences::Kind::these, std::move(list)}; }
Occurrences occurrencesFrom(std::vector<int> list, int andFrom) {
  return {Occurrences::Kind::these, std::move(list), andFrom};
}
Occurrences everyOccurrence() { return {}; }
Occurrences everyOccurrenceBut(std::vector<int> list) { return {Occurrences::Kind::allBut, std::move(list)}; }
Occurrences occurrencesWritten(std::vector<std::string_view> list) {
  return {Occurrences::Kind::theseAsWritten, {}, 0, std::move(list)};
}

std::optional<std::string_view> ReasonTable::text(std::size_t pass, int o, std::string_view asWritten,
                                                  std::string_view code) const {
  if (pass >= passes.size()) return std::nullopt;
  // The first text found wins, so list order matters. A list that holds but lacks the code doesn't
  // end the search: a later one may still supply it.
  for (const auto& list : passes[pass].lists) {
    if (!list.occurrences.hold(o, asWritten)) continue;
    for (const auto& e : list.entries)
      if (e.code == code) return e.text;
  }
  return std::nullopt;
}

void ReasonTable::add(std::string& reason, std::optional<std::string_view> codeText) const {
  switch (join) {
    case ReasonJoin::separatorFirst:
      // An unlisted code between "A" and "B" gives "A, , B"; one that comes first leaves no trace,
      // as the reason is still empty.
      if (!reason.empty()) reason += ", ";
      if (codeText) reason += *codeText;
      break;
    case ReasonJoin::onMatch:
      if (codeText) adicionaMotivo(reason, *codeText);
      break;
    case ReasonJoin::replace:
      if (codeText) reason = std::string(*codeText);
      break;
  }
}

std::string ReasonTable::finish(std::string reason) const {
  if (maxLength == 0) return reason;
  // Characters, not bytes: the texts are UTF-8 and a cut must not split one.
  std::size_t chars = 0;
  for (std::size_t i = 0; i < reason.size(); ++i) {
    // UTF-8 continuation bytes aren't counted, so the cut falls on the first byte of the character
    // after the last one kept: "ação" with a maximum of 3 is cut at byte 5, leaving "açã".
    if ((static_cast<unsigned char>(reason[i]) & 0xC0) == 0x80) continue;
    if (chars++ == maxLength) {
      reason.resize(i);
      break;
    }
  }
  return reason;
}

ReasonTable changedTable(const ReasonTable& base, std::string_view name, ReasonJoin join,
                         const std::vector<ReasonChange>& changes) {
  ReasonTable t = base;
  t.name = name;
  t.join = join;
  for (const auto& c : changes) {
    ReasonList& list = listOf(t, c.occurrence);
    auto it = std::find_if(list.entries.begin(), list.entries.end(), [&](const ReasonEntry& e) { return e.code == c.code; });
    // Changes apply in order, so a later one for the same code wins.
    if (it != list.entries.end()) it->text = c.text;
    else list.entries.push_back({c.code, c.text});
  }
  return t;
}

ReasonTable restrictedTable(const ReasonTable& base, std::string_view name, ReasonJoin join,
                            const std::vector<ReasonListCut>& keep) {
  ReasonTable copy = base;
  // One pass with codeWidth 0: the base's own width isn't carried over, its maxLength is.
  ReasonTable t{name, join, {ReasonPass{}}, base.maxLength};
  for (const auto& k : keep) {
    // A copy, so the erasures below leave the source list whole.
    ReasonList list = listOf(copy, k.occurrence);
    for (auto code : k.without) {
      auto it = std::find_if(list.entries.begin(), list.entries.end(), [&](const ReasonEntry& e) { return e.code == code; });
      if (it == list.entries.end())
        throw std::logic_error("Tabela de motivos " + std::string(base.name) + " sem o código " + std::string(code));
      list.entries.erase(it);
    }
    t.passes[0].lists.push_back(std::move(list));
  }
  return t;
}

const ReasonLookup& reasonTexts() {
  static const ReasonLookup tables{};
  return tables;
}

void adicionaMotivo(std::string& reason, std::string_view text) {
  if (!reason.empty()) reason += ", ";
  reason += text;
}

}  // namespace cobranca::readers
