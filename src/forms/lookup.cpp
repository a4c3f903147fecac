/*
 * Lets the user pick a code in a search dialog (click) or type it and have it checked against the
 * same query (leaveReturn). Both run OnParam first, bind parameters through boundParams, and fill
 * Description from column ResultDesc. Result and ResultDesc count columns from 1.
 */
#include "forms/lookup.hpp"

#include <cctype>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "forms/sql_text.hpp"
#include "forms/ui.hpp"

namespace cobranca::forms {

namespace {
bool sameName(std::string_view a, std::string_view b) { return upperText(a) == upperText(b); }

// The cast is needed because isalnum is undefined for negative char values, which accented letters
// can give.
bool plainIdentifier(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}
}  // namespace

// Parameters that also occur in the new text keep their values, matched without regard to case;
// new ones start null. The list is built aside because the old one is still being read.
void Lookup::setSQL(std::string sql) {
  sql_ = std::move(sql);
  cobranca::Params collected;
  for (const auto& name : collectParams(sql_)) {
    Value kept;
    for (const auto& p : Params)
      if (sameName(p.name, name)) kept = p.value;
    collected.push_back({name, kept});
  }
  Params = std::move(collected);
}

void Lookup::setParam(std::string_view name, Value value) {
  for (auto& p : Params) {
    if (sameName(p.name, name)) {
      p.value = std::move(value);
      return;
    }
  }
  // Unlike ClientDataset::setParam, an unknown name is an error, since setSQL defines the list.
  throw std::invalid_argument("Parâmetro " + std::string(name) + " não existe na pesquisa");
}

cobranca::Params Lookup::boundParams() const {
  cobranca::Params out;
  for (const auto& p : Params) {
    Value v = p.value;
    // Fractions are cut toward zero in the copy only: 12.9 is bound as 12, and -12.9 as -12.
    if (v.isDouble()) v = Value(static_cast<long long>(std::trunc(v.asDouble())));
    out.push_back({p.name, v});
  }
  return out;
}

std::unique_ptr<SearchDialog> Lookup::makeDialog() {
  SearchOptions o;
  o.sql = sql_;
  o.params = boundParams();
  o.result = Result;
  o.packetRecords = PacketRecords;
  o.wordSearch = true;
  o.defaultOperator = static_cast<int>(Operator);
  o.defaultColumn = Default;
  o.width = Width;
  auto dialog = std::make_unique<SearchDialog>(db_, o);
  dialog->open();
  return dialog;
}

bool Lookup::click() {
  if (OnParam) OnParam(*this);
  auto dialog = makeDialog();
  // A cancelled dialog or a null result leaves the code, the description and the focus flag as
  // they were.
  if (!ui().runModal(*dialog) || !dialog->result() || dialog->result()->isNull()) return false;
  const Value chosen = *dialog->result();
  if (writeReturn) writeReturn(chosen);
  currentCode = chosen;
  const Dataset& rows = dialog->rows();
  if (ResultDesc >= 1 && dialog->currentRow < rows.size() &&
      ResultDesc <= static_cast<int>(rows.fieldNames().size()))
    Description = rows.row(dialog->currentRow)[static_cast<std::size_t>(ResultDesc - 1)].asString();
  focusReturn = true;
  return true;
}

bool Lookup::leaveReturn(const std::string& text) {
  focusReturn = false;
  if (text.empty()) return true;  // nothing to check, and no exit handler
  if (OnParam) OnParam(*this);
  const cobranca::Params params = boundParams();
  // Wrapping the query as a subselect lets LIMIT and WHERE be added whatever clauses it already
  // contains.
  const std::string wrapped = "SELECT * FROM (" + sql_ + ") PESQUISA";
  // One row tells the name and the kind of the result column.
  Dataset sample = db_.query(wrapped + " LIMIT 1", params);
  bool found = false;
  Dataset hit;
  const int field = Result - 1;
  // Without a sample row, or with Result out of range, the text counts as not found and no second
  // query runs.
  if (!sample.empty() && field >= 0 && field < static_cast<int>(sample.fieldNames().size())) {
    const auto captions = captionsOf(sql_);
    const std::string name = field < static_cast<int>(captions.size()) ? captions[static_cast<std::size_t>(field)]
                                                                       : sample.fieldNames()[static_cast<std::size_t>(field)];
    // Captions are quoted to keep their case and spaces; a field name is quoted only if it is not
    // a plain identifier.
    const std::string col = field < static_cast<int>(captions.size()) || !plainIdentifier(name) ? quoted(name) : name;
    cobranca::Params withCampo = params;
    bool comparable = true;
    if (sample.row(0)[static_cast<std::size_t>(field)].isNumber()) {
      std::string t = text;
      for (char& c : t)
        if (c == ',') c = '.';
      double n = 0;
      auto r = std::from_chars(t.data(), t.data() + t.size(), n);
      // The whole text must parse. "12,5" becomes 12.5, but "1.234,5" becomes "1.234.5", where
      // parsing stops at the second point, so it counts as not found.
      comparable = r.ec == std::errc() && r.ptr == t.data() + t.size();
      withCampo.push_back({"campo", n});
    } else {
      withCampo.push_back({"campo", text});
    }
    if (comparable) {
      // The typed value is bound as a parameter and never joined into the SQL text.
      hit = db_.query(wrapped + " WHERE " + col + " = :campo", withCampo);
      found = !hit.empty();
    }
  }
  if (found) {
    if (ResultDesc >= 1 && ResultDesc <= static_cast<int>(hit.fieldNames().size()))
      Description = hit.row(0)[static_cast<std::size_t>(ResultDesc - 1)].asString();
  } else {
    ui().message(MessageKind::erro, MsgNotFound, Buttons::ok);
    Description = MsgNotFound;
    focusReturn = true;
  }
  // Runs whether or not the code was found, so the handler cannot take the call as a sign of
  // success.
  if (OnExitReturn) OnExitReturn();
  return found;
}

}  // namespace cobranca::forms
