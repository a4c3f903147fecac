#pragma once
// The writer engine. A writer is data (a WriterDef); runWriter() is the one
// skeleton every writer follows: check the layout choice, bind every record
// to the row set, write the header, the records of each row, the trailer,
// keep the counters, and give the file its name only when it is whole.
//
// How to add a writer (see also writers/README.md):
//  1. One file src/writers/<family>.cpp defines the records with record<W>()
//     (writers/record.hpp: positions as the bank's manual prints them) and
//     the writer:
//        const WriterDef bradesco = {
//            .bankText = "o Banco Bradesco",
//            .layouts = {{.indexes = {1, 2}, .header = kHeader,
//                         .perRow = {{kDetail, isCnab400}, {kDetail444, isCnab444}},
//                         .trailer = kTrailer, .numbering = Numbering::rowSet}}};
//     A derivative is its base with differences: derive(kDetail, {{...}})
//     rewrites the positions it names and keeps the rest; the WriterDef is
//     usually a copy of the base's with one or two members changed.
//  2. One line in src/writers/writers.inc: COBRANCA_WRITER(bradesco). The C export
//     ex_gera_remessa_cobranca_bradesco, the registry, "remessa escritores"
//     and the shared writer test all come from that line.
//
// Numbering conventions (a field says sequence() and the layout says how):
//  - rowSet: the header 1, each per-row record the row's SEQUENCIAL_LINHA,
//    the trailer TOTAL_LINHAS (one record per row only);
//  - writerCounter: the number of the record in the file (1 for the header);
//  - fromFirstRow: the first row's first record is 1, the header 1 too, and
//    each later record one more.
// Other counters (detail number, rows written, CNAB 240 lot, record in lot,
// segment in lot, lots) are counter(CounterKind::...) fields; rules that
// need the context or the counters take an Emission (writers/emit.hpp).
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "writers/emit.hpp"
#include "writers/remittance_file.hpp"
#include "writers/writer_context.hpp"

namespace cobranca::writers {

// Thrown by a layout rule that refuses the row's data (the protest days of
// the Banco do Brasil layouts): the writer shows the message as an error
// and stops without a file.
struct RowRefused {
  std::string message;
  // The message says what is wrong with a value ("o nosso número \"AB\" não
  // é um número inteiro"): the engine shows it as a refused value, with the
  // record and the title it belongs to.
  bool namesTitle = false;
};

// Shows the refusal as an error and ends the generation (silent abort):
// the caller records nothing and no file is left.
[[noreturn]] void refuse(const WriterContext& ctx, std::string_view message);

// The two refusals of a layout choice the writer does not offer.
//   institution: "o Banco do Brasil", "a Factoring Kobold" ...
[[noreturn]] void refuseLayout(const WriterContext& ctx, std::string_view institution, bool cnab240);

enum class Numbering { rowSet, writerCounter, fromFirstRow };

// Whether a record is written for the current row (guarantor, fine,
// invoice, message records ...).
using Condition = bool (*)(const Emission& e);

struct PerRow {
  RecordRef record;
  Condition when = nullptr;  // null: always
};

struct LayoutDef {
  std::vector<int> indexes;  // the rgLayout values served (1 CNAB 400, 2 CNAB 444 ...)
  RecordRef header;
  RecordRef lotHeader;  // CNAB 240: opens the one lot
  std::vector<PerRow> perRow;
  RecordRef lotTrailer;  // CNAB 240: closes the lot
  RecordRef trailer;
  Numbering numbering = Numbering::writerCounter;
  // The amount column summed for totalAmount() fields, read as a number in
  // reais (empty: no total).
  std::string_view amountColumn;
};

struct WriterDef {
  // The institution in the refusal messages: "o Banco Bradesco" ...
  std::string_view bankText;
  // The institution in the CNAB 240 refusal, when it reads otherwise.
  std::string_view cnab240Text;
  std::vector<LayoutDef> layouts;
  // Refusals of the writer's own (the Banco do Brasil convênio length),
  // after the layout index was accepted; calls refuse() to stop.
  void (*checkLayout)(const WriterContext& ctx, const Dataset& rows) = nullptr;
  // Values derived once per file before anything is written (a lookup by
  // the first row's guarantor ...); rules read them as Emission::file.
  FileValues (*prepare)(const WriterContext& ctx, const Row& first) = nullptr;
  // Refusals of the writer's own for layout indexes it does not offer (the
  // Banco Voiter names CNAB 444 in its message); other indexes get the two
  // refusals of refuseLayout().
  struct LayoutRefusal {
    int index;
    std::string_view message;
  };
  std::vector<LayoutRefusal> layoutRefusals;

  const LayoutDef* layoutFor(int index) const;
};

// Runs the writer over the context behind screenRef (the writers' one argument).
void runWriter(const WriterDef& def, void* screenRef);
void runWriter(const WriterDef& def, WriterContext& ctx);

// Binds every record of every layout to a row set with these columns:
// throws std::logic_error naming the first column or record that fails.
// The shared writer test runs it over every registered writer.
void checkColumns(const WriterDef& def, const Dataset& rows);

// The widths a layout's records may have (for the shared file check).
std::vector<int> recordWidths(const LayoutDef& layout);

}  // namespace cobranca::writers
