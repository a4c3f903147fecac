#pragma once
// An in-memory table with fields by name and a cursor: what a query returns,
// what a screen or a writer walks, and what a reader appends return rows to.
// Field names are kept upper-case (PostgreSQL folds unquoted names to lower
// case, the ERP spells them upper), and looked up without regard to case.
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "session/value.hpp"

namespace cobranca {

class Dataset {
 public:
  Dataset() = default;
  explicit Dataset(std::vector<std::string> fieldNames);

  // Shape
  const std::vector<std::string>& fieldNames() const { return names_; }
  bool hasField(std::string_view name) const { return indexOf(name) >= 0; }
  int indexOf(std::string_view name) const;
  int addField(std::string_view name);  // idempotent; returns the index

  // Rows
  std::size_t size() const { return rows_.size(); }
  bool empty() const { return rows_.empty(); }
  const std::vector<Value>& row(std::size_t i) const { return rows_.at(i); }
  void appendRow(std::vector<Value> values);
  void clear();

  // Cursor
  void first() { cur_ = 0; }
  void next() { if (cur_ < rows_.size()) ++cur_; }
  bool eof() const { return cur_ >= rows_.size(); }
  std::size_t recNo() const { return cur_; }
  void moveTo(std::size_t i) { cur_ = i; }

  // Field of the current row (throws when there is none).
  const Value& operator[](std::string_view name) const;
  const Value& field(std::string_view name) const { return (*this)[name]; }
  const Value& at(std::size_t row, std::string_view name) const;

  // Editing: append() adds an empty row in edit state, edit() edits the
  // current one; set() writes a field; post() keeps, cancel() undoes.
  void append();
  void edit();
  void set(std::string_view name, Value v);
  // The same by the field's index (indexOf), for callers that write many rows.
  void setField(std::size_t index, Value v);
  void post();
  void cancel();
  bool editing() const { return state_ != State::browse; }

 private:
  enum class State { browse, inserting, editing };
  std::vector<std::string> names_;
  std::map<std::string, int, std::less<>> index_;  // upper-case names
  std::vector<std::vector<Value>> rows_;
  std::size_t cur_ = 0;
  State state_ = State::browse;
  std::vector<Value> saved_;
};

std::string upperAscii(std::string_view s);

}  // namespace cobranca
