#include "readers/reader_engine.hpp"

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>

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

std::vector<std::string> readLines(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) throw std::runtime_error("Não foi possível abrir o arquivo de retorno \"" + path + "\".");
  std::ostringstream all;
  all << f.rdbuf();
  if (f.bad()) throw std::runtime_error("Não foi possível ler o arquivo de retorno \"" + path + "\".");
  const std::string text = all.str();
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

bool startsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// The movement date field of the member (the occurrence date as text).
const Cut* movementCut(const ReaderDef& def) {
  for (const auto& c : def.cuts)
    if (c.input == In::none && c.column == Col::DATA_MOVIMENTO) return &c;
  return nullptr;
}

void apply(const Cut& c, std::string_view line, ReturnRow& row, Inputs& in) {
  const std::string_view raw = cut(line, c.position, c.width);
  Value v;
  switch (c.conv) {
    case Conv::text:
      v = Value(fromCp1252(raw));
      break;
    case Conv::number:
      v = Value(toNumber(raw));
      break;
    case Conv::amount:
      v = Value(toAmount(raw));
      break;
    case Conv::amountAdd: {
      const Value& before = c.input == In::none ? row.get(c.column) : in[slot(c.input)];
      v = Value(roundCents(before.asDouble() + toAmount(raw)));
      break;
    }
    case Conv::date6:
      v = Value(dateDdMmYy(raw));
      break;
    case Conv::date8:
      v = Value(dateDdMmYyyy(raw));
      break;
    case Conv::dateYmd8:
      v = Value(dateYyyyMmDd(raw));
      break;
    case Conv::literal:
      v = Value(c.literal);
      break;
    case Conv::clear:
      break;
    case Conv::empty:
      v = Value("");
      break;
    case Conv::zero:
      v = Value(0.0);
      break;
  }
  if (c.input == In::none) row.set(c.column, std::move(v));
  else in[slot(c.input)] = std::move(v);
}

class Reader {
 public:
  explicit Reader(ReaderRun& run) : run_(run), def_(run.def), movement_(movementCut(run.def)) {}

  // One detail record; false when the layout says to skip it.
  bool detail(std::string_view line) {
    ReturnRow row;
    Inputs in;
    for (const auto& c : def_.cuts) apply(c, line, row, in);
    if (def_.skipDetail && def_.skipDetail(row)) return false;
    const int occurrence = static_cast<int>(row.get(Col::CODIGO_OCORRENCIA).asInt());

    const double key = in[slot(In::titleKey)].asDouble();
    const double title = findTitle(row, in, key);
    row.set(Col::SEQUENCIAL_TITULO_RECEBER, title);
    const AccountMatch account = findAccount(row, in, title);
    row.set(Col::SEQUENCIAL_CONTA_CORRENTE, account.credit);
    row.set(Col::SEQUENCIAL_CONTA_ORIGINAL, account.named);

    if (def_.copyMovementToOperation) row.set(Col::DATA_OPERACAO, row.get(Col::DATA_MOVIMENTO));
    if (def_.paidPlusCharges) {
      const double charges = row.get(Col::VALOR_DESPESA).asDouble();
      if (charges > 0) row.set(Col::VALOR_PAGO, roundCents(row.get(Col::VALOR_PAGO).asDouble() + charges));
    }
    creditDate(row, line, in, occurrence);
    row.set(Col::MOTIVO_REJEICAO, reasonText(def_.reasons, line, occurrence, run_.reasons));

    // cruzeirodosul hands completion the number of its seu número, not the key found.
    const double completionTitle =
        def_.completeWithSeuNumero ? toNumber(row.get(Col::SEU_NUMERO).asString()) : title;
    run_.lookups.completaRetorno(row, CompletionSwitches{}, completionTitle, account.named, account.credit);
    row.set(Col::EXECUTA_RET_INSTRUCAO, 1);
    if (settles(occurrence)) row.set(Col::EXECUTA_MOV_BANCARIO, 1);
    run_.screen.addRow(row);

    ++run_.report.rows;
    if (row.get(Col::SEQUENCIAL_TITULO_RECEBER).asDouble() > 0) ++run_.report.titlesFound;
    else ++run_.report.titlesNotFound;
    errorLog(row);
    return true;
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
    double found = lk.buscaTitulo(row.get(Col::NOSSO_NUMERO).asString(), run_.titleAccount, key, run_.titleBank);
    const Value& alt = in[slot(In::altNossoNumero)];
    if (found <= 0 && !alt.isNull()) {
      row.set(Col::NOSSO_NUMERO, alt);
      found = lk.buscaTitulo(alt.asString(), run_.titleAccount, key, run_.titleBank);
    }
    return found;
  }

  AccountMatch findAccount(const ReturnRow& row, const Inputs& in, double title) {
    if (def_.account == AccountSearch::none) return {};
    AccountQuery q;
    q.identification = in[slot(In::identification)].asString();
    q.accountKey = in[slot(In::accountKey)].asDouble();
    q.carteira = row.get(Col::CARTEIRA_BANCO).asDouble();
    q.title = title;
    q.accountNumber = in[slot(In::accountNumber)].isNull() ? toNumber(run_.headerAccount)
                                                             : in[slot(In::accountNumber)].asDouble();
    q.bank = run_.accountBank;
    return run_.lookups.buscaContaCorrente(q, run_.caucionada);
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
    if (text != "000000") row.set(Col::DATA_CREDITO, Value(dateDdMmYy(text)));
  }

  bool settles(int occurrence) {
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
  // Every CNAB 400 record is 400 characters; a field the layout places
  // beyond that is read as far as the record goes.
  return std::min(end, 400);
}

std::vector<std::string> ImportReport::summary() const {
  std::vector<std::string> out;
  out.push_back("Leitor: " + reader);
  out.push_back("Linhas do arquivo: " + std::to_string(lines));
  out.push_back("Registros de detalhe lidos: " + std::to_string(records));
  out.push_back("Linhas de retorno incluídas: " + std::to_string(rows));
  out.push_back("Títulos encontrados: " + std::to_string(titlesFound) +
                "; não encontrados: " + std::to_string(titlesNotFound));
  if (skippedByRule) out.push_back("Registros ignorados pelo leiaute: " + std::to_string(skippedByRule));
  out.push_back("Registros descartados: " + std::to_string(dropped.size()));
  for (const auto& d : dropped) out.push_back("  linha " + std::to_string(d.line) + ": " + d.reason);
  for (const auto& n : notices) out.push_back(n);
  return out;
}

ImportReport importReturn(const ReaderDef& def, ReturnScreen& screen, ReturnLookups& lookups,
                          const ReasonLookup& reasons, Ui& ui) {
  ReaderRun run{def, screen, lookups, reasons, ui, {}, 0, 0, 0, {}, {}, 0, 0, {}};
  ImportReport& report = run.report;
  report.reader = std::string(def.exportName);
  const int batchBank = static_cast<int>(screen.batch().bank);
  auto bank = [&](int b) { return b == kBatchBank ? batchBank : b; };
  run.nameBank = bank(def.nameBank);
  run.titleBank = bank(def.titleBank);
  run.accountBank = bank(def.accountBank);

  // 1. The file name.
  const std::string path = screen.filePath();
  if (!lookups.validaArquivoRetorno(path, run.nameBank)) {
    const std::string text = "Nome do arquivo fora do padrão para " + std::string(def.nameMessageEnd) +
                             "\rVerifique os prefixos e extensões de retorno, cadastrados no Banco" +
                             (def.nameMessageAccount ? " ou na Conta." : ".");
    ui.message(MessageKind::alerta, text);
    report.refused = true;
    report.notices.push_back("Nome do arquivo recusado: " + text);
    return report;
  }

  // 2-4. The lines and the progress bar.
  run.lines = readLines(path);
  report.lines = static_cast<long>(run.lines.size());
  screen.progress(0, report.lines);

  // 5. The layout.
  const int layout = screen.layout();
  if (!contains(def.layouts, layout)) {
    report.refused = true;
    if (layout == 0 && !def.cnab240Pending.empty()) {
      const std::string text = "Layout \"CNAB240\" do " + std::string(def.cnab240Pending) +
                               " ainda não disponível nesta versão: o arquivo não foi lido.";
      ui.message(MessageKind::alerta, text);
      report.notices.push_back(text);
    } else if (layout == 0 && !def.layoutMessageEnd.empty()) {
      const std::string text = "Layout \"CNAB240\" não disponível para " + std::string(def.layoutMessageEnd);
      ui.message(MessageKind::alerta, text);
      report.notices.push_back(text);
    } else {
      report.notices.push_back("O leiaute " + std::to_string(layout) + " não é lido por este leitor; nada foi lido.");
    }
    return report;
  }

  // Values some layouts take from a header or trailer before any detail.
  auto keep = [&](const HeaderValue& h, std::string_view line) {
    if (trimBlanks(line.substr(0, h.type.size())) != h.type) return;
    const std::string v(cut(line, h.position, h.width));
    if (h.use == HeaderValue::Use::creditFallback) run.headerCredit = v;
    else if (h.use == HeaderValue::Use::accountNumber) run.headerAccount = v;
  };
  for (const auto& h : def.headers)
    if (h.firstPass)
      for (const auto& line : run.lines) keep(h, line);
  if (def.beforeDetails && !def.beforeDetails(run)) {
    report.refused = true;
    return report;
  }

  // 6. The records.
  Reader reader(run);
  const int needed = requiredLength(def);
  for (std::size_t i = 0; i < run.lines.size(); ++i) {
    const std::string& line = run.lines[i];
    const long lineNo = static_cast<long>(i + 1);
    screen.progress(lineNo, report.lines);
    for (const auto& h : def.headers)
      if (!h.firstPass) keep(h, line);
    const char type = line.empty() ? ' ' : line.front();
    if (def.detailTypes.find(type) == std::string_view::npos) {
      if (type != '0' && type != '9' && type != ' ' && type != '\x1a') report.otherTypes[type].push_back(lineNo);
      continue;
    }
    ++report.records;
    if (static_cast<int>(line.size()) < needed) {
      report.dropped.push_back({lineNo, "registro de detalhe com " + std::to_string(line.size()) +
                                            " caracteres, curto demais: o leitor lê até a posição " +
                                            std::to_string(needed)});
      continue;
    }
    try {
      if (!reader.detail(line)) ++report.skippedByRule;
    } catch (const RecordAbort& e) {
      report.dropped.push_back({lineNo, e.reason});
    } catch (const Abort&) {
      report.dropped.push_back({lineNo, "importação do registro interrompida"});
    } catch (const std::exception& e) {
      report.dropped.push_back({lineNo, e.what()});
    }
  }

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
    std::string text = std::to_string(report.dropped.size()) + " registro(s) do arquivo não foram importados:";
    const std::size_t shown = std::min<std::size_t>(report.dropped.size(), 20);
    for (std::size_t i = 0; i < shown; ++i)
      text += "\rLinha " + std::to_string(report.dropped[i].line) + ": " + report.dropped[i].reason;
    if (report.dropped.size() > shown) text += "\r...";
    ui.message(MessageKind::alerta, text);
  }
  return report;
}

}  // namespace cobranca::readers
