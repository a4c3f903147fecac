#pragma once
// The row chain of a list screen (Main_QRY -> Main_DSP -> Main_CDS): the rows
// of a query held in memory, edited one at a time, and written to one table
// when a row is posted or deleted. Only the key field locates a row when
// changes are written; only the update columns are ever written, less those
// flagged out (SetFlagField).
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "session/db.hpp"

namespace cobranca::forms {

class ClientDataset {
 public:
  enum class State { inactive, browse, insert, edit };

  ClientDataset(Db& db, std::string selectSql, std::string updateTable, std::vector<std::string> updateColumns);

  // Parameters of the query, set before opening.
  Params params;
  void setParam(std::string_view name, Value value);

  void open();
  void close();
  // Reopens and keeps the current row where it can.
  void refresh();
  bool active() const { return state_ != State::inactive; }
  State state() const { return state_; }
  bool editing() const { return state_ == State::insert || state_ == State::edit; }
  bool isEmpty() const { return rows_.empty(); }
  std::size_t recordCount() const { return rows_.size(); }

  Dataset& rows() { return rows_; }
  const Dataset& rows() const { return rows_; }
  const Value& field(std::string_view name) const { return rows_[name]; }
  bool fieldIsNull(std::string_view name) const { return rows_.eof() || rows_[name].isNull(); }
  void first() { rows_.first(); }
  void next() { rows_.next(); }
  bool eof() const { return rows_.eof(); }
  void moveTo(std::size_t row) { rows_.moveTo(row); }
  bool locate(std::string_view field, const Value& value);

  // SetFlagKey / SetFlagField of the form template.
  void setFlagKey(std::string field) { key_ = upperAscii(field); }
  const std::string& keyField() const { return key_; }
  void setFlagField(const std::vector<std::string>& fields);

  // Editing
  void insert();
  void edit();
  void set(std::string_view name, Value value);
  void cancel();
  // Post and apply at once: the BeforePost handler runs (and may abort),
  // then the row is written to the table, then the row is posted. When the
  // write fails the row stays in its edit state with the values typed.
  void postApply();
  // Writes the deletion of the current row (BeforeDelete runs first) and
  // drops it from the rows. The caller brackets it in a transaction.
  void deleteApply();

  std::function<void(ClientDataset&)> OnNewRecord;
  std::function<void(ClientDataset&)> BeforePost;
  std::function<void(ClientDataset&)> AfterPost;
  std::function<void(ClientDataset&)> BeforeDelete;
  std::function<void(ClientDataset&)> AfterOpen;

 private:
  bool written(const std::string& column) const;

  Db& db_;
  std::string sql_;
  std::string table_;
  std::vector<std::string> columns_;
  std::set<std::string> flaggedOut_;
  std::string key_;
  Dataset rows_;
  State state_ = State::inactive;
  std::vector<Value> original_;  // the row before editing
};

}  // namespace cobranca::forms
