/*
 * Stores a table's rows as runs of cells in 256-row blocks and finds fields through one index of
 * upper-case names. Added rows all pass through one routine that makes a block when the last is
 * full, so cells keep their addresses while rows are added; a new field rebuilds the blocks. Edits
 * write straight into the cells: starting one snapshots the row, posting drops the snapshot, and
 * cancelling moves it back or erases the inserted row.
 */
#include "session/dataset.hpp"

#include <algorithm>
#include <utility>

namespace cobranca {

std::string upperAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

Dataset::Dataset(std::vector<std::string> fieldNames) {
  for (const auto& n : fieldNames) addField(n);
}

// Counts at least one cell per row, so a table without fields still gets a usable block size;
// three fields give 768.
std::size_t Dataset::blockCells() const { return kBlockRows * std::max<std::size_t>(names_.size(), 1); }

Dataset::Dataset(const Dataset& o)
    : names_(o.names_), index_(o.index_), blocks_(o.blockCells()), count_(o.count_), cur_(o.cur_), state_(o.state_),
      saved_(o.saved_) {
  for (std::size_t b = 0; b < o.blocks_.size(); ++b) std::copy(o.blocks_[b], o.blocks_[b] + blockCells(), blocks_.add());
}

Dataset& Dataset::operator=(const Dataset& o) {
  // The copy is complete before anything here is replaced, so a failed allocation leaves this
  // table as it was.
  if (this != &o) *this = Dataset(o);
  return *this;
}

Dataset::Dataset(Dataset&& o) noexcept { *this = std::move(o); }

Dataset& Dataset::operator=(Dataset&& o) noexcept {
  if (this != &o) {
    names_ = std::move(o.names_);
    index_ = std::move(o.index_);
    blocks_ = std::move(o.blocks_);
    saved_ = std::move(o.saved_);
    count_ = std::exchange(o.count_, 0);
    cur_ = std::exchange(o.cur_, 0);
    state_ = std::exchange(o.state_, State::browse);
    o.names_.clear();
    o.index_.clear();
    o.saved_.clear();
  }
  return *this;
}

int Dataset::indexOf(std::string_view name) const {
  // Names are mostly asked for as stored (upper case): those need no copy,
  // and rows are read by name for every record of a file.
  const bool upper = std::none_of(name.begin(), name.end(), [](char c) { return c >= 'a' && c <= 'z'; });
  auto it = upper ? index_.find(name) : index_.find(upperAscii(name));
  return it == index_.end() ? -1 : it->second;
}

std::size_t Dataset::fieldIndex(std::string_view name) const {
  const int i = indexOf(name);
  if (i < 0) throw std::out_of_range("Field '" + std::string(name) + "' not found");
  return static_cast<std::size_t>(i);
}

int Dataset::addField(std::string_view name) {
  std::string key = upperAscii(name);
  if (auto it = index_.find(key); it != index_.end()) return it->second;
  const int i = static_cast<int>(names_.size());
  // Rows already held are laid out again one cell wider (fields are
  // normally all added before the first row).
  std::vector<std::vector<Value>> held;
  held.reserve(count_);
  for (std::size_t r = 0; r < count_; ++r) {
    const Value* c = cells(r);
    held.emplace_back(std::make_move_iterator(c), std::make_move_iterator(c + names_.size()));
  }
  const std::size_t rows = count_;
  // The row count restarts and the name goes in before the reset, because the block size and the
  // re-appending below depend on both. Each old row is one value short, which leaves its new cell
  // null.
  count_ = 0;
  names_.push_back(key);
  blocks_.reset(blockCells());
  index_.emplace(std::move(key), i);
  for (std::size_t r = 0; r < rows; ++r) appendRow(std::move(held[r]));
  // A row being edited has grown by one cell, so its snapshot must grow too.
  if (!saved_.empty()) saved_.emplace_back();
  return i;
}

Value* Dataset::newRow() {
  // With 256 rows in one block, row 256 needs a second; with 255 the block still has room.
  if (count_ % kBlockRows == 0 && count_ / kBlockRows == blocks_.size()) {
    blocks_.add();
  }
  return cells(count_++);
}

void Dataset::eraseRow(std::size_t row) {
  const std::size_t w = names_.size();
  for (std::size_t r = row; r + 1 < count_; ++r) std::move(cells(r + 1), cells(r + 1) + w, cells(r));
  Value* last = cells(count_ - 1);
  // Cells past the last row must stay null, since a new row reuses them without clearing.
  std::fill(last, last + w, Value());
  --count_;
  // Going from 257 rows to 256 empties the second block, so it is dropped.
  if (count_ % kBlockRows == 0 && count_ / kBlockRows < blocks_.size()) blocks_.pop();
}

std::span<const Value> Dataset::row(std::size_t i) const {
  if (i >= count_) throw std::out_of_range("Dataset row " + std::to_string(i) + " out of range");
  return {cells(i), names_.size()};
}

std::span<Value> Dataset::appendEmptyRow() { return {newRow(), names_.size()}; }

std::span<Value> Dataset::cellsOf(std::size_t i) {
  if (i >= count_) throw std::out_of_range("Dataset row " + std::to_string(i) + " out of range");
  return {cells(i), names_.size()};
}

void Dataset::appendRow(std::vector<Value> values) {
  Value* c = newRow();
  const std::size_t n = std::min(values.size(), names_.size());
  std::move(values.begin(), values.begin() + static_cast<long>(n), c);
}

// Surplus values are ignored and missing ones stay null. The span may come from this same table,
// as adding a row moves no cells.
void Dataset::appendRow(std::span<const Value> values) {
  Value* c = newRow();
  std::copy(values.begin(), values.begin() + static_cast<long>(std::min(values.size(), names_.size())), c);
}

void Dataset::clear() {
  blocks_.clear();
  count_ = 0;
  cur_ = 0;
  state_ = State::browse;
}

const Value& Dataset::operator[](std::string_view name) const { return at(cur_, name); }

const Value& Dataset::at(std::size_t row, std::string_view name) const {
  const std::size_t i = fieldIndex(name);
  if (row >= count_) throw std::out_of_range("No current record for field '" + std::string(name) + "'");
  return cells(row)[i];
}

void Dataset::append() {
  if (editing()) post();
  newRow();
  cur_ = count_ - 1;
  state_ = State::inserting;
}

void Dataset::edit() {
  // A repeated call must not overwrite the first snapshot, nor turn an inserted row into an edited
  // one.
  if (editing()) return;
  if (eof()) throw std::logic_error("Dataset::edit without a current record");
  const Value* c = cells(cur_);
  saved_.assign(c, c + names_.size());
  state_ = State::editing;
}

void Dataset::set(std::string_view name, Value v) {
  if (!editing()) edit();
  cells(cur_)[fieldIndex(name)] = std::move(v);
}

void Dataset::post() {
  state_ = State::browse;
  saved_.clear();
}

// The cursor must still be on the row being edited, because the snapshot does not record which row
// it came from.
void Dataset::cancel() {
  if (state_ == State::inserting) {
    eraseRow(cur_);
    // The cursor lands on the last remaining row, not where it was before the insert: with three
    // rows and the cursor on 0, append then cancel leaves it on 2.
    if (cur_ > 0 && cur_ >= count_) cur_ = count_ ? count_ - 1 : 0;
  } else if (state_ == State::editing) {
    std::move(saved_.begin(), saved_.end(), cells(cur_));
  }
  post();
}

}  // namespace cobranca
