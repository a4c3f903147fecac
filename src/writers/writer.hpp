#pragma once
// The skeleton every writer follows: check the layout choice, write the
// header, one or more records per row, the trailer; number the records by
// one of the two conventions; show a refusal and stop.
//
// Numbering conventions:
//  - row set: the header carries "000001", each detail the row's
//    SEQUENCIAL_LINHA, the trailer TOTAL_LINHAS (tables use lit/col);
//  - writer counter: counter() in a table writes the number of the record
//    in the file (1 for the header), for writers that may write more than
//    one record per row.
#include <string>
#include <string_view>

#include "writers/emit.hpp"
#include "writers/remittance_file.hpp"
#include "writers/writer_context.hpp"

namespace cobranca::writers {

// Thrown by a layout rule that refuses the row's data (the protest days of
// the Banco do Brasil layouts): the writer shows the message as an error
// and stops without a file.
struct RowRefused {
  std::string message;
};

// Shows the refusal as an error and ends the generation (silent abort):
// the caller records nothing and no file is left.
[[noreturn]] void refuse(const WriterContext& ctx, std::string_view message);

// The two refusals of a layout choice the writer does not offer.
//   institution: "o Banco do Brasil", "a Factoring Kobold" ...
[[noreturn]] void refuseLayout(const WriterContext& ctx, std::string_view institution, bool cnab240);

class RemessaWriter {
 public:
  explicit RemessaWriter(WriterContext& ctx);

  Dataset& rows() { return rows_; }
  // A record table bound to this writer's row set.
  template <std::size_t N>
  BoundRecord bind(const Record<N>& record) const {
    return BoundRecord(record, rows_);
  }
  // Writes one record for row rowIndex (rows().size() for "no row") with
  // the current writer counter, then advances the counter.
  void write(const BoundRecord& record, std::size_t rowIndex);
  int counter() const { return counter_; }
  // Closes the file under its name; the row set is left on its first row.
  void finish();

 private:
  WriterContext& ctx_;
  Dataset& rows_;
  RemittanceFile file_;
  std::string buffer_;
  int counter_ = 1;
};

}  // namespace cobranca::writers
