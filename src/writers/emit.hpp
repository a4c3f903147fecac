#pragma once
// Field emission: a record table and the current row become one record of
// exactly the layout's width, in Windows-1252.
//
// Every record is exactly its width. An alphanumeric value longer than its
// field is cut; a numeric value longer than its field (more digits than the
// bank can read) is refused with FieldOverflow, because cutting it would
// silently send another amount, account or document number.
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "writers/record.hpp"
#include "writers/row.hpp"

namespace cobranca::writers {

class FieldOverflow : public std::runtime_error {
 public:
  FieldOverflow(const Field& field, std::string value);
  int from, width;
  std::string source;  // column or rule name
  std::string value;   // the text that did not fit (UTF-8)
};

// A record table with its columns resolved to the row set's field indexes
// once, so that emitting a row does no lookups by name. A column the row set
// lacks is refused here, before anything is written.
class BoundRecord {
 public:
  BoundRecord() = default;
  BoundRecord(std::span<const Field> fields, int width, const Dataset& rows);
  template <std::size_t N>
  BoundRecord(const Record<N>& record, const Dataset& rows) : BoundRecord(record.span(), record.width, rows) {}

  // Appends the record (without line end) to out.
  void emit(const Row& row, int counterValue, std::string& out) const;
  int width() const { return width_; }

 private:
  std::span<const Field> fields_;
  std::vector<int> columns_;  // per field: the row set's index, or -1
  int width_ = 0;
};

// One field's text, in Windows-1252 (exposed for the tests of the steps).
std::string emitField(const Field& field, const Row& row, int counterValue, int column = -1);

}  // namespace cobranca::writers
