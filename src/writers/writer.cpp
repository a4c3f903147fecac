/*
 * Runs a writer definition over a row set and produces the remittance file. The layout is chosen
 * and its records bound to columns first; a Run then emits the header, the conditional records of
 * each row and the trailers, keeping the counters those records read. Refusals leave through
 * refuse(), which shows a message and throws, so commit is reached only after the last record. The
 * order of counter updates around each write matters, because records and error messages read the
 * counters as they stand at that moment.
 */
#include "writers/writer.hpp"

#include <algorithm>
#include <cmath>

namespace cobranca::writers {
namespace {

// Yields for instance "123 (chave 45)". An index past the end, as with the header of an empty row
// set, or missing columns leave the text empty, and the caller then omits the title line.
std::string titleOf(const Dataset& rows, std::size_t i) {
  if (i >= rows.size()) return {};
  std::string t;
  if (rows.hasField("NUMERO_TITULO")) t = rows.at(i, "NUMERO_TITULO").asString();
  if (rows.hasField("SEQUENCIAL_TITULO_RECEBER"))
    t += " (chave " + rows.at(i, "SEQUENCIAL_TITULO_RECEBER").display() + ")";
  return t;
}

enum class Place { header, perRow, trailer };

// The next row's cells are asked of memory while this row is written: a
// record reads its row's cells in the layout's order, all over the row, and
// a large batch's rows left the cache long before the file is written.
void prefetch(std::span<const Value> cells) {
  const auto* at = reinterpret_cast<const char*>(cells.data());
  const auto* end = at + cells.size_bytes();
  for (; at < end; at += 64) __builtin_prefetch(at);
}

// The column a sequence() field reads in the row-set numbering.
std::string_view sequenceColumn(Numbering n, Place p) {
  // An empty name means that no column supplies the number. The header falls in this case even
  // under rowSet, since it belongs to no row.
  if (n != Numbering::rowSet) return {};
  if (p == Place::perRow) return "SEQUENCIAL_LINHA";
  if (p == Place::trailer) return "TOTAL_LINHAS";
  return {};
}

// perRow runs parallel to the layout's own perRow: entry r here is the bound form of entry r
// there, and runWriter relies on the shared index.
struct BoundLayout {
  BoundRecord header, lotHeader, lotTrailer, trailer;
  std::vector<BoundRecord> perRow;
  int amountColumn = -1;
};

// A record the layout omits becomes an empty BoundRecord, which keeps the positions in perRow
// aligned. A named amount column that is absent throws instead of leaving a total of zero.
BoundLayout bind(const LayoutDef& l, const Dataset& rows) {
  BoundLayout b;
  auto one = [&](RecordRef r, Place p) {
    return r ? BoundRecord(r, rows, sequenceColumn(l.numbering, p)) : BoundRecord();
  };
  b.header = one(l.header, Place::header);
  b.lotHeader = one(l.lotHeader, Place::header);
  for (const PerRow& r : l.perRow) b.perRow.push_back(one(r.record, Place::perRow));
  b.lotTrailer = one(l.lotTrailer, Place::trailer);
  b.trailer = one(l.trailer, Place::trailer);
  if (!l.amountColumn.empty()) {
    b.amountColumn = rows.indexOf(l.amountColumn);
    if (b.amountColumn < 0)
      throw std::logic_error("Coluna " + std::string(l.amountColumn) + " ausente do conjunto de linhas da remessa.");
  }
  return b;
}

// One file being written: the counters and the refusals that name the title.
class Run {
 public:
  Run(WriterContext& ctx, const LayoutDef& layout, const Dataset& rows, const FileValues& file)
      : ctx_(ctx), layout_(layout), rows_(rows), fileValues_(file), file_(ctx.nome_arquivo) {}

  // Emits into a reused buffer, so a record that fails halfway does not reach the file. The record
  // counter grows after the write, which makes a refusal name the record in progress. Each handler
  // ends in a refusal that throws, so control does not go on to the write below.
  void write(const BoundRecord& record, std::size_t rowIndex, Place place) {
    buffer_.clear();
    // Counted before emission, so the lot header is record 1 of its lot and the lot trailer
    // includes itself.
    if (inLot_) ++counters_.recordInLot;
    const Emission e{Row(rows_, rowIndex, &memo_), Row(rows_, 0, &memo_), &ctx_, &counters_, sequence(place),
                     &fileValues_};
    try {
      record.emit(e, buffer_);
    } catch (const RowRefused& r) {
      if (r.namesTitle) refuseValue(r.message, rowIndex);
      refuse(ctx_, r.message);
    } catch (const FieldOverflow& o) {
      // The last position is inclusive: a field from 127 with width 13 is reported as 127 to 139.
      refuseValue("o valor \"" + o.value + "\" não cabe nas posições " + std::to_string(o.from) + " a " +
                      std::to_string(o.from + o.width - 1) + " (" + o.source + ")",
                  rowIndex);
    } catch (const NegativeAmount& n) {
      refuseValue("o valor negativo " + n.value + " não pode ser enviado nas posições " + std::to_string(n.from) +
                      " a " + std::to_string(n.from + n.width - 1) + " (" + n.source + ")",
                  rowIndex);
    }
    file_.write(buffer_);
    ++counters_.record;
    if (place == Place::perRow) ++sinceFirstRow_;
  }

  void openLot() {
    inLot_ = true;
    ++counters_.lot;
    counters_.recordInLot = 0;
    counters_.segmentInLot = 0;
  }
  void closeLot() {
    inLot_ = false;
    ++counters_.lots;
  }
  // The amount is added once per row, however many records the row writes. Rounding each row to
  // cents removes binary error: 0.29 times 100 falls just below 29 and still counts as 29.
  void startRow(std::size_t i) {
    counters_.detail = static_cast<int>(i) + 1;
    if (amountColumn_ >= 0) {
      const double v = rows_.row(i)[static_cast<std::size_t>(amountColumn_)].asDouble();
      counters_.amountCents += std::llround(v * 100.0);
    }
  }
  void beforeSegment() { ++counters_.segmentInLot; }
  void endRow() { ++counters_.details; }
  void setAmountColumn(int c) { amountColumn_ = c; }
  const Counters& counters() const { return counters_; }
  const WriterContext& ctx() const { return ctx_; }
  ColumnMemo& memo() { return memo_; }

  void finish() {
    file_.commit();
    ctx_.registros = file_.records();
  }

 private:
  // Under fromFirstRow, sinceFirstRow_ is still 0 at the first row's record, giving 1; after three
  // such records the trailer gets 4.
  int sequence(Place place) const {
    if (layout_.numbering != Numbering::fromFirstRow) return counters_.record;
    return place == Place::header ? 1 : sinceFirstRow_ + 1;
  }

  [[noreturn]] void refuseValue(const std::string& what, std::size_t rowIndex) {
    std::string msg = "Não foi possível gerar o arquivo de remessa: " + what + " do registro " +
                      std::to_string(counters_.record) + ".";
    const std::string title = titleOf(rows_, rowIndex);
    if (!title.empty()) msg += "\rTítulo: " + title;
    refuse(ctx_, msg);
  }

  WriterContext& ctx_;
  const LayoutDef& layout_;
  const Dataset& rows_;
  const FileValues& fileValues_;
  // Built from rows_, so it must stay declared after it: members are initialised in declaration
  // order.
  ColumnMemo memo_{rows_};
  RemittanceFile file_;
  std::string buffer_;
  Counters counters_;
  int sinceFirstRow_ = 0;
  int amountColumn_ = -1;
  bool inLot_ = false;
};

}  // namespace

void refuse(const WriterContext& ctx, std::string_view message) {
  ctx.ExibeMensagem(message, MessageKind::erro);
  throw Abort{};
}

void refuseLayout(const WriterContext& ctx, std::string_view institution, bool cnab240) {
  refuse(ctx, std::string(cnab240 ? "Layout \"CNAB240\" não disponível para " : "Layout não disponível para ") +
                  std::string(institution) + ".");
}

// The first match wins and an empty index list matches any choice, so a layout without indexes
// hides those listed after it.
const LayoutDef* WriterDef::layoutFor(int index) const {
  for (const LayoutDef& l : layouts)
    if (l.indexes.empty() || std::find(l.indexes.begin(), l.indexes.end(), index) != l.indexes.end()) return &l;
  return nullptr;
}

void runWriter(const WriterDef& def, void* screenRef) { runWriter(def, contextOf(screenRef)); }

void runWriter(const WriterDef& def, WriterContext& ctx) {
  if (!(ctx.*def.rows)) throw std::invalid_argument("Conjunto de linhas da remessa não aberto.");
  Dataset& rows = *(ctx.*def.rows);
  // Reset before any refusal, so an aborted run reports zero records; finish() sets the real
  // number after the commit.
  ctx.registros = 0;
  rows.first();
  const LayoutDef* layout = def.layoutFor(ctx.rgLayout);
  if (!layout) {
    for (const auto& r : def.layoutRefusals)
      if (r.index == ctx.rgLayout) refuse(ctx, r.message);
    // A writer without layouts reads no layout index: every choice gets the
    // general refusal.
    const bool cnab240 = ctx.rgLayout == 0 && !def.layouts.empty();
    refuseLayout(ctx, cnab240 && !def.cnab240Text.empty() ? def.cnab240Text : def.bankText, cnab240);
  }
  if (def.checkLayout) def.checkLayout(ctx, rows);

  // Every record is bound before the file exists: a column the row set
  // lacks stops here and leaves nothing behind.
  const BoundLayout bound = bind(*layout, rows);
  const FileValues fileValues = def.prepare ? def.prepare(ctx, Row(rows, 0)) : FileValues{};
  Run run(ctx, *layout, rows, fileValues);
  run.setAmountColumn(bound.amountColumn);

  run.write(bound.header, 0, Place::header);
  if (layout->lotHeader) {
    run.openLot();
    run.write(bound.lotHeader, 0, Place::header);
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i + 1 < rows.size()) prefetch(rows.row(i + 1));
    run.startRow(i);
    for (std::size_t r = 0; r < layout->perRow.size(); ++r) {
      const PerRow& p = layout->perRow[r];
      // The condition is tested before the segment is counted, so a skipped record takes no
      // segment number. It receives 0 as its sequence and must not depend on that value.
      if (p.when && !p.when(Emission{Row(rows, i, &run.memo()), Row(rows, 0, &run.memo()), &ctx, &run.counters(), 0,
                                     &fileValues}))
        continue;
      run.beforeSegment();
      run.write(bound.perRow[r], i, Place::perRow);
    }
    run.endRow();
  }
  if (layout->lotHeader) {
    // The lot closes after its trailer, so that trailer still counts within the lot while the file
    // trailer sees the lot as finished.
    run.write(bound.lotTrailer, 0, Place::trailer);
    run.closeLot();
  }
  run.write(bound.trailer, 0, Place::trailer);
  run.finish();
  rows.first();
}

void checkColumns(const WriterDef& def, const Dataset& rows) {
  for (const LayoutDef& l : def.layouts) {
    if (!l.header || !l.trailer || l.perRow.empty()) throw std::logic_error("Layout sem cabeçalho, detalhe ou trailer.");
    if (static_cast<bool>(l.lotHeader) != static_cast<bool>(l.lotTrailer))
      throw std::logic_error("Lote sem cabeçalho ou sem trailer.");
    // The result is dropped; binding is done for the exceptions it throws.
    bind(l, rows);
  }
}

// Sorted before unique, which removes only adjacent duplicates: widths 400, 444, 400 come back as
// 400 and 444.
std::vector<int> recordWidths(const LayoutDef& l) {
  std::vector<int> w;
  for (RecordRef r : {l.header, l.lotHeader, l.lotTrailer, l.trailer})
    if (r) w.push_back(r.width);
  for (const PerRow& p : l.perRow) w.push_back(p.record.width);
  std::sort(w.begin(), w.end());
  w.erase(std::unique(w.begin(), w.end()), w.end());
  return w;
}

}  // namespace cobranca::writers
