#pragma once
// The current row of the row set a writer walks, as the layout rules read
// it. Past the last row (an empty batch's header and trailer) every column
// reads as null: zeros or blanks of the field's width.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "session/dataset.hpp"

namespace cobranca::writers {

// Column positions by name for one walk of a row set. Layout rules name
// their columns by literals, asked for on every row: a name is found again
// by its address, and checked against a copy of itself, so that a name
// built in a buffer that is used again for another is never mistaken.
class ColumnMemo {
 public:
  explicit ColumnMemo(const Dataset& rows) : rows_(rows) {}
  ColumnMemo(const ColumnMemo&) = delete;
  ColumnMemo& operator=(const ColumnMemo&) = delete;

  std::size_t index(std::string_view column) {
    // A few neighbouring slots per address, so that two names a rule reads
    // on every row do not keep taking each other's place.
    const auto address = reinterpret_cast<std::uintptr_t>(column.data());
    const std::size_t home = static_cast<std::size_t>((address * 0x9E3779B97F4A7C15ull) >> 57);
    for (std::size_t probe = 0; probe < kProbes; ++probe) {
      Slot& s = slots_[(home + probe) % kSlots];
      if (s.data == column.data() && s.name == column) return s.index;
      if (!s.data) return fill(s, column);
    }
    return fill(slots_[home], column);
  }

 private:
  static constexpr std::size_t kSlots = 128;  // the hash above gives 7 bits
  static constexpr std::size_t kProbes = 4;
  struct Slot {
    const char* data = nullptr;
    std::string name;
    std::size_t index = 0;
  };
  std::size_t fill(Slot& s, std::string_view column) {
    s.index = rows_.fieldIndex(column);  // throws: unknown column
    s.data = column.data();
    s.name = column;
    return s.index;
  }
  const Dataset& rows_;
  std::array<Slot, kSlots> slots_;
};

class Row {
 public:
  // `memo`, when given, serves the column names the rules ask for; it must
  // be one of `rows`.
  Row(const Dataset& rows, std::size_t index, ColumnMemo* memo = nullptr)
      : rows_(&rows), index_(index), memo_(memo), cells_(index < rows.size() ? rows.row(index) : std::span<const Value>()) {}

  bool exists() const { return index_ < rows_->size(); }
  std::size_t index() const { return index_; }
  const Dataset& rows() const { return *rows_; }

  // The column's value; a missing column is an error in the layout.
  const Value& value(std::string_view column) const {
    static const Value null;
    if (!exists()) {
      if (!rows_->hasField(column)) return rows_->at(index_, column);  // throws: unknown column
      return null;
    }
    const std::size_t at = memo_ ? memo_->index(column) : rows_->fieldIndex(column);
    return at < cells_.size() ? cells_[at] : null;
  }
  const Value& value(int column) const {
    static const Value null;
    return column >= 0 && static_cast<std::size_t>(column) < cells_.size() ? cells_[static_cast<std::size_t>(column)]
                                                                          : null;
  }
  std::string text(std::string_view column) const { return value(column).asString(); }
  double number(std::string_view column) const { return value(column).asDouble(); }
  // Read as an integer, rounded ("read as an integer" in the layouts).
  std::int64_t integer(std::string_view column) const { return value(column).asInt(); }

 private:
  const Dataset* rows_;
  std::size_t index_;
  ColumnMemo* memo_;
  // The row's cells, found once: a record reads dozens of them, and cells
  // never move once made.
  std::span<const Value> cells_;
};

}  // namespace cobranca::writers
