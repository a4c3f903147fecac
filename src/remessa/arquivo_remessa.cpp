/*
 * Drives the list screen of remittance batches for one company and account. Leaving the account
 * field runs sairConta, which resolves the typed number to a key, fills the labels through
 * lerConta and, via localizar and listar, opens Main and drops today's abandoned empty batches.
 * For a new batch, novoRegra hands PlugBoleto accounts to the wizard; otherwise onNewRecord
 * proposes a number and beforePost settles it under the account's lock. V_PesquisarConta and
 * FContaDuplicada steer the lookup, and proposta carries the number from onNewRecord to
 * beforePost. Abort is thrown to stop the action under way.
 */
#include "remessa/arquivo_remessa.hpp"

#include <algorithm>
#include <charconv>

#include "forms/search_dialog.hpp"
#include "forms/typed_fields.hpp"
#include "forms/ui.hpp"
#include "remessa/arquivo_remessa_detalhe.hpp"
#include "remessa/identificador.hpp"
#include "remessa/mensagem.hpp"
#include "remessa/numeracao.hpp"
#include "session/text.hpp"

namespace cobranca::remessa {

namespace {

constexpr const char* kContaQry =
    "/*PRG# 7571*/ SELECT C.SEQUENCIAL_CONTA_CORRENTE, C.NUMERO_CONTA, C.NOME_CONTA_CORRENTE, C.TIPO_REMESSA, "
    "C.NUMERACAO_REMESSA_ANUAL, C.LAYOUT_REMESSA, A.CODIGO_AGENCIA, A.NOME_AGENCIA, B.CODIGO_BANCO, B.NOME NOME_BANCO "
    "FROM orvex_fin.conta_corrente C "
    "JOIN orvex_fin.agencia A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA "
    "JOIN orvex_fin.banco B ON B.CODIGO_BANCO = A.CODIGO_BANCO "
    "WHERE C.SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL AND C.ATIVA = 'S'";

// Active accounts of the selected company, or of the companies listed
// under the working company.
constexpr const char* kPesquisaContaQry =
    "SELECT A.CODIGO_BANCO \"Banco\", C.NUMERO_CONTA \"Número Conta\", C.NOME_CONTA_CORRENTE \"Nome\", "
    "C.SEQUENCIAL_CONTA_CORRENTE \"ID\", "
    "CASE C.TIPO_REMESSA WHEN 'SM' THEN 'Tellwind Manual' WHEN 'PM' THEN 'PlugBoleto Manual' "
    "WHEN 'PA' THEN 'PlugBoleto Automático' END \"Tipo Remessa\" "
    "FROM orvex_fin.conta_corrente C LEFT JOIN orvex_fin.agencia A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA "
    "WHERE C.ATIVA = 'S' AND (C.CODIGO_EMPRESA = :EMPRESA OR C.CODIGO_EMPRESA IN "
    "(SELECT F.CODIGO_EMPRESA FROM orvex_fis.filial F WHERE F.CODIGO_EMPRESA_FILIAL = :EMPRESA_ATUAL))";

std::string sixBlanks() { return std::string(6, ' '); }

// An empty string counts as blank too, and so does the single blank pesquisarConta leaves after a
// cancelled search.
bool blankText(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

// The typed account number "as a number": the platform's conversion.
std::string numeroContaComoNumero(const std::string& text) {
  // Blanks are dropped and commas become points: "0012 3" is read as 123. "1.234,5" becomes
  // "1.234.5", of which from_chars reads 1.234 and stops, so the end check refuses it, as it does
  // letters.
  std::string t;
  for (char c : text)
    if (c != ' ') t += c == ',' ? '.' : c;
  double v = 0;
  auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size())
    throw std::invalid_argument("'" + text + "' não é um número válido.");
  return Value(v).display();
}

// The pointer does not own the screen; the destructor of ArquivoRemessa resets it when it still
// points there.
ArquivoRemessa*& current() {
  static ArquivoRemessa* screen = nullptr;
  return screen;
}

PlugBoletoWizard& wizard() {
  static PlugBoletoWizard w;
  return w;
}

XmlRemessaAction& xmlAction() {
  static XmlRemessaAction a;
  return a;
}

}  // namespace

// The two identifier columns are null placeholders that afterOpen fills in memory. TITULOS and
// REMESSA_PARAMETRO_COBRANCA are what VerificaEDeletaRemessasZeradas reads to tell an empty batch.
const char* const kMainQry =
    "/*PRG# 7572*/ SELECT R.SEQUENCIAL_REMESSA, R.CODIGO_EMPRESA, R.CODIGO_BANCO, R.DATA, R.NUMERO_REMESSA, "
    "R.NOME_ARQUIVO, R.DATA_ENVIO, R.USUARIO, R.ID_LAYOUT_REM, R.SEQUENCIAL_CONTA_CORRENTE, R.SITUACAO, R.ARQUIVO, "
    "R.MENSAGEM, C.NUMERO_CONTA, C.NOME_CONTA_CORRENTE, C.NUMERACAO_REMESSA_ANUAL, "
    "CASE C.TIPO_REMESSA WHEN 'SM' THEN 'Tellwind (Manual)' WHEN 'PM' THEN 'PlugBoleto (Manual)' "
    "WHEN 'PA' THEN 'PlugBoleto (Automático)' END DESC_TIPO_REMESSA, "
    "(SELECT COUNT(*) FROM orvex_fin.instrucao_titulo I WHERE I.SEQUENCIAL_REMESSA = R.SEQUENCIAL_REMESSA) TITULOS, "
    "(SELECT COALESCE(SUM(T.VALOR), 0) FROM orvex_fin.instrucao_titulo I JOIN orvex_fin.titulo_receber T "
    "ON T.SEQUENCIAL_TITULO_RECEBER = I.SEQUENCIAL_TITULO_RECEBER "
    "WHERE I.SEQUENCIAL_REMESSA = R.SEQUENCIAL_REMESSA) VALOR_AGREGADO, "
    "CAST(NULL AS VARCHAR(20)) IDENTIFICADOR_REMESSA, CAST(NULL AS VARCHAR(20)) IDENTIFICADOR_REMESSA_SEM_EXT, "
    "(SELECT COUNT(*) FROM orvex_fin.parametros_cobranca P WHERE P.SEQUENCIAL_REMESSA = R.SEQUENCIAL_REMESSA) "
    "REMESSA_PARAMETRO_COBRANCA "
    "FROM orvex_fin.remessa R LEFT JOIN orvex_fin.conta_corrente C "
    "ON C.SEQUENCIAL_CONTA_CORRENTE = R.SEQUENCIAL_CONTA_CORRENTE "
    "WHERE R.SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL_CT_CORRENTE AND R.CODIGO_EMPRESA = :EMPRESA "
    "ORDER BY R.DATA DESC, R.NUMERO_REMESSA DESC";

// Same texts as the CASE in kMainQry, with brackets; descTipoRemessaPesquisa follows the search
// query, without them. An unknown type gives an empty text.
std::string descTipoRemessaLista(std::string_view tipo) {
  if (tipo == "SM") return "Tellwind (Manual)";
  if (tipo == "PM") return "PlugBoleto (Manual)";
  if (tipo == "PA") return "PlugBoleto (Automático)";
  return "";
}

std::string descTipoRemessaPesquisa(std::string_view tipo) {
  if (tipo == "SM") return "Tellwind Manual";
  if (tipo == "PM") return "PlugBoleto Manual";
  if (tipo == "PA") return "PlugBoleto Automático";
  return "";
}

ArquivoRemessa::ArquivoRemessa(GlobalLibrary& lib)
    : forms::EntryGrid(lib.db(), Main, true),
      Main(lib.db(), kMainQry, "orvex_fin.remessa",
           {"SEQUENCIAL_REMESSA", "CODIGO_EMPRESA", "CODIGO_BANCO", "DATA", "NUMERO_REMESSA", "NOME_ARQUIVO",
            "DATA_ENVIO", "USUARIO", "ID_LAYOUT_REM", "SEQUENCIAL_CONTA_CORRENTE", "SITUACAO", "ARQUIVO", "MENSAGEM"}),
      control(lib.db(), Main),
      lib_(lib) {
  Main.setFlagKey("SEQUENCIAL_REMESSA");
  Main.setFlagField({"NUMERO_CONTA", "NOME_CONTA_CORRENTE", "IDENTIFICADOR_REMESSA"});
  // While both parameters are null the comparisons in kMainQry hold for no row, so the first
  // opening shows an empty list.
  Main.params = {{"SEQUENCIAL_CT_CORRENTE", Value()}, {"EMPRESA", Value()}};
  // These handlers capture this, so the screen has to stay at one address for as long as Main,
  // control or filtro may call them.
  Main.OnNewRecord = [this](forms::ClientDataset& ds) { onNewRecord(ds); };
  Main.BeforePost = [this](forms::ClientDataset& ds) { beforePost(ds); };
  Main.BeforeDelete = [this](forms::ClientDataset& ds) { beforeDelete(ds); };
  Main.AfterOpen = [this](forms::ClientDataset& ds) { afterOpen(ds); };
  control.ButtonInsert = [this] {
    // The screen's own rule runs first; an abort leaves the list as it is.
    novoRegra();
  };
  control.FormDetail = [this]() -> std::unique_ptr<Screen> { return std::make_unique<ArquivoRemessaDetalhe>(*this); };
  control.AfterChange = [this] { setButtons(); };
  filtro.MainTable = &Main;
  filtro.OnParam = [this](forms::FilterPanel&) {
    Main.setParam("SEQUENCIAL_CT_CORRENTE", PesquisaSequencialCC(EDT_ContaCorrente));
    Main.setParam("EMPRESA", empresa);
  };
}

// Another screen may have registered itself since; its registration is left alone.
ArquivoRemessa::~ArquivoRemessa() {
  if (current() == this) current() = nullptr;
}

ArquivoRemessaDetalhe* ArquivoRemessa::detalhe() {
  return dynamic_cast<ArquivoRemessaDetalhe*>(control.detailForm());
}

void ArquivoRemessa::show() {
  // The framework opens the list, still without an account: empty.
  showList();
  // "(" + the code as the mask '09' writes it (a sign position, two
  // digits) + ") " + the name, ordered by that text.
  Dataset q = db().query(
      "SELECT E.CODIGO_EMPRESA, E.RAZAO_SOCIAL FROM orvex_fis.empresa E "
      "WHERE E.CODIGO_EMPRESA IN (SELECT P.CODIGO_EMPRESA FROM orvex.empresas_permitidas P)");
  std::vector<std::pair<std::string, Value>> items;
  for (std::size_t i = 0; i < q.size(); ++i) {
    const long long code = q.row(i)[0].asInt();
    // The mask holds two digits: code 7 gives "( 07) ", -5 gives "(-05) ", and 123 gives "( ##) "
    // because it does not fit.
    std::string digits = code > 99 || code < -99 ? "##" : std::to_string(code < 0 ? -code : code);
    if (digits.size() < 2) digits.insert(0, "0");
    items.emplace_back("(" + std::string(code < 0 ? "-" : " ") + digits + ") " + q.row(i)[1].asString(), q.row(i)[0]);
  }
  std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  empresas = Dataset({"CODIGO_EMPRESA", "TEXTO"});
  for (auto& [text, code] : items) empresas.appendRow({code, text});
  empresa = lib_.empresaAtual();
  V_PesquisarConta = false;
  visible = true;
}

// The flag makes the next sairConta look the same number up in the new company.
void ArquivoRemessa::selecionarEmpresa(double codigo) {
  empresa = codigo;
  V_PesquisarConta = true;
}

// A new text ends the duplicate state, or pesquisarConta would still narrow the search by number
// and sairConta would not list the account.
void ArquivoRemessa::digitarConta(std::string text) {
  EDT_ContaCorrente = std::move(text);
  V_PesquisarConta = true;
  FContaDuplicada = false;
}

void ArquivoRemessa::clicarConta() {
  if (blankText(EDT_ContaCorrente)) EDT_ContaCorrente.clear();
}

void ArquivoRemessa::limparSelecao() {
  Sequencial_CT_Corrente = 0;
  EDT_ContaCorrente.clear();
  LBL_NomeBanco = LBL_DescBanco = LBL_DescAgencia = "-";
}

// Loads the account into the screen: Codigo_Banco is later the bank of a new batch, and the labels
// join code and name with six blanks. sairConta, pesquisarConta and abrirRemessa come through here
// once they have a key.
void ArquivoRemessa::lerConta(double sequencial, const std::string& numeroDigitado) {
  Dataset q = db().query(kContaQry, {{"SEQUENCIAL", sequencial}});
  Sequencial_CT_Corrente = sequencial;
  if (!q.empty()) {
    Codigo_Banco = q["CODIGO_BANCO"].asDouble();
    FNomeConta = q["NOME_CONTA_CORRENTE"].asString();
    LBL_NomeBanco = FNomeConta;
    LBL_DescBanco = q["CODIGO_BANCO"].display() + sixBlanks() + q["NOME_BANCO"].asString();
    LBL_DescAgencia = q["CODIGO_AGENCIA"].asString() + sixBlanks() + q["NOME_AGENCIA"].asString();
  }
  DescricaoContaBanco = numeroDigitado + " - " + FNomeConta;
  novoConta_ = true;
}

// Resolves the typed number by how many active accounts of the company carry it: one is read, none
// gives an error and clears the field, several open the search dialog. Here the text is compared
// as typed, leading zeros included, unlike in PesquisaSequencialCC.
void ArquivoRemessa::sairConta() {
  // Leaving an unchanged field does nothing. The flag falls before the lookup, so a second exit
  // does not repeat it.
  if (!V_PesquisarConta) return;
  V_PesquisarConta = false;
  if (blankText(EDT_ContaCorrente)) {
    limparSelecao();
    novoConta_ = alteraConta_ = false;
    Main.close();
    setButtons();
    return;
  }
  bool found = false;
  try {
    const long long count = db()
                                .scalar("SELECT COUNT(*) FROM orvex_fin.conta_corrente WHERE ATIVA = 'S' "
                                        "AND CODIGO_EMPRESA = :EMPRESA AND NUMERO_CONTA = :CONTA",
                                        {{"EMPRESA", empresa}, {"CONTA", EDT_ContaCorrente}})
                                .asInt();
    if (count == 1) {
      // BuscaCampo of the key, with the company bound instead of written
      // into the condition.
      Value key = db().scalar(
          "SELECT SEQUENCIAL_CONTA_CORRENTE FROM orvex_fin.conta_corrente WHERE NUMERO_CONTA = :1 "
          "AND (ATIVA = 'S' AND CODIGO_EMPRESA = :EMPRESA)",
          {{"1", EDT_ContaCorrente}, {"EMPRESA", empresa}});
      if (!key.isNull()) {
        lerConta(key.asDouble(), EDT_ContaCorrente);
        alteraConta_ = true;
        found = true;
      } else {
        ui().message(MessageKind::alerta, kContaNaoEncontrada, Buttons::ok);
      }
    } else if (count == 0) {
      ui().message(MessageKind::erro, kContaNaoPertence, Buttons::ok);
      EDT_ContaCorrente.clear();
      novoConta_ = false;
      limparSelecao();
    } else {
      FContaDuplicada = true;
      ui().message(MessageKind::alerta, kMaisDeUmaConta, Buttons::ok);
      found = pesquisarConta();
    }
  } catch (const Abort&) {
    // Passed on, or the handler below could treat a deliberate stop as a failed lookup.
    throw;
  } catch (const std::exception&) {
    // Errors of the lookup leave the screen without an account.
    limparSelecao();
    novoConta_ = alteraConta_ = false;
    Main.close();
    setButtons();
    return;
  }
  // Outside the try block, so an error while the list opens reaches the caller and is not taken
  // for a lookup error. A cancelled search leaves found false; a choice has reset FContaDuplicada.
  if (found && Sequencial_CT_Corrente > 0 && !FContaDuplicada) localizar();
}

bool ArquivoRemessa::pesquisarConta() {
  forms::SearchOptions o;
  o.sql = kPesquisaContaQry;
  o.params = {{"EMPRESA", empresa}, {"EMPRESA_ATUAL", lib_.empresaAtual()}};
  if (FContaDuplicada) {
    // Can be appended as it is because the OR over the companies stands in brackets.
    o.sql += " AND C.NUMERO_CONTA = :NUMERO_CONTA";
    o.params.push_back({"NUMERO_CONTA", EDT_ContaCorrente});
  }
  o.result = 4;  // "ID"
  o.defaultColumn = 2;  // "Número Conta"
  o.wordSearch = true;
  forms::SearchDialog dialog(db(), o, forms::SearchDialog::Kind::older);
  dialog.open();
  const bool chosen = ui().runModal(dialog) && dialog.result() && !dialog.result()->isNull();
  if (!chosen) {
    Sequencial_CT_Corrente = 0;
    // The single blank counts as empty for blankText, and clicarConta removes it at the next
    // click.
    EDT_ContaCorrente = " ";
    LBL_NomeBanco = LBL_DescBanco = LBL_DescAgencia = "-";
    novoConta_ = false;
    return false;
  }
  FContaDuplicada = false;
  const double key = dialog.result()->asDouble();
  Dataset q = db().query(kContaQry, {{"SEQUENCIAL", key}});
  EDT_ContaCorrente = q.empty() ? std::string() : q["NUMERO_CONTA"].asString();
  lerConta(key, EDT_ContaCorrente);
  alteraConta_ = true;
  // The text was put there by the search, so leaving the field need not look it up again.
  V_PesquisarConta = false;
  return true;
}

// Finds the key for a typed number and returns it only when exactly one active account of the
// company matches; none and several both end in Abort. Leading zeros are ignored on both sides, so
// "00123" finds 123. A text that is no number leaves as std::invalid_argument from the conversion.
double ArquivoRemessa::PesquisaSequencialCC(const std::string& numeroConta) {
  const std::string numero = numeroContaComoNumero(numeroConta);
  Dataset ds = db().query(
      "SELECT SEQUENCIAL_CONTA_CORRENTE FROM orvex_fin.conta_corrente WHERE ATIVA = 'S' "
      "AND LTRIM(NUMERO_CONTA, '0') = LTRIM(:NUMERO_CONTA, '0') AND CODIGO_EMPRESA = :EMPRESA",
      {{"NUMERO_CONTA", numero}, {"EMPRESA", empresa}});
  if (ds.empty()) {
    ui().message(MessageKind::erro, kAtencao, kNaoExisteConta, Buttons::ok);
    limparSelecao();
    throw Abort{};
  }
  if (ds.size() > 1) {
    ui().message(MessageKind::alerta, kAtencao, kMaisDeUmaConta, Buttons::ok);
    limparSelecao();
    pesquisarConta();
    // Aborts even after a successful choice: the interrupted action has to be started again with
    // the account now in the field.
    throw Abort{};
  }
  return ds.row(0)[0].asDouble();
}

std::string ArquivoRemessa::TipoParametrizacaoBoleto() {
  const double conta = PesquisaSequencialCC(EDT_ContaCorrente);
  return db()
      .scalar("SELECT TIPO_REMESSA FROM orvex_fin.conta_corrente WHERE SEQUENCIAL_CONTA_CORRENTE = :CONTA",
              {{"CONTA", conta}})
      .asString();
}

// Parameters go in before the opening, and the check for empty batches comes last because it walks
// the rows just read.
void ArquivoRemessa::listar(double contaKey) {
  Main.setParam("SEQUENCIAL_CT_CORRENTE", contaKey);
  Main.setParam("EMPRESA", empresa);
  Main.open();
  setButtons();
  VerificaEDeletaRemessasZeradas();
}

// Jumps to one batch with its company and account, and gives false when it does not exist, its
// company is not permitted or the list does not show it. It opens Main itself instead of calling
// listar, so no empty batch is deleted on the way.
bool ArquivoRemessa::abrirRemessa(double sequencialRemessa) {
  Dataset r = db().query(
      "SELECT R.CODIGO_EMPRESA, R.SEQUENCIAL_CONTA_CORRENTE, C.NUMERO_CONTA FROM orvex_fin.remessa R "
      "JOIN orvex_fin.conta_corrente C ON C.SEQUENCIAL_CONTA_CORRENTE = R.SEQUENCIAL_CONTA_CORRENTE "
      "WHERE R.SEQUENCIAL_REMESSA = :s AND R.CODIGO_EMPRESA IN (SELECT P.CODIGO_EMPRESA FROM orvex.empresas_permitidas P)",
      {{"s", sequencialRemessa}});
  if (r.empty()) return false;
  empresa = r["CODIGO_EMPRESA"].asDouble();
  EDT_ContaCorrente = r["NUMERO_CONTA"].asString();
  V_PesquisarConta = FContaDuplicada = false;
  lerConta(r["SEQUENCIAL_CONTA_CORRENTE"].asDouble(), EDT_ContaCorrente);
  alteraConta_ = true;
  Main.setParam("SEQUENCIAL_CT_CORRENTE", Sequencial_CT_Corrente);
  Main.setParam("EMPRESA", empresa);
  Main.open();
  setButtons();
  return Main.locate("SEQUENCIAL_REMESSA", sequencialRemessa);
}

// Closing first means a blank account leaves an empty list, not the rows of the previous one.
void ArquivoRemessa::localizar() {
  Main.close();
  if (blankText(EDT_ContaCorrente)) {
    setButtons();
    ui().message(MessageKind::alerta, kInformeConta, Buttons::ok);
    return;
  }
  listar(Sequencial_CT_Corrente);
}

void ArquivoRemessa::afterOpen(forms::ClientDataset& ds) {
  Dataset& rows = ds.rows();
  forms::asNumbers(rows, {"TITULOS", "VALOR_AGREGADO", "REMESSA_PARAMETRO_COBRANCA"});
  forms::asDates(rows, {"DATA", "DATA_ENVIO"});
  // Formula L on each row, on the batch's own bank.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto data = rows.at(i, "DATA").asDate();
    // A row without a date keeps its null identifiers, since both formulas start from the date.
    if (!data) continue;
    const Value& banco = rows.at(i, "CODIGO_BANCO");
    const std::optional<long long> b = banco.isNull() ? std::nullopt : std::optional<long long>(banco.asInt());
    const long long numero = rows.at(i, "NUMERO_REMESSA").asInt();
    const int anual = static_cast<int>(rows.at(i, "NUMERACAO_REMESSA_ANUAL").asInt());
    rows.moveTo(i);
    rows.edit();
    rows.set("IDENTIFICADOR_REMESSA", identificadorL(*data, numero, b, anual));
    rows.set("IDENTIFICADOR_REMESSA_SEM_EXT", identificadorSemExt(*data, numero, b, anual));
    rows.post();
  }
  rows.first();
}

void ArquivoRemessa::VerificaEDeletaRemessasZeradas() {
  // List 22 in clausula_in carries the chosen keys to the DELETE; it is emptied before use so that
  // keys left from an earlier run are not deleted with them.
  lib_.limpaClausulaIn(22);
  const std::string hoje = DateTime::now().br();
  bool selected = false;
  for (std::size_t i = 0; i < Main.rows().size(); ++i) {
    const Dataset& r = Main.rows();
    const auto data = r.at(i, "DATA").asDate();
    // A candidate is dated today, has no titles and is not referred to by parametros_cobranca. A
    // batch of yesterday stays, however empty.
    if (r.at(i, "TITULOS").asInt() == 0 && data && data->br() == hoje &&
        r.at(i, "REMESSA_PARAMETRO_COBRANCA").asInt() == 0) {
      lib_.insereClausulaIn(22, r.at(i, "SEQUENCIAL_REMESSA").asDouble());
      selected = true;
    }
  }
  if (Main.active()) Main.refresh();
  if (selected) {
    long long deleted = 0;
    try {
      // The emptiness is checked again at the delete: another user may have
      // filled the batch since the list was read.
      // Only a batch left empty for a while is abandoned: one created a
      // moment ago (by this user or another) is about to be filled.
      const DateTime limite =
          DateTime::fromSerial(lib_.dataHoraServidor().serial() - kMinutosRemessaAbandonada / (24.0 * 60.0));
      // LIMITE is the server's time less the waiting period, as a fraction of a day: 30 minutes
      // would be 30 / 1440 = 0.0208. A DbError leaves deleted at 0, which also rules out the
      // second listing.
      deleted = db().exec(
          "DELETE FROM orvex_fin.remessa WHERE SEQUENCIAL_REMESSA IN "
          "(SELECT NUMERO FROM orvex.clausula_in WHERE CHAVE = 22) AND DATA <= :LIMITE "
          "AND NOT EXISTS (SELECT 1 FROM orvex_fin.instrucao_titulo I WHERE I.SEQUENCIAL_REMESSA = "
          "orvex_fin.remessa.SEQUENCIAL_REMESSA) "
          "AND NOT EXISTS (SELECT 1 FROM orvex_fin.parametros_cobranca P WHERE P.SEQUENCIAL_REMESSA = "
          "orvex_fin.remessa.SEQUENCIAL_REMESSA)",
          {{"LIMITE", limite}});
    } catch (const DbError&) {
      // Ignored: the batches stay.
    }
    lib_.limpaClausulaIn(22);
    // Listing again runs this check again; only when something went, so
    // that a batch that cannot be deleted does not loop.
    if (visible && deleted > 0) {
      // Comes back here through listar; the return leaves the clean-up and the buttons to that
      // inner run. It ends because a run that deletes nothing does not list again.
      localizar();
      return;
    }
  }
  lib_.limpaClausulaIn(22);
  setButtons();
}

void ArquivoRemessa::novo() { control.insert(); }

void ArquivoRemessa::alterar() {
  if (!alteraHabilitado()) return;
  control.edit();
}

bool ArquivoRemessa::excluir() {
  if (!buttons().exclui) return false;
  return control.remove();
}

void ArquivoRemessa::novoRegra() {
  if (blankText(EDT_ContaCorrente)) {
    ui().message(MessageKind::erro, kAtencao, kObrigatorioConta, Buttons::ok);
    throw Abort{};
  }
  // Forces the lookup although the text is unchanged, so the insertion starts from the account as
  // it is now in the database.
  V_PesquisarConta = true;
  sairConta();
  // The lookup has shown why when it found no account.
  if (Sequencial_CT_Corrente <= 0 || blankText(EDT_ContaCorrente)) throw Abort{};
  const std::string tipo = TipoParametrizacaoBoleto();
  if (tipo == "PM" || tipo == "PA") {
    // The Abort after the wizard stops the ordinary insertion; with no wizard registered the
    // insertion is stopped all the same.
    runPlugBoletoWizard(*this);
    throw Abort{};
  }
}

// Proposes the values of a new batch; nothing is locked yet, so the number is provisional.
// proposta keeps it with its account, and beforePost compares against that to tell an untouched
// number from a typed one.
void ArquivoRemessa::onNewRecord(forms::ClientDataset& ds) {
  ds.set("SEQUENCIAL_REMESSA", lib_.proximoSequencial("ORVEX_FIN.SQ_REMESSA"));
  ds.set("CODIGO_BANCO", Codigo_Banco);
  ds.set("CODIGO_EMPRESA", empresa);
  ds.set("DATA", lib_.dataHoraServidor());
  const double conta = PesquisaSequencialCC(EDT_ContaCorrente);
  const long long numero = proximoNumeroRemessa(db(), empresa, conta);
  ds.set("NUMERO_REMESSA", numero);
  Numero_Remessa = static_cast<double>(numero);
  proposta = {false, conta, numero};
}

// Order matters: first the account's lock, then the row's bank and account, and last the number,
// which must be read with the lock held. The locks and the renumbering apply to insertions, the
// other steps to changes as well.
void ArquivoRemessa::beforePost(forms::ClientDataset& ds) {
  const bool inserting = ds.state() == forms::ClientDataset::State::insert;
  // Serialise on the account before anything of the batches is read.
  double conta = ds.fieldIsNull("SEQUENCIAL_CONTA_CORRENTE") ? proposta.conta
                                                              : ds.field("SEQUENCIAL_CONTA_CORRENTE").asDouble();
  if (inserting && conta > 0) travaConta(db(), conta);

  // 1. Formula P (memory only).
  const auto data = ds.field("DATA").asDate();
  const double banco = ds.field("CODIGO_BANCO").asDouble();
  if (data) {
    const long long mesmaData = db()
                                    .scalar("SELECT COUNT(*) FROM orvex_fin.remessa WHERE CODIGO_BANCO = :banco "
                                            "AND DATA = :data",
                                            {{"banco", banco}, {"data", *data}})
                                    .asInt();
    ds.set("IDENTIFICADOR_REMESSA", identificadorP(*data, static_cast<long long>(banco), mesmaData));
  }
  // 2. The row's bank becomes the company's default bank.
  db().exec("UPDATE orvex_fin.parametros SET BANCO_PADRAO = :banco WHERE CODIGO_EMPRESA = :empresa",
            {{"banco", banco}, {"empresa", ds.field("CODIGO_EMPRESA")}});
  // 3. The account, from the typed number, when the row has none yet.
  if (ds.fieldIsNull("SEQUENCIAL_CONTA_CORRENTE")) {
    // A text that is no number takes the same way as an unknown account: numero stays empty, the
    // query is skipped and the message below ends the save.
    std::string numero;
    try {
      numero = numeroContaComoNumero(EDT_ContaCorrente);
    } catch (const std::invalid_argument&) {
      numero.clear();
    }
    Dataset c;
    if (!numero.empty()) {
      // Wider than PesquisaSequencialCC in taking accounts of companies listed in filial, narrower
      // in asking for the row's bank. With several matches the lowest key wins.
      c = db().query(
          "SELECT C.SEQUENCIAL_CONTA_CORRENTE FROM orvex_fin.conta_corrente C "
          "JOIN orvex_fin.agencia A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA "
          "WHERE C.ATIVA = 'S' AND A.CODIGO_BANCO = :banco AND LTRIM(C.NUMERO_CONTA, '0') = LTRIM(:numero, '0') "
          "AND (C.CODIGO_EMPRESA = :empresa OR C.CODIGO_EMPRESA IN "
          "(SELECT F.CODIGO_EMPRESA FROM orvex_fis.filial F WHERE F.CODIGO_EMPRESA_FILIAL = :empresa)) "
          "ORDER BY C.SEQUENCIAL_CONTA_CORRENTE",
          {{"banco", banco}, {"numero", numero}, {"empresa", ds.field("CODIGO_EMPRESA")}});
    }
    if (c.empty()) {
      ui().message(MessageKind::alerta, captionOf(MessageKind::alerta), kContaInvalidaBanco, Buttons::ok);
      throw Abort{};
    }
    ds.set("SEQUENCIAL_CONTA_CORRENTE", c.row(0)[0]);
    // The account found can differ from the proposed one, whose lock then does not cover it; its
    // own lock is needed before the number is read.
    if (inserting && c.row(0)[0].asDouble() != conta) {
      conta = c.row(0)[0].asDouble();
      travaConta(db(), conta);
    }
  }
  // A proposed number is taken again under the lock: another session may
  // have saved a batch with it meanwhile. A number the user typed stays.
  if (inserting && ds.field("NUMERO_REMESSA").asInt() == proposta.numero) {
    // With 15 proposed and 15 still in the field the number is read again; a typed 20 is kept.
    // Annual numbering goes by the year of the batch's date, or the current year without one.
    const long long numero =
        proposta.anual
            ? proximoNumeroRemessaAnual(db(), empresa, banco, proposta.conta > 0 ? proposta.conta : conta,
                                        data ? data->year : DateTime::now().year)
            : proximoNumeroRemessa(db(), ds.field("CODIGO_EMPRESA").asDouble(), conta);
    ds.set("NUMERO_REMESSA", numero);
    // If the save fails and is tried again, the new number is still recognised as proposed.
    proposta.numero = numero;
    if (!proposta.anual) Numero_Remessa = static_cast<double>(numero);
  }
}

// Counts in the database at the moment of deletion, since TITULOS in the list may be out of date.
// One instruction is enough to refuse.
void ArquivoRemessa::beforeDelete(forms::ClientDataset& ds) {
  const long long n = db()
                          .scalar("SELECT COUNT(*) FROM orvex_fin.instrucao_titulo WHERE SEQUENCIAL_REMESSA = :seq",
                                  {{"seq", ds.field("SEQUENCIAL_REMESSA")}})
                          .asInt();
  if (n > 0) ExibeMensagemEAborta(kRemessaComInstrucoes, MessageKind::erro);
}

Dataset ArquivoRemessa::relatorioRemessa(double sequencialRemessa) {
  Dataset ds = db().query(
      "SELECT \"orvex.user\"() USUARIO_BANCO, I.SEQUENCIAL_INSTRUCAO_RECEBER, I.SEQUENCIAL_REMESSA, "
      "I.CODIGO_INSTRUCAO_COBRANCA, I.SEQUENCIAL_TITULO_RECEBER, I.DATA, I.USUARIO, I.COMPLEMENTO, "
      "I.SEQUENCIAL_BORDERO, T.NUMERO_TITULO, T.DATA_EMISSAO, T.DATA_VENCIMENTO, "
      "CASE WHEN \"orvex_fin.possue_instrucao_remessa\"(I.SEQUENCIAL_REMESSA, I.SEQUENCIAL_TITULO_RECEBER, "
      "I.CODIGO_INSTRUCAO_COBRANCA) = 0 THEN T.VALOR ELSE 0 END VALOR, "
      "IC.CAMPO_MODIFICACAO, CL.RAZAO_SOCIAL, IC.DESCRICAO, B.NOME NOME_BANCO, R.NUMERO_REMESSA, "
      "R.DATA DATA_REMESSA, E.RAZAO_SOCIAL NOME_EMPRESA "
      "FROM orvex_fin.instrucao_titulo I "
      "JOIN orvex_fin.instrucao_cobranca IC ON IC.CODIGO_INSTRUCAO_COBRANCA = I.CODIGO_INSTRUCAO_COBRANCA "
      "JOIN orvex_fin.titulo_receber T ON T.SEQUENCIAL_TITULO_RECEBER = I.SEQUENCIAL_TITULO_RECEBER "
      "LEFT JOIN orvex_fin.cliente CL ON CL.CODIGO_CLIENTE = T.CODIGO_CLIENTE "
      "JOIN orvex_fin.remessa R ON R.SEQUENCIAL_REMESSA = I.SEQUENCIAL_REMESSA "
      "LEFT JOIN orvex_fin.banco B ON B.CODIGO_BANCO = R.CODIGO_BANCO "
      "LEFT JOIN orvex_fis.empresa E ON E.CODIGO_EMPRESA = R.CODIGO_EMPRESA "
      "WHERE I.SEQUENCIAL_REMESSA = :SEQUENCIAL_REMESSA "
      "ORDER BY T.NUMERO_TITULO, I.CODIGO_INSTRUCAO_COBRANCA",
      {{"SEQUENCIAL_REMESSA", sequencialRemessa}});
  // The abatement is the complement read as a number, for abatement types.
  ds.addField("VALOR_ABATIMENTO");
  for (std::size_t i = 0; i < ds.size(); ++i) {
    ds.moveTo(i);
    // Type A reads COMPLEMENTO as an amount; other types get 0.0, not null, so the column holds a
    // number for them too.
    const bool abatimento = ds["CAMPO_MODIFICACAO"].asString() == "A";
    ds.set("VALOR_ABATIMENTO", abatimento ? TextoParaValor(ds["COMPLEMENTO"].asString(), 0) : 0.0);
    ds.post();
  }
  ds.first();
  return ds;
}

ArquivoRemessa* F_ArquivoRemessa() { return current(); }
void setF_ArquivoRemessa(ArquivoRemessa* screen) { current() = screen; }

void setPlugBoletoWizard(PlugBoletoWizard w) { wizard() = std::move(w); }
void setXmlRemessaAction(XmlRemessaAction action) { xmlAction() = std::move(action); }

// False also when no action has been registered through setXmlRemessaAction.
bool ArquivoRemessa::xml() {
  if (!xmlAction()) return false;
  return xmlAction()(*this);
}
void runPlugBoletoWizard(ArquivoRemessa& lista) {
  if (wizard()) wizard()(lista);
}

void runBatchList(bool modal) {
  // On the heap, so the address given to setF_ArquivoRemessa stays valid when the unique_ptr is
  // moved into open.
  auto screen = std::make_unique<ArquivoRemessa>();
  setF_ArquivoRemessa(screen.get());
  screen->show();
  if (modal) {
    ui().runModal(*screen);
    setF_ArquivoRemessa(nullptr);
    return;
  }
  // Left open: the host keeps working on it until the library goes.
  static std::vector<std::unique_ptr<ArquivoRemessa>> open;
  ui().showScreen(*screen);
  open.push_back(std::move(screen));
}

}  // namespace cobranca::remessa
