/*
 * Runs a query, holds its rows in memory and writes one edited row at a time back to a single
 * table. Opening fills the rows; insert or edit starts a change, set alters cells, and postApply
 * or cancel ends it. The state tells which SQL postApply builds, and the copy of the row taken by
 * edit tells which columns changed. The key field must be set before a row is posted or deleted.
 */
#include "forms/client_dataset.hpp"

#include <algorithm>
#include <stdexcept>

namespace cobranca::forms {

namespace {
bool sameName(std::string_view a, std::string_view b) { return upperAscii(a) == upperAscii(b); }
}  // namespace

ClientDataset::ClientDataset(Db& db, std::string selectSql, std::string updateTable,
                             std::vector<std::string> updateColumns)
    : db_(db), sql_(std::move(selectSql)), table_(std::move(updateTable)), columns_(std::move(updateColumns)) {
  // Upper case here and in setFlagField lets postApply match column names by exact comparison.
  for (auto& c : columns_) c = upperAscii(c);
}

// Replaces a parameter whose name differs only in case, otherwise appends it, so repeated calls
// add no duplicate.
void ClientDataset::setParam(std::string_view name, Value value) {
  for (auto& p : params) {
    if (sameName(p.name, name)) {
      p.value = std::move(value);
      return;
    }
  }
  params.push_back({std::string(name), std::move(value)});
}

void ClientDataset::setFlagField(const std::vector<std::string>& fields) {
  for (const auto& f : fields) flaggedOut_.insert(upperAscii(f));
}

bool ClientDataset::written(const std::string& column) const {
  return flaggedOut_.count(column) == 0 && rows_.hasField(column);
}

void ClientDataset::open() {
  rows_ = db_.query(sql_, params);
  // The shape stays known when the query returns no row.
  for (const auto& c : columns_) rows_.addField(c);
  rows_.first();
  state_ = State::browse;
  if (AfterOpen) AfterOpen(*this);
}

void ClientDataset::close() {
  rows_ = Dataset();
  state_ = State::inactive;
}

// The key is copied first because open() replaces the rows. If that key is no longer in the
// result, the cursor stays on the first row.
void ClientDataset::refresh() {
  Value key;
  if (!key_.empty() && !rows_.eof() && rows_.hasField(key_)) key = rows_[key_];
  open();
  if (!key.isNull()) locate(key_, key);
}

// Numbers also compare as doubles, so an integer 5 finds a stored 5.0. When nothing matches, the
// cursor does not move.
bool ClientDataset::locate(std::string_view f, const Value& value) {
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (rows_.at(i, f) == value || (value.isNumber() && rows_.at(i, f).isNumber() &&
                                     rows_.at(i, f).asDouble() == value.asDouble())) {
      rows_.moveTo(i);
      return true;
    }
  }
  return false;
}

void ClientDataset::insert() {
  if (!active()) open();
  if (editing()) cancel();
  rows_.append();
  original_.clear();
  // The state is set before OnNewRecord so that the handler can fill defaults through set()
  // without starting an edit.
  state_ = State::insert;
  if (OnNewRecord) OnNewRecord(*this);
}

// Does nothing when an edit is already open, which keeps the first snapshot as the reference for
// postApply.
void ClientDataset::edit() {
  if (!active() || editing()) return;
  if (rows_.eof()) throw std::logic_error("Nenhum registro para alterar");
  const auto cells = rows_.row(rows_.recNo());
  original_.assign(cells.begin(), cells.end());
  rows_.edit();
  state_ = State::edit;
}

void ClientDataset::set(std::string_view name, Value value) {
  if (!editing()) edit();
  rows_.set(name, std::move(value));
}

void ClientDataset::cancel() {
  if (!editing()) return;
  rows_.cancel();
  state_ = State::browse;
}

void ClientDataset::postApply() {
  if (!editing()) return;
  // The BeforePost rules and the write are one unit: a rule may read and
  // lock what the write depends on (the next batch number).
  Transaction tx(db_);
  if (BeforePost) BeforePost(*this);
  if (key_.empty() || !rows_.hasField(key_)) throw std::logic_error("Campo chave não definido para " + table_);
  // Read after BeforePost, so values that the handler fills in are written too.
  const auto& names = rows_.fieldNames();
  const auto& row = rows_.row(rows_.recNo());
  Params p;
  if (state_ == State::insert) {
    std::string cols, vals;
    for (std::size_t i = 0; i < names.size(); ++i) {
      // Null cells are left out of the INSERT, so the table's own column defaults apply to them.
      if (!written(names[i]) || row[i].isNull()) continue;
      if (std::find(columns_.begin(), columns_.end(), names[i]) == columns_.end()) continue;
      cols += (cols.empty() ? "" : ", ") + names[i];
      vals += (vals.empty() ? ":" : ", :") + names[i];
      p.push_back({names[i], row[i]});
    }
    db_.exec("INSERT INTO " + table_ + " (" + cols + ") VALUES (" + vals + ")", p);
  } else {
    std::string sets;
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (!written(names[i])) continue;
      if (std::find(columns_.begin(), columns_.end(), names[i]) == columns_.end()) continue;
      // Unchanged columns are skipped. If only NOME and VALOR changed, sets becomes "NOME = :NOME,
      // VALOR = :VALOR". A cell changed to null is still written, unlike in an insert.
      if (i < original_.size() && original_[i] == row[i]) continue;
      sets += (sets.empty() ? "" : ", ") + names[i] + " = :" + names[i];
      p.push_back({names[i], row[i]});
    }
    if (!sets.empty()) {
      // The key value from before the edit finds the row even when the key itself was changed.
      p.push_back({"OLD_KEY", original_.at(static_cast<std::size_t>(rows_.indexOf(key_)))});
      db_.exec("UPDATE " + table_ + " SET " + sets + " WHERE " + key_ + " = :OLD_KEY", p);
    }
  }
  tx.commit();
  // Leaves the edit state only after the commit; an exception earlier keeps the row open for
  // another try.
  rows_.post();
  state_ = State::browse;
  if (AfterPost) AfterPost(*this);
}

void ClientDataset::deleteApply() {
  if (editing()) cancel();
  if (rows_.eof()) return;
  if (BeforeDelete) BeforeDelete(*this);
  if (key_.empty() || !rows_.hasField(key_)) throw std::logic_error("Campo chave não definido para " + table_);
  db_.exec("DELETE FROM " + table_ + " WHERE " + key_ + " = :OLD_KEY", {{"OLD_KEY", rows_[key_]}});
  // Drop the row from memory.
  const std::size_t gone = rows_.recNo();
  Dataset kept(rows_.fieldNames());
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (i != gone) kept.appendRow(rows_.row(i));
  // Keeps the cursor at the same index, which is now the following row. Deleting index 4 of 5 rows
  // leaves 4, so it moves to index 3.
  kept.moveTo(gone < kept.size() ? gone : (kept.size() ? kept.size() - 1 : 0));
  rows_ = std::move(kept);
}

}  // namespace cobranca::forms
