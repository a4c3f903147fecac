#include "readers/reader_engine.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>

#include "readers/fields.hpp"
#include "readers/reason_codes.hpp"

namespace cobranca::readers {
namespace {

constexpr std::string_view kRejectedInstruction =
    "Instrução Rejeitada! Verifique se ela foi registrada no Banco e em caso afirmativo, corrija antes de Processar! ";
constexpr std::string_view kNotRegistered = "TÍTULO NÃO REGISTRADO NO SISTEMA";

using Inputs = std::array<Value, kInputCount>;

std::size_t slot(In i) { return static_cast<std::size_t>(i); }

bool contains(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

bool startsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// The movement date field of the member (the occurrence date as text).
const Cut* movementCut(const ReaderDef& def) {
  for (const auto& c : def.cuts)
    if (c.input == In::none && c.column == Col::DATA_MOVIMENTO) return &c;
  return nullptr;
}

bool isAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A field's characters and the value they converted to. Fields repeat from
// record to record (the company's identification, the day's dates, the
// occurrence codes, fees of zero): a repeat takes the value again instead of
// converting it afresh, and a long text then shares its characters.
// A field that changes on every record (a sequence, a title's number) stops
// being kept after a run of misses.
struct FieldMemo {
  std::string raw;
  Value value;
  bool held = false;
  int misses = 0;

  static constexpr int kGiveUpAfter = 16;
  // Puts the value of `field` into `into`: the one kept when the characters
  // are the same, else made(), kept for the next record while the field
  // still repeats.
  template <class Make>
  void assign(Value& into, std::string_view field, Make made) {
    if (held && field == raw) {
      misses = 0;
      into = value;
      return;
    }
    into = made();
    held = ++misses <= kGiveUpAfter;
    if (held) {
      raw.assign(field);
      value = into;
    }
  }
  template <class Make>
  Value valueOf(std::string_view field, Make made) {
    Value v;
    assign(v, field, made);
    return v;
  }
};

// The conversions that depend on the field's characters alone.
Value convert(Conv conv, std::string_view raw) {
  switch (conv) {
    case Conv::text:
      return isAscii(raw) ? Value(raw) : Value(fromCp1252(raw));
    case Conv::number:
      return Value(toNumber(raw));
    case Conv::amount:
      return Value(toAmount(raw));
    case Conv::date6:
      return Value(dateDdMmYy(raw));
    case Conv::date8:
      return Value(dateDdMmYyyy(raw));
    case Conv::dateYmd8:
      return Value(dateYyyyMmDd(raw));
    default:
      return Value();
  }
}

void apply(const Cut& c, std::string_view line, ReturnRow& row, Inputs& in, FieldMemo& memo) {
  // The value goes straight into its cell: a record has a dozen fields.
  Value& into = c.input == In::none ? row.write(c.column) : in[slot(c.input)];
  switch (c.conv) {
    case Conv::amountAdd: {
      const double before = into.asDouble();
      into = Value(roundCents(before + toAmount(cut(line, c.position, c.width))));
      break;
    }
    case Conv::literal:
      into = Value(c.literal);
      break;
    case Conv::clear:
      into = Value();
      break;
    case Conv::empty:
      into = Value("");
      break;
    case Conv::zero:
      into = Value(0.0);
      break;
    case Conv::text:
    case Conv::number:
    case Conv::amount:
    case Conv::date6:
    case Conv::date8:
    case Conv::dateYmd8: {
      const std::string_view field = fieldAt(line, c.position, c.width);
      memo.assign(into, field, [&] { return convert(c.conv, trimBlanks(field)); });
      break;
    }
  }
}

// The cuts of a member for one import: its table, with the cuts that its
// overrides name for this bank or layout index in place of the ones they replace.
std::vector<Cut> cutsFor(const ReaderDef& def, int bank, int layout) {
  std::vector<Cut> out = def.cuts;
  for (auto& c : out) {
    for (const auto& o : def.overrides) {
      if (o.cut.column != c.column || o.cut.input != c.input) continue;
      if ((o.bank && o.bank != bank) || (o.layout >= 0 && o.layout != layout)) continue;
      c = o.cut;
      break;
    }
  }
  return out;
}

// The first record of a two-record title, waiting for its second.
struct PendingTitle {
  ReturnRow row;
  long line = 0;
  std::string lot, sequence;
  double title = 0;
  AccountMatch account;
  int occurrence = 0;
};

class Reader {
 public:
  Reader(ReaderRun& run, int layout)
      : run_(run), def_(run.def), movement_(movementCut(run.def)), cuts_(cutsFor(run.def, run.titleBank, layout)),
        memo_(cuts_.size()), secondMemo_(def_.segments.secondCuts.size()) {}

  // One detail record; false when the layout says to skip it.
  bool detail(std::string_view line) {
    ReturnRow& row = row_;  // one row for every record, emptied of what the last one wrote
    row.clear();
    AccountMatch account;
    double title = 0;
    if (!fill(line, row, title, account)) return false;
    post(row);
    return true;
  }

  // Two-record titles (segments T and U). The title counter counts every
  // first record read, also one that fails.
  void first(std::string_view line, long lineNo) {
    ++titles_;
    failed_ = {std::string(cut(line, def_.segments.lotPosition, def_.segments.lotWidth)),
               std::string(cut(line, def_.segments.sequencePosition, def_.segments.sequenceWidth))};
    PendingTitle p;
    p.line = lineNo;
    p.lot = failed_.first;
    p.sequence = failed_.second;
    if (!fill(line, p.row, p.title, p.account, titles_)) return;
    p.occurrence = static_cast<int>(p.row.get(Col::CODIGO_OCORRENCIA).asInt());
    pending_ = std::move(p);
    failed_ = {};
  }

  enum class Owner : std::uint8_t { pending, failedFirst, none, other };

  // Whose second record this is: the pending title's when it is the record
  // right after that title's first, in the same lot.
  Owner ownerOf(std::string_view line) const {
    const std::string lot(cut(line, def_.segments.lotPosition, def_.segments.lotWidth));
    const std::string seq(cut(line, def_.segments.sequencePosition, def_.segments.sequenceWidth));
    auto follows = [&](const std::string& firstLot, const std::string& firstSeq) {
      return lot == firstLot && !seq.empty() && !firstSeq.empty() && toNumber(seq) == toNumber(firstSeq) + 1;
    };
    if (pending_) return follows(pending_->lot, pending_->sequence) ? Owner::pending : Owner::other;
    if (!failed_.second.empty() && follows(failed_.first, failed_.second)) return Owner::failedFirst;
    return Owner::none;
  }

  const std::optional<PendingTitle>& pending() const { return pending_; }

  // The second record edits the pending row, completes it again and posts
  // it. The edit is made on a copy: when it fails, nothing of the title is
  // posted and the caller reports it.
  void second(std::string_view line) {
    PendingTitle p = std::move(*pending_);
    pending_.reset();
    const TwoSegments& s = def_.segments;
    ReturnRow row = p.row;
    Inputs in;
    for (std::size_t i = 0; i < s.secondCuts.size(); ++i) apply(s.secondCuts[i], line, row, in, secondMemo_[i]);
    row.set(Col::DATA_CREDITO, Value());
    const std::string_view credit = cut(line, s.creditPosition, 8);
    if (credit != "00000000") row.set(Col::DATA_CREDITO, Value(dateDdMmYyyy(credit)));
    if (run_.caucionada == 1) {
      // A pledged-collection account is credited on the occurrence date, or the lot's.
      if (!row.get(Col::DATA_MOVIMENTO).isNull()) row.set(Col::DATA_CREDITO, row.get(Col::DATA_MOVIMENTO));
      else if (run_.headerCredit != "00000000") row.set(Col::DATA_CREDITO, Value(dateDdMmYyyy(run_.headerCredit)));
    }
    row.set(Col::LINHA, titles_);
    run_.lookups.completaRetorno(row, CompletionSwitches{}, p.title, p.account.named, p.account.credit);
    row.set(Col::EXECUTA_RET_INSTRUCAO, 1);
    if (contains(s.settlingAtSecond, p.occurrence)) row.set(Col::EXECUTA_MOV_BANCARIO, 1);
    post(row);
  }

  // The pending first record, taken away (its second never came).
  std::optional<PendingTitle> takePending() {
    std::optional<PendingTitle> p = std::move(pending_);
    pending_.reset();
    return p;
  }
  void forgetFailed() { failed_ = {}; }

 private:
  bool fill(std::string_view line, ReturnRow& row, double& title, AccountMatch& account, long counter = 0) {
    Inputs in;
    for (std::size_t i = 0; i < cuts_.size(); ++i) apply(cuts_[i], line, row, in, memo_[i]);
    if (def_.skipDetail && def_.skipDetail(row)) return false;
    if (counter) row.set(Col::LINHA, counter);
    const int occurrence = static_cast<int>(row.get(Col::CODIGO_OCORRENCIA).asInt());

    const double key = in[slot(In::titleKey)].asDouble();
    title = findTitle(row, in, key);
    row.set(Col::SEQUENCIAL_TITULO_RECEBER, title);
    account = findAccount(row, in, title);
    row.set(Col::SEQUENCIAL_CONTA_CORRENTE, account.credit);
    row.set(Col::SEQUENCIAL_CONTA_ORIGINAL, account.named);

    if (def_.copyMovementToOperation) row.set(Col::DATA_OPERACAO, row.get(Col::DATA_MOVIMENTO));
    if (def_.paidPlusCharges) {
      const double charges = row.get(Col::VALOR_DESPESA).asDouble();
      if (charges > 0) row.set(Col::VALOR_PAGO, roundCents(row.get(Col::VALOR_PAGO).asDouble() + charges));
    }
    if (!def_.segments.segmentPosition) creditDate(row, line, in, occurrence);
    row.set(Col::MOTIVO_REJEICAO, reason(line, occurrence));

    // cruzeirodosul hands completion the number of its seu número, not the key found.
    const double completionTitle =
        def_.completeWithSeuNumero ? toNumber(row.get(Col::SEU_NUMERO).asString()) : title;
    run_.lookups.completaRetorno(row, CompletionSwitches{}, completionTitle, account.named, account.credit);
    row.set(Col::EXECUTA_RET_INSTRUCAO, 1);
    if (settles(occurrence)) row.set(Col::EXECUTA_MOV_BANCARIO, 1);
    return true;
  }

  void post(const ReturnRow& row) {
    run_.screen.addRow(row);
    ++run_.report.rows;
    if (row.get(Col::SEQUENCIAL_TITULO_RECEBER).asDouble() > 0) ++run_.report.titlesFound;
    else ++run_.report.titlesNotFound;
    errorLog(row);
  }

 private:
  double findTitle(ReturnRow& row, const Inputs& in, double key) {
    auto& lk = run_.lookups;
    switch (def_.title) {
      case TitleSearch::none:
        return key;
      case TitleSearch::identifierThenNosso: {
        const double id = toNumber(row.get(Col::IDENTIFICADOR_TITULO_BANCO).asString());
        const double found = lk.buscaTituloIdentificador(id);
        if (found > 0) return found;
        return lk.buscaTitulo(row.get(Col::NOSSO_NUMERO).asString(), 0, 0, run_.titleBank);
      }
      case TitleSearch::nossoNumero:
        break;
    }
    double found = lk.buscaTitulo(textOf(row.get(Col::NOSSO_NUMERO)), run_.titleAccount, key, run_.titleBank);
    const Value& alt = in[slot(In::altNossoNumero)];
    if (found <= 0 && !alt.isNull()) {
      row.set(Col::NOSSO_NUMERO, alt);
      found = lk.buscaTitulo(alt.asString(), run_.titleAccount, key, run_.titleBank);
    }
    return found;
  }

  AccountMatch findAccount(const ReturnRow& row, const Inputs& in, double title) {
    if (def_.account == AccountSearch::none) return {};
    AccountQuery& q = accountQuery_;  // its text keeps its room from record to record
    q.identification.assign(textOf(in[slot(In::identification)]));
    q.accountKey = in[slot(In::accountKey)].asDouble();
    q.carteira = row.get(Col::CARTEIRA_BANCO).asDouble();
    q.title = title;
    q.accountNumber = in[slot(In::accountNumber)].isNull() ? toNumber(run_.headerAccount)
                                                             : in[slot(In::accountNumber)].asDouble();
    q.bank = run_.accountBank;
    return run_.lookups.buscaContaCorrente(q, run_.caucionada);
  }

  // The rejection reasons read from the record's codes: worked out again
  // only when the codes, the written occurrence or the occurrence differ
  // from the last record's.
  Value reason(std::string_view line, int occurrence) {
    std::string& key = reasonKey_;
    key.assign(reinterpret_cast<const char*>(&occurrence), sizeof occurrence);
    appendReasonInputs(def_.reasons, line, key);
    return reasonMemo_.valueOf(key, [&] { return Value(reasonText(def_.reasons, line, occurrence, run_.reasons)); });
  }

  // The characters of a text cell without a copy; any other kind as
  // asString() writes it.
  std::string_view textOf(const Value& v) {
    if (v.isText()) return v.textView();
    scratch_ = v.asString();
    return scratch_;
  }

  std::string movementText(std::string_view line) const {
    return movement_ ? std::string(cut(line, movement_->position, movement_->width)) : std::string();
  }

  void creditDate(ReturnRow& row, std::string_view line, const Inputs&, int occurrence) {
    const CreditRule& r = def_.credit;
    row.set(Col::DATA_CREDITO, Value());
    if (r.onlyFromOccurrence && (occurrence < r.onlyFromOccurrence || occurrence > r.onlyToOccurrence)) return;
    if (r.kind == CreditRule::Kind::ymd8) {
      row.set(Col::DATA_CREDITO, Value(dateYyyyMmDd(cut(line, r.position, r.width))));
      return;
    }
    std::string text = r.kind == CreditRule::Kind::movementDate ? movementText(line)
                                                                 : std::string(cut(line, r.position, r.width));
    if (r.caucionadaTakesMovement && run_.caucionada == 1) text = movementText(line);
    if (r.zerosTakeMovement && text == "000000") text = movementText(line);
    if (text.empty() && r.headerWhenEmpty && !run_.headerCredit.empty()) text = run_.headerCredit;
    if (text != "000000") row.set(Col::DATA_CREDITO, creditMemo_.valueOf(text, [&] { return Value(dateDdMmYy(text)); }));
  }

  bool settles(int occurrence) {
    if (def_.settlingOnlyForBank && def_.settlingOnlyForBank != run_.titleBank) return false;
    if (def_.settlingByInstructionBank)
      return run_.lookups.instrucaoLiquidaTitulo(occurrence, def_.settlingByInstructionBank) > 0;
    return contains(def_.settling, occurrence);
  }

  void errorLog(const ReturnRow& row) {
    if (def_.errorLog == ErrorLog::none) return;
    const std::string occurrence = row.get(Col::CODIGO_OCORRENCIA).display();
    const std::string reason = row.get(Col::MOTIVO_REJEICAO).asString();
    const bool hit = def_.errorLog == ErrorLog::exact ? reason == kNotRegistered : startsWith(reason, kNotRegistered);
    if (occurrence != "16" || !hit) return;
    appendError(run_, row.get(Col::LINHA), kRejectedInstruction);
  }

 public:
  static void appendError(ReaderRun& run, const Value& line, std::string_view message) {
    ReturnScreen& s = run.screen;
    if (!s.has(ScreenDataset::erros)) return;
    const std::optional<double> id = run.lookups.nextErrorId();
    try {
      s.append(ScreenDataset::erros);
    } catch (...) {
      return;  // the host keeps no error dataset
    }
    try {
      s.set(ScreenDataset::erros, "ID_LOG_RETORNO_ERRO", Value(id));
      s.set(ScreenDataset::erros, "ID_LOG_RETORNO", Value(s.logId()));
      s.set(ScreenDataset::erros, "LINHA", line);
      s.set(ScreenDataset::erros, "MENSAGEM", Value(message));
      s.post(ScreenDataset::erros);
    } catch (...) {
      s.cancel(ScreenDataset::erros);
      throw;
    }
  }

 private:
  ReaderRun& run_;
  const ReaderDef& def_;
  const Cut* movement_;
  const std::vector<Cut> cuts_;
  std::vector<FieldMemo> memo_, secondMemo_;  // one for each of cuts_ and of the second record's cuts
  FieldMemo creditMemo_, reasonMemo_;
  ReturnRow row_;
  std::string reasonKey_, scratch_;
  AccountQuery accountQuery_;
  long titles_ = 0;                              // first records read (LINHA of two-record titles)
  std::optional<PendingTitle> pending_;
  std::pair<std::string, std::string> failed_;  // lot and number of a first record that failed
};

std::string describeTypes(const std::string_view types) {
  std::string out;
  for (std::size_t i = 0; i < types.size(); ++i) {
    if (i) out += i + 1 == types.size() ? " e " : ", ";
    out += '"';
    out += types[i];
    out += '"';
  }
  return out;
}

// A record type as the summary shows it: the character in quotes, or its
// code when it is a control character.
std::string typeText(char type) {
  const auto c = static_cast<unsigned char>(type);
  if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) {
    static const char digits[] = "0123456789ABCDEF";
    return std::string("0x") + digits[c >> 4] + digits[c & 0xF];
  }
  return "\"" + fromCp1252(std::string_view(&type, 1)) + "\"";
}

std::string lineList(const std::vector<long>& lines) {
  std::string out;
  const std::size_t shown = std::min<std::size_t>(lines.size(), 10);
  for (std::size_t i = 0; i < shown; ++i) out += (i ? ", " : "") + std::to_string(lines[i]);
  if (lines.size() > shown) out += ", ...";
  return out;
}

}  // namespace

std::string fromCp1252(std::string_view s) {
  static const char16_t high[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                    0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
  // Most fields are plain ASCII and are taken as they are.
  if (std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return std::string(s);
  std::string out;
  out.reserve(s.size());
  for (unsigned char c : s) {
    if (c < 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    const unsigned cp = c < 0xA0 ? high[c - 0x80] : c;
    if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

int requiredLength(const ReaderDef& def) {
  int end = 0;
  for (const auto& c : def.cuts)
    if (c.width > 0) end = std::max(end, c.position + c.width - 1);
  end = std::max(end, def.credit.position + def.credit.width - 1);
  end = std::max(end, def.reasons.position + def.reasons.width - 1);
  for (const auto& c : def.segments.secondCuts)
    if (c.width > 0) end = std::max(end, c.position + c.width - 1);
  if (def.segments.creditPosition) end = std::max(end, def.segments.creditPosition + 7);
  // Every CNAB 400 record is 400 characters; a field the layout places
  // beyond that is read as far as the record goes.
  return std::min(end, def.recordLength ? def.recordLength : 400);
}

int recordLength(int layout) { return layout == 2 ? 444 : 400; }

bool ImportReport::damaged() const {
  return !irregular.empty() || !mismatches.empty() ||
         std::any_of(dropped.begin(), dropped.end(), [](const DroppedRecord& d) { return d.damaged; });
}

std::vector<std::string> ImportReport::summary() const {
  std::vector<std::string> out;
  out.push_back("Leitor: " + reader);
  if (!encoding.empty()) out.push_back("Codificação: " + encoding);
  out.push_back("Linhas do arquivo: " + std::to_string(lines));
  if (!refused || headerLine || trailerLine)
    out.push_back(std::string("Header: ") + (headerLine ? "linha " + std::to_string(headerLine) : "nenhum") +
                  "; trailer: " + (trailerLine ? "linha " + std::to_string(trailerLine) : "nenhum"));
  out.push_back("Registros de detalhe lidos: " + std::to_string(records));
  out.push_back("Linhas de retorno incluídas: " + std::to_string(rows));
  out.push_back("Títulos encontrados: " + std::to_string(titlesFound) +
                "; não encontrados: " + std::to_string(titlesNotFound));
  if (skippedByRule) out.push_back("Registros ignorados pelo leiaute: " + std::to_string(skippedByRule));
  for (const auto& [type, at] : otherTypes)
    out.push_back("Linhas do tipo " + typeText(type) + ", que o leitor não lê: " + std::to_string(at.size()) +
                  " (linhas " + lineList(at) + ")");
  if (!blankLines.empty())
    out.push_back("Linhas vazias: " + std::to_string(blankLines.size()) + " (linhas " + lineList(blankLines) + ")");
  out.push_back("Registros descartados: " + std::to_string(dropped.size()));
  for (const auto& d : dropped) out.push_back("  linha " + std::to_string(d.line) + ": " + d.reason);
  if (!irregular.empty()) {
    out.push_back("Linhas fora do leiaute: " + std::to_string(irregular.size()));
    for (const auto& i : irregular) out.push_back("  linha " + std::to_string(i.line) + ": " + i.what);
  }
  for (const auto& m : mismatches) out.push_back(m);
  for (const auto& n : notices) out.push_back(n);
  return out;
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool allBlank(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\x1a'; });
}

// Walks the lines of the file for the frame: sorts each line into header,
// detail, trailer, other types, blank or irregular, and hands the detail
// records to the reader. Every line ends in exactly one of those places.
class LineSorter {
 public:
  LineSorter(ReaderRun& run, Reader& reader, int layout)
      : run_(run), rep_(run.report), reader_(reader),
        length_(static_cast<std::size_t>(run.def.recordLength ? run.def.recordLength : recordLength(layout))),
        needed_(static_cast<std::size_t>(requiredLength(run.def))),
        // Where the trailer counts the file's records: CNAB 240 at 24–29
        // (every record, headers and trailers too), CNAB 400 at 395–400.
        countAt_(length_ == 240 ? 24 : layout != 2 ? 395 : 0) {}

  void line(const FileLine& fl) {
    if (fl.length == 0 || (fl.length == 1 && fl.text == "\x1a")) {  // nothing, or the old end-of-file mark
      rep_.blankLines.push_back(fl.number);
      return;
    }
    std::string_view text = fl.text;
    std::size_t length = fl.length;
    // Blanks after the record (some transfer programs pad lines) hold nothing.
    if (length > length_ && length <= text.size() && allBlank(text.substr(length_))) {
      text = text.substr(0, length_);
      length = length_;
    }
    if (length > length_) {
      const std::size_t pieces = length / length_;
      bool merged = length % length_ == 0 && length == text.size();
      for (std::size_t p = 0; merged && p < pieces; ++p) merged = isDigit(typeOf(text.substr(p * length_)));
      if (merged) {
        irregular(fl.number, std::to_string(pieces) + " registros de " + std::to_string(length_) +
                                 " caracteres na mesma linha (falta a quebra de linha entre eles): lidos um a um");
        for (std::size_t p = 0; p < pieces; ++p) record(text.substr(p * length_, length_), fl.number);
        return;
      }
      ++recordsSeen_;
      resolvePendingTrailer();
      const std::string what = "linha de " + std::to_string(length) + " caracteres, mais que os " +
                               std::to_string(length_) + " de um registro: não foi lida";
      if (isDetail(typeOf(text))) {
        ++rep_.records;
        rep_.dropped.push_back({fl.number, "registro de detalhe: " + what, true});
      } else {
        irregular(fl.number, what);
      }
      return;
    }
    record(text, fl.number);
  }

  void end() {
    abandonPending();
    if (pendingTrailer_) {
      rep_.trailerLine = pendingTrailer_;
      checkTrailerCount();
    }
    const bool anyRecord = recordsSeen_ > 0;
    if (!anyRecord) rep_.mismatches.push_back("O arquivo não tem nenhum registro: está vazio.");
    if (anyRecord && !rep_.headerLine)
      rep_.mismatches.push_back("O arquivo não começa por um header (registro do tipo \"0\").");
    if (anyRecord && !rep_.trailerLine)
      rep_.mismatches.push_back("O arquivo não termina num trailer (registro do tipo \"9\"): pode estar incompleto.");
  }

 private:
  bool isDetail(char type) const { return run_.def.detailTypes.find(type) != std::string_view::npos; }
  bool isLot(char type) const { return run_.def.lotTypes.find(type) != std::string_view::npos; }
  char typeOf(std::string_view rec) const {
    const auto at = static_cast<std::size_t>(run_.def.typePosition);
    return rec.size() >= at ? rec[at - 1] : ' ';
  }

  void irregular(long line, std::string what) { rep_.irregular.push_back({line, std::move(what)}); }

  // A '9' followed by more records was no trailer.
  void resolvePendingTrailer() {
    if (!pendingTrailer_) return;
    irregular(pendingTrailer_, "registro de trailer (tipo \"9\") no meio do arquivo: não foi lido");
    pendingTrailer_ = 0;
  }

  void record(std::string_view rec, long lineNo) {
    ++recordsSeen_;
    resolvePendingTrailer();
    for (const auto& h : run_.def.headers)
      if (!h.firstPass) keep(h, rec);
    const char type = typeOf(rec);
    const bool first = recordsSeen_ == 1;
    // A lot or the file ends: a title still waiting for its second record has lost it.
    if (!isDetail(type) && run_.def.segments.segmentPosition) abandonPending();
    const std::string sizeNote = rec.size() < length_ ? "registro com " + std::to_string(rec.size()) +
                                                            " caracteres; o leiaute tem " + std::to_string(length_)
                                                      : std::string();
    if (type == '0') {
      if (!first) return irregular(lineNo, "registro de header (tipo \"0\") no meio do arquivo: não foi lido");
      rep_.headerLine = lineNo;
      if (!sizeNote.empty()) irregular(lineNo, "header: " + sizeNote);
      return;
    }
    if (isLot(type)) {
      if (!sizeNote.empty()) irregular(lineNo, "registro de lote: " + sizeNote);
      return;
    }
    if (type == '9') {
      pendingTrailer_ = lineNo;
      trailer_ = std::string(rec);
      if (!sizeNote.empty()) irregular(lineNo, "trailer: " + sizeNote);
      return;
    }
    if (!isDetail(type)) {
      if (!isDigit(type))
        return irregular(lineNo, "tipo de registro " + typeText(type) + " desconhecido: a linha não foi lida");
      if (!sizeNote.empty()) irregular(lineNo, "registro do tipo " + typeText(type) + ": " + sizeNote);
      rep_.otherTypes[type].push_back(lineNo);
      return;
    }
    ++rep_.records;
    if (rec.size() < needed_) {
      rep_.dropped.push_back({lineNo, "registro de detalhe com " + std::to_string(rec.size()) +
                                          " caracteres, curto demais: o leitor lê até a posição " +
                                          std::to_string(needed_),
                              true});
      return;
    }
    if (!sizeNote.empty()) irregular(lineNo, "detalhe: " + sizeNote + " (lido: os campos do leitor estão na linha)");
    if (run_.def.segments.segmentPosition) return segment(rec, lineNo);
    guarded(lineNo, {}, [&] {
      if (!reader_.detail(rec)) ++rep_.skippedByRule;
    });
  }

  // Runs one record's work so that its failure drops only that record, and
  // says so in the report (with `context` before the error).
  template <class Work>
  bool guarded(long lineNo, const std::string& context, Work work) {
    bool succeeded = false;
    std::string reason;
    run_.lookups.beginRecord();
    try {
      work();
      succeeded = true;
    } catch (const RecordAbort& e) {
      reason = e.reason;
    } catch (const Abort&) {
      reason = "importação do registro interrompida";
    } catch (const std::exception& e) {
      reason = e.what();
    }
    run_.lookups.endRecord(succeeded);
    if (!succeeded) rep_.dropped.push_back({lineNo, context + reason});
    return succeeded;
  }

  static std::string titleText(const PendingTitle& p) {
    return "nosso número \"" + p.row.get(Col::NOSSO_NUMERO).asString() + "\", seu número \"" +
           p.row.get(Col::SEU_NUMERO).asString() + "\"";
  }

  // A title of two records (CNAB 240: T then U) is posted when its second
  // record has been read; a first record without its second, or a second
  // record that is not of the pending title, is reported and never merged.
  void segment(std::string_view rec, long lineNo) {
    const TwoSegments& s = run_.def.segments;
    const std::string_view seg = cut(rec, s.segmentPosition, 1);
    const char code = seg.empty() ? ' ' : seg.front();
    if (code == s.first) {
      abandonPending();
      guarded(lineNo, {}, [&] { reader_.first(rec, lineNo); });
      return;
    }
    if (code != s.second) {
      ++rep_.skippedByRule;  // other segments hold nothing the row takes
      return;
    }
    const std::string here = "segmento " + std::string(1, s.second) + " (registro " +
                             std::string(cut(rec, s.sequencePosition, s.sequenceWidth)) + " do lote " +
                             std::string(cut(rec, s.lotPosition, s.lotWidth)) + ")";
    switch (reader_.ownerOf(rec)) {
      case Reader::Owner::failedFirst:
        reader_.forgetFailed();  // its title is reported at the line of its first record
        ++rep_.skippedByRule;
        return;
      case Reader::Owner::none:
        rep_.dropped.push_back({lineNo, here + " sem o segmento " + std::string(1, s.first) +
                                            " do seu título antes dele: não foi importado", true});
        return;
      case Reader::Owner::other: {
        const PendingTitle& p = *reader_.pending();
        rep_.dropped.push_back({lineNo, here + " não é do título do segmento " + std::string(1, s.first) +
                                            " da linha " + std::to_string(p.line) + " (registro " + p.sequence +
                                            "): não foi juntado a ele nem importado", true});
        return;
      }
      case Reader::Owner::pending:
        break;
    }
    const PendingTitle& p = *reader_.pending();
    const std::string context = here + " do título do segmento " + std::string(1, s.first) + " da linha " +
                                std::to_string(p.line) + " (" + titleText(p) + "), que não foi importado: ";
    guarded(lineNo, context, [&] { reader_.second(rec); });
  }

  void abandonPending() {
    const std::optional<PendingTitle> p = reader_.takePending();
    reader_.forgetFailed();
    if (!p) return;
    const TwoSegments& s = run_.def.segments;
    rep_.dropped.push_back({p->line, "segmento " + std::string(1, s.first) + " (registro " + p->sequence +
                                         " do lote " + p->lot + ", " + titleText(*p) + ") sem o seu segmento " +
                                         std::string(1, s.second) + ": o título não foi importado",
                            true});
  }

  // Every record of a CNAB 400 file ends with its sequence number, so the
  // trailer's is the number of records the bank wrote.
  void checkTrailerCount() {
    if (!countAt_ || trailer_.size() < countAt_ + 5) return;
    const std::string_view field = std::string_view(trailer_).substr(countAt_ - 1, 6);
    if (!std::all_of(field.begin(), field.end(), isDigit)) return;
    const long written = std::stol(std::string(field));
    if (written == 0 || written == recordsSeen_) return;
    rep_.mismatches.push_back("O trailer (linha " + std::to_string(rep_.trailerLine) + ") conta " +
                              std::to_string(written) + " registros no arquivo; foram encontrados " +
                              std::to_string(recordsSeen_) + ": " +
                              (written > recordsSeen_ ? "faltam registros" : "sobram registros") + ".");
  }

  void keep(const HeaderValue& h, std::string_view line) {
    if (cut(line, h.typePosition, static_cast<int>(h.type.size())) != h.type) return;
    const std::string v(cut(line, h.position, h.width));
    if (h.use == HeaderValue::Use::creditFallback) run_.headerCredit = v;
    else if (h.use == HeaderValue::Use::accountNumber) run_.headerAccount = v;
  }

 public:
  // The values some layouts take from every header or trailer before the details.
  static void keepFirstPass(ReaderRun& run, std::string_view line) {
    for (const auto& h : run.def.headers) {
      if (!h.firstPass || cut(line, h.typePosition, static_cast<int>(h.type.size())) != h.type) continue;
      const std::string v(cut(line, h.position, h.width));
      if (h.use == HeaderValue::Use::creditFallback) run.headerCredit = v;
      else if (h.use == HeaderValue::Use::accountNumber) run.headerAccount = v;
    }
  }

 private:
  ReaderRun& run_;
  ImportReport& rep_;
  Reader& reader_;
  const std::size_t length_, needed_, countAt_;
  long recordsSeen_ = 0;
  long pendingTrailer_ = 0;
  std::string trailer_;
};

void warnOfLosses(ReaderRun& run) {
  ImportReport& report = run.report;
  std::string text;
  if (!report.irregular.empty() || !report.mismatches.empty()) {
    text = "O arquivo de retorno não está como o leiaute diz:";
    const std::size_t shown = std::min<std::size_t>(report.irregular.size(), 20);
    for (std::size_t i = 0; i < shown; ++i)
      text += "\rLinha " + std::to_string(report.irregular[i].line) + ": " + report.irregular[i].what;
    if (report.irregular.size() > shown) text += "\r...";
    for (const auto& m : report.mismatches) text += "\r" + m;
  }
  // Dropped records leave a trace: error rows, and one warning.
  if (!report.dropped.empty()) {
    for (const auto& d : report.dropped) {
      try {
        Reader::appendError(run, Value(static_cast<long long>(d.line)),
                            "Registro não importado (linha " + std::to_string(d.line) + "): " + d.reason);
      } catch (const std::exception&) {
        // The warning below still names it.
      }
    }
    if (!text.empty()) text += "\r";
    text += std::to_string(report.dropped.size()) + " registro(s) do arquivo não foram importados:";
    const std::size_t shown = std::min<std::size_t>(report.dropped.size(), 20);
    for (std::size_t i = 0; i < shown; ++i)
      text += "\rLinha " + std::to_string(report.dropped[i].line) + ": " + report.dropped[i].reason;
    if (report.dropped.size() > shown) text += "\r...";
  }
  if (!text.empty()) run.ui.message(MessageKind::alerta, text);
}

ImportReport runFrame(const ReaderDef& def, ReturnScreen& screen, ReturnLookups& lookups, ReturnFile* given,
                      const ReasonLookup& reasons, Ui& ui) {
  // An export whose index 0 is its own CNAB 240 path runs that member.
  if (def.layoutZero && screen.layout() == 0) return runFrame(*def.layoutZero, screen, lookups, given, reasons, ui);
  ReaderRun run{def, screen, lookups, reasons, ui, 0, 0, 0, {}, {}, 0, 0, {}};
  ImportReport& report = run.report;
  report.reader = std::string(def.exportName);
  const int batchBank = static_cast<int>(screen.batch().bank);
  auto bank = [&](int b) {
    if (b == kScreenBank) return static_cast<int>(screen.bankCode());
    return b == kBatchBank ? batchBank : b;
  };
  run.nameBank = bank(def.nameBank);
  run.titleBank = bank(def.titleBank);
  run.accountBank = bank(def.accountBank);

  // 1. The file name.
  const std::string path = screen.filePath();
  if (!lookups.validaArquivoRetorno(path, run.nameBank)) {
    const std::string whose = def.nameMessageBankCode ? "o Banco " + std::to_string(run.nameBank) + "."
                                                      : std::string(def.nameMessageEnd);
    const std::string text = "Nome do arquivo fora do padrão para " + whose +
                             "\rVerifique os prefixos e extensões de retorno, cadastrados no Banco" +
                             (def.nameMessageAccount ? " ou na Conta." : ".");
    ui.message(MessageKind::alerta, text);
    report.refused = true;
    report.notices.push_back("Nome do arquivo recusado: " + text);
    return report;
  }

  // 2-4. The lines (counted in a first pass, which also tells the encoding) and the progress bar.
  std::optional<ReturnFile> owned;
  ReturnFile* file = given;
  if (!file) file = &owned.emplace(ReturnFile::open(path));
  file->scan();
  report.lines = file->lineCount();
  report.encoding = std::string(encodingName(file->encoding()));
  screen.progress(0, report.lines);

  // 5. The layout.
  const int layout = screen.layout();
  if (!contains(def.layouts, layout)) {
    report.refused = true;
    if (layout == 0 && !def.layoutMessageEnd.empty()) {
      const std::string text = "Layout \"CNAB240\" não disponível para " + std::string(def.layoutMessageEnd);
      ui.message(MessageKind::alerta, text);
      report.notices.push_back(text);
    } else {
      report.notices.push_back("O leiaute " + std::to_string(layout) + " não é lido por este leitor; nada foi lido.");
    }
    return report;
  }

  // Values some layouts take from a header or trailer before any detail.
  FileLine fl;
  if (std::any_of(def.headers.begin(), def.headers.end(), [](const HeaderValue& h) { return h.firstPass; })) {
    file->rewind();
    while (file->next(fl)) LineSorter::keepFirstPass(run, fl.text);
  }
  if (def.beforeDetails && !def.beforeDetails(run)) {
    report.refused = true;
    return report;
  }

  // 6. The records.
  Reader reader(run, layout);
  LineSorter sorter(run, reader, layout);
  std::size_t unmapped = 0;
  std::vector<long> unmappedLines;
  file->rewind();
  while (file->next(fl)) {
    screen.progress(fl.number, report.lines);
    if (fl.unmapped) {
      unmapped += fl.unmapped;
      unmappedLines.push_back(fl.number);
    }
    sorter.line(fl);
  }
  sorter.end();
  report.contentHash = file->contentHash();
  report.bytes = file->bytes();
  if (unmapped)
    report.notices.push_back(std::to_string(unmapped) +
                             " caractere(s) sem equivalente em Windows-1252 foram lidos como \"?\" (linhas " +
                             lineList(unmappedLines) + ").");

  // A file of another variant: say which type the reader reads and what it found.
  if (report.records == 0 && !report.otherTypes.empty()) {
    for (const auto& [type, lines] : report.otherTypes) {
      const std::string text = "O leitor " + std::string(def.suffix) + " lê registros de detalhe do tipo " +
                               describeTypes(def.detailTypes) + "; o arquivo não tem nenhum, mas tem " +
                               std::to_string(lines.size()) + " linha(s) de detalhe do tipo \"" + type +
                               "\" (linhas " + lineList(lines) + "), que não foram lidas.";
      report.notices.push_back(text);
      ui.message(MessageKind::alerta, text);
    }
  } else if (report.records == 0) {
    report.notices.push_back("O arquivo não tem registros de detalhe do tipo " + describeTypes(def.detailTypes) + ".");
  }

  warnOfLosses(run);
  return report;
}

}  // namespace

ImportReport importReturn(const ReaderDef& def, ReturnScreen& screen, ReturnLookups& lookups,
                          const ReasonLookup& reasons, Ui& ui) {
  return runFrame(def, screen, lookups, nullptr, reasons, ui);
}

ImportReport importReturn(const ReaderDef& def, ReturnScreen& screen, ReturnLookups& lookups, ReturnFile& file,
                          const ReasonLookup& reasons, Ui& ui) {
  return runFrame(def, screen, lookups, &file, reasons, ui);
}

}  // namespace cobranca::readers
