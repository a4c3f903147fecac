#pragma once
// Field emission: a record table and the current row become one record of
// exactly the layout's width, in plain ASCII (see bank_text.hpp).
//
// Every record is exactly its width. An alphanumeric value longer than its
// field is cut; a numeric value longer than its field (more digits than the
// bank can read) is refused with FieldOverflow, because cutting it would
// silently send another amount, account or document number. A negative
// amount is refused with NegativeAmount for the same reason.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "writers/record.hpp"
#include "writers/row.hpp"

namespace cobranca::writers {

struct WriterContext;

// What the engine counts while it writes a file (see CounterKind).
struct Counters {
  int record = 1;        // the number the next record written gets
  int detail = 0;        // the row being written, 1 for the first
  int details = 0;       // rows written so far
  int lot = 0;           // the current lot, 0 outside lots
  int recordInLot = 0;   // the record's number inside the current lot
  int segmentInLot = 0;  // the detail segment's number inside the current lot
  int lots = 0;          // lots written so far
  std::int64_t amountCents = 0;  // sum of the layout's amount column over the rows written

  int value(CounterKind k) const {
    switch (k) {
      case CounterKind::record: return record;
      case CounterKind::detail: return detail;
      case CounterKind::details: return details;
      case CounterKind::lot: return lot;
      case CounterKind::recordInLot: return recordInLot;
      case CounterKind::segmentInLot: return segmentInLot;
      case CounterKind::lots: return lots;
    }
    return 0;
  }
};

// Values a writer derives once per file, before the header, from the
// context and the first row (the drawer's address of record 7, looked up
// once instead of once per row); its rules read them from the Emission.
using FileValues = std::vector<std::string>;

// Everything a field or a rule may read while one record is emitted.
struct Emission {
  Row row;                             // the current row (past the end for header and trailer of an empty batch)
  Row first;                           // the first row: company, account and batch values
  const WriterContext* ctx = nullptr;  // Q_Banco, Q_Parametros, the layout choice ...
  const Counters* counters = nullptr;
  int sequence = 0;                    // what a sequence() field writes when not read from a column
  const FileValues* file = nullptr;    // the writer's per-file values (WriterDef::prepare); null: none
};

class FieldOverflow : public std::runtime_error {
 public:
  FieldOverflow(const Field& field, std::string value);
  int from, width;
  std::string source;  // column or rule name
  std::string value;   // the text that did not fit (UTF-8)
};

// A negative amount: no bank layout has a sign position.
class NegativeAmount : public std::runtime_error {
 public:
  NegativeAmount(const Field& field, std::string value);
  int from, width;
  std::string source;
  std::string value;
};

// A record table with its columns resolved to the row set's field indexes
// once, so that emitting a row does no lookups by name. A column the row set
// lacks is refused here, before anything is written.
class BoundRecord {
 public:
  BoundRecord() = default;
  // sequenceColumn: the row set's column a sequence() field reads (the
  // row-set numbering's SEQUENCIAL_LINHA or TOTAL_LINHAS); empty: the
  // Emission's sequence value.
  BoundRecord(std::span<const Field> fields, int width, const Dataset& rows, std::string_view sequenceColumn = {});
  BoundRecord(RecordRef record, const Dataset& rows, std::string_view sequenceColumn = {})
      : BoundRecord(record.fields, record.width, rows, sequenceColumn) {}
  template <std::size_t N>
  BoundRecord(const Record<N>& record, const Dataset& rows) : BoundRecord(record.span(), record.width, rows) {}

  // Appends the record (without line end) to out.
  void emit(const Emission& e, std::string& out) const;
  // The same for a row and a record counter alone.
  void emit(const Row& row, int counterValue, std::string& out) const;
  int width() const { return width_; }

 private:
  std::span<const Field> fields_;
  std::vector<int> columns_;  // per field: the row set's index, or -1
  int width_ = 0;
};

// One field's text (exposed for the tests of the steps).
std::string emitField(const Field& field, const Row& row, int counterValue, int column = -1);
std::string emitField(const Field& field, const Emission& e, int column = -1);

}  // namespace cobranca::writers
