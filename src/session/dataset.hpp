#pragma once
// An in-memory table with fields by name and a cursor: what a query returns,
// what a screen or a writer walks, and what a reader appends return rows to.
// Field names are kept upper-case (PostgreSQL folds unquoted names to lower
// case, the ERP spells them upper), and looked up without regard to case.
// The names are held once for the table; rows are runs of 16-byte cells in
// blocks of a few hundred rows (cell_blocks.hpp), so a table of 100 000 rows
// makes a few hundred blocks, not one allocation per row, and never moves
// its rows to grow.
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "session/cell_blocks.hpp"
#include "session/value.hpp"

namespace cobranca {

class Dataset {
 public:
  Dataset() = default;
  explicit Dataset(std::vector<std::string> fieldNames);
  Dataset(const Dataset& o);
  Dataset& operator=(const Dataset& o);
  Dataset(Dataset&& o) noexcept;
  Dataset& operator=(Dataset&& o) noexcept;
  ~Dataset() = default;

  // Shape
  const std::vector<std::string>& fieldNames() const { return names_; }
  bool hasField(std::string_view name) const { return indexOf(name) >= 0; }
  int indexOf(std::string_view name) const;
  // The same, for a field that must be there (throws when it is not).
  std::size_t fieldIndex(std::string_view name) const;
  int addField(std::string_view name);  // idempotent; returns the index

  // Rows
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  // The cells of row i, in field order (throws when there is no such row).
  std::span<const Value> row(std::size_t i) const;
  void appendRow(std::vector<Value> values);
  void appendRow(std::span<const Value> values);  // copies the cells
  // Builders of many rows write cells in place, without the editing state
  // and its checks on every cell: an empty row at the end, and the cells of
  // a row already there (throws when there is no such row). The cells stay
  // where they are while rows are added.
  std::span<Value> appendEmptyRow();
  std::span<Value> cellsOf(std::size_t i);
  void clear();

  // Cursor
  void first() { cur_ = 0; }
  void next() { if (cur_ < count_) ++cur_; }
  bool eof() const { return cur_ >= count_; }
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
  void post();
  void cancel();
  bool editing() const { return state_ != State::browse; }

 private:
  enum class State { browse, inserting, editing };
  static constexpr std::size_t kBlockRows = 256;
  Value* cells(std::size_t row) { return blocks_[row / kBlockRows] + (row % kBlockRows) * names_.size(); }
  const Value* cells(std::size_t row) const { return blocks_[row / kBlockRows] + (row % kBlockRows) * names_.size(); }
  std::size_t blockCells() const;  // cells in a block of kBlockRows rows
  Value* newRow();  // an empty row at the end
  void eraseRow(std::size_t row);

  std::vector<std::string> names_;
  // Upper-case names, hashed: rules read columns by name for every record.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, int, NameHash, std::equal_to<>> index_;
  CellBlocks blocks_;  // kBlockRows rows of names_.size() cells each
  std::size_t count_ = 0;
  std::size_t cur_ = 0;
  State state_ = State::browse;
  std::vector<Value> saved_;
};

std::string upperAscii(std::string_view s);

}  // namespace cobranca
