#pragma once
// The current row of the row set a writer walks, as the layout rules read
// it. Past the last row (an empty batch's header and trailer) every column
// reads as null: zeros or blanks of the field's width.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "session/dataset.hpp"

namespace cobranca::writers {

class Row {
 public:
  Row(const Dataset& rows, std::size_t index) : rows_(&rows), index_(index) {}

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
    const int i = indexOf(column);
    if (i < 0) return rows_->at(index_, column);  // throws: unknown column
    return rows_->row(index_)[static_cast<std::size_t>(i)];
  }
  const Value& value(int column) const {
    static const Value null;
    return exists() && column >= 0 ? rows_->row(index_)[static_cast<std::size_t>(column)] : null;
  }
  std::string text(std::string_view column) const { return value(column).asString(); }
  double number(std::string_view column) const { return value(column).asDouble(); }
  // Read as an integer, rounded ("read as an integer" in the layouts).
  std::int64_t integer(std::string_view column) const { return value(column).asInt(); }

 private:
  // The rules name their columns with the program's own literals, read for
  // every record of a file: a slot chosen by the literal's address answers
  // without searching the names, once the row set confirms the name is at
  // the remembered place.
  int indexOf(std::string_view column) const {
    struct Slot {
      const Dataset* rows = nullptr;
      const char* data = nullptr;
      int index = -1;
    };
    thread_local std::array<Slot, 256> slots{};
    Slot& slot = slots[(reinterpret_cast<std::uintptr_t>(column.data()) >> 3) % slots.size()];
    const auto& names = rows_->fieldNames();
    if (slot.rows == rows_ && slot.data == column.data() && slot.index >= 0 &&
        static_cast<std::size_t>(slot.index) < names.size() && names[static_cast<std::size_t>(slot.index)] == column)
      return slot.index;
    const int i = rows_->indexOf(column);
    slot = Slot{rows_, column.data(), i};
    return i;
  }

  const Dataset* rows_;
  std::size_t index_;
};

}  // namespace cobranca::writers
