#pragma once
// The current row of the row set a writer walks, as the layout rules read
// it. Past the last row (an empty batch's header and trailer) every column
// reads as null: zeros or blanks of the field's width.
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
    return rows_->row(index_)[rows_->fieldIndex(column)];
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
  const Dataset* rows_;
  std::size_t index_;
};

}  // namespace cobranca::writers
