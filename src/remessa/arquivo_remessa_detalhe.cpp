/*
 * Runs the detail screen of one batch: it loads the batch's instructions, summary, bank settings
 * and status, and drives adding, removing, generating, undoing and opening the file. It keeps no
 * batch of its own; the key, account and sent date are read from the current row of the list's
 * Main dataset, so moving the list changes what these methods act on. show() sets the whole screen
 * up and must follow the insert when the batch is new. Button flags are plain state, recomputed
 * after each action and tested at the start of the actions they belong to. Refusals are shown as a
 * message and then thrown as Abort, which leaves the rest of the action undone.
 */
#include "remessa/arquivo_remessa_detalhe.hpp"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "forms/typed_fields.hpp"
#include "forms/ui.hpp"
#include "remessa/arquivo_pendente.hpp"
#include "remessa/geracao.hpp"
#include "remessa/homologacao_telas.hpp"
#include "remessa/numeracao.hpp"
#include "remessa/selecao_titulos.hpp"
#include "session/text.hpp"

namespace cobranca::remessa {

namespace fs = std::filesystem;

namespace {

// The runner lives in a function-local static, so it is constructed on first use and can be
// installed during start-up whatever the initialization order of other files. It stays empty until
// setGeracaoRunner() is called, and gerarArquivo() then uses geraArquivo().
GeracaoRunner& geracao() {
  static GeracaoRunner r;
  return r;
}
// Same holder pattern as geracao(); while it is empty, clicarMensagens() falls back to
// mostraFalhas().
FalhasRunner& falhas() {
  static FalhasRunner r;
  return r;
}

void geraArquivo(ArquivoRemessaDetalhe& tela) { GeracaoRemessa(tela).b_Enviar(); }
void mostraFalhas(ArquivoRemessaDetalhe& tela, long long sequencialRemessa) {
  MostraErros(tela.db(), sequencialRemessa);
}

// Title approval, and the instruction approval when the ERP asks for it.
constexpr const char* kAprovacaoTitulo = "(T.SITUACAO_APROVACAO = 'A' OR T.SITUACAO_APROVACAO IS NULL)";
// MAX with COALESCE makes an empty configuration table count as 0, meaning no instruction approval
// is required. When the flag is 1, only instructions whose status is 'A' pass; a null status does
// not satisfy the comparison and is filtered out.
constexpr const char* kAprovacaoInstrucao =
    "((SELECT COALESCE(MAX(CFG.APROVACAO_PAGAMENTO), 0) FROM orvex.config_orvex CFG) <> 1 "
    "OR I.SITUACAO_APROVACAO = 'A')";

// The inner joins drop an instruction whose title or instruction type is missing, while the left
// joins keep it when only the customer, species or account is missing. A title without its own
// account shows its bank's default account, and species marked 'O' print the original due date.
// SELECIONA starts at 0 on each row, so running the query again loses the user's marks.
std::string instrucoesSql() {
  return std::string(
             "SELECT I.SEQUENCIAL_INSTRUCAO_RECEBER, I.SEQUENCIAL_REMESSA, I.CODIGO_INSTRUCAO_COBRANCA, "
             "I.SEQUENCIAL_TITULO_RECEBER, I.DATA, I.USUARIO, I.COMPLEMENTO, I.SEQUENCIAL_BORDERO, "
             "T.NUMERO_TITULO, T.ID_INTEGRACAO_PLUGBOLETO, T.DATA_EMISSAO, T.VALOR, T.CODIGO_EMPRESA, "
             "T.NUMERO_TITULO_BANCO, T.NOSSO_NUMERO_BCOCORRESPONDENTE, T.HOMOLOGACAO, "
             "CASE WHEN EC.IMPRESSAO_VENCIMENTO_FAT = 'O' THEN T.DATA_VENCIMENTO_ORIGINAL ELSE T.DATA_VENCIMENTO END "
             "DATA_VENCIMENTO_ORIGINAL, CL.RAZAO_SOCIAL, IC.DESCRICAO, T.CODIGO_ESPECIE, T.ID_ESPECIE_COBRANCA, "
             "EC.DESCRICAO DESCRICAO_ESPECIE_COBRANCA, "
             "COALESCE(CC.NUMERO_CONTA, CP.NUMERO_CONTA) CONTA_CORRENTE_TITULO, 0 SELECIONA, "
             "CASE WHEN :ENVIADO = 0 THEN 'Não Envio  ' ELSE 'Enviado' END SITUACAO "
             "FROM orvex_fin.instrucao_titulo I "
             "JOIN orvex_fin.titulo_receber T ON T.SEQUENCIAL_TITULO_RECEBER = I.SEQUENCIAL_TITULO_RECEBER "
             "JOIN orvex_fin.instrucao_cobranca IC ON IC.CODIGO_INSTRUCAO_COBRANCA = I.CODIGO_INSTRUCAO_COBRANCA "
             "LEFT JOIN orvex_fin.cliente CL ON CL.CODIGO_CLIENTE = T.CODIGO_CLIENTE "
             "LEFT JOIN orvex_fin.especie_cobranca EC ON EC.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA "
             "LEFT JOIN orvex_fin.conta_corrente CC ON CC.SEQUENCIAL_CONTA_CORRENTE = T.SEQUENCIAL_CONTA_CORRENTE "
             "LEFT JOIN orvex_fin.banco B ON B.CODIGO_BANCO = T.CODIGO_BANCO "
             "LEFT JOIN orvex_fin.conta_corrente CP ON CP.SEQUENCIAL_CONTA_CORRENTE = B.SEQ_CONTA_PADRAO "
             "WHERE I.SEQUENCIAL_REMESSA = :SEQUENCIAL_REMESSA AND ") +
         kAprovacaoTitulo + " AND " + kAprovacaoInstrucao +
         " ORDER BY T.NUMERO_TITULO, I.CODIGO_INSTRUCAO_COBRANCA, I.SEQUENCIAL_INSTRUCAO_RECEBER";
}

// Returns one row per instruction and leaves the grouping to recarregarResumo(), because numeric
// complements are stored as text and are parsed there.
std::string resumoSql() {
  return std::string(
             "SELECT I.CODIGO_INSTRUCAO_COBRANCA, IC.DESCRICAO DESCRICAO_INSTRUCAO, IC.TIPO_COMPLEMENTO, "
             "I.SEQUENCIAL_TITULO_RECEBER, I.COMPLEMENTO, T.VALOR "
             "FROM orvex_fin.instrucao_titulo I "
             "JOIN orvex_fin.titulo_receber T ON T.SEQUENCIAL_TITULO_RECEBER = I.SEQUENCIAL_TITULO_RECEBER "
             "JOIN orvex_fin.instrucao_cobranca IC ON IC.CODIGO_INSTRUCAO_COBRANCA = I.CODIGO_INSTRUCAO_COBRANCA "
             "WHERE I.SEQUENCIAL_REMESSA = :SEQUENCIAL_REMESSA AND ") +
         kAprovacaoTitulo;
}

// The text of a number field as the account rule reads it ("as a number").
std::optional<std::string> comoNumero(const std::string& text) {
  // Blanks are dropped wherever they stand, so "12 345" gives "12345", and a text of blanks only
  // gives nullopt, meaning no number was typed. Any other character, such as the dash in "1234-5",
  // throws. The result stays text, so a long number cannot overflow.
  std::string t;
  for (char c : text)
    if (c != ' ') t += c;
  if (t.empty()) return std::nullopt;
  for (char c : t)
    if (c < '0' || c > '9') throw std::invalid_argument("'" + text + "' não é um número válido.");
  return t;
}

// Finds the folder of the running executable through the Linux /proc link. The error_code overload
// keeps a failure from throwing, and the temporary folder is used instead.
fs::path hostFolder() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::temp_directory_path() : exe.parent_path();
}

}  // namespace

void setGeracaoRunner(GeracaoRunner runner) { geracao() = std::move(runner); }
void setFalhasRunner(FalhasRunner runner) { falhas() = std::move(runner); }

// The account search is configured once, but its callbacks capture this and look at the batch row
// each time they run. The object must therefore stay at the same address for as long as
// sgPesquisa1 can call them.
ArquivoRemessaDetalhe::ArquivoRemessaDetalhe(ArquivoRemessa& l) : lista(l), sgPesquisa1(l.db()) {
  sgPesquisa1.setSQL(
      "SELECT C.NUMERO_CONTA \"Conta\", C.NOME_CONTA_CORRENTE \"Nome\", C.SEQUENCIAL_CONTA_CORRENTE \"ID\" "
      "FROM orvex_fin.conta_corrente C JOIN orvex_fin.agencia A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA "
      "WHERE C.ATIVA = 'S' AND A.CODIGO_BANCO = :CODIGO_BANCO AND (C.CODIGO_EMPRESA = :CODIGO_EMPRESA "
      "OR C.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM orvex_fis.filial F "
      "WHERE F.CODIGO_EMPRESA_FILIAL = :CODIGO_EMPRESA))");
  sgPesquisa1.Operator = forms::Operador::Iniciado;
  sgPesquisa1.MsgNotFound = "Conta Não Encontrada";
  // Result and ResultDesc are positions in the SELECT list above, counted from 1: 3 is "ID" and 2
  // is "Nome". Reordering those columns means changing these numbers too.
  sgPesquisa1.Result = 3;
  sgPesquisa1.ResultDesc = 2;
  // Bank and company are supplied at search time, not here in the constructor, because one screen
  // object serves many batches.
  sgPesquisa1.OnParam = [this](forms::Lookup& l) {
    l.setParam("CODIGO_BANCO", remessa().field("CODIGO_BANCO"));
    l.setParam("CODIGO_EMPRESA", remessa().field("CODIGO_EMPRESA"));
  };
  // Storing the key in the row matters for what follows: RegraConta() then finds the account by
  // key and no longer by the typed number.
  sgPesquisa1.writeReturn = [this](const Value& id) { remessa().set("SEQUENCIAL_CONTA_CORRENTE", id); };
}

// Gives 0 when the list has no current row, so callers can pass the result to a query without
// checking first.
double ArquivoRemessaDetalhe::sequencialRemessa() const {
  const auto& m = lista.Main;
  return m.eof() ? 0 : m.field("SEQUENCIAL_REMESSA").asDouble();
}

// DATA_ENVIO alone decides whether the batch counts as generated; desfazer() reopens a batch by
// clearing it.
bool ArquivoRemessaDetalhe::gerada() const { return !lista.Main.fieldIsNull("DATA_ENVIO"); }

// A null account becomes 0, which aplicarLayout() and RegraConta() treat as "no account yet".
double ArquivoRemessaDetalhe::contaRemessa() const {
  return lista.Main.fieldIsNull("SEQUENCIAL_CONTA_CORRENTE") ? 0
                                                             : lista.Main.field("SEQUENCIAL_CONTA_CORRENTE").asDouble();
}

bool ArquivoRemessaDetalhe::inserindo() const { return lista.Main.state() == forms::ClientDataset::State::insert; }

// ENVIADO is taken from the batch row, so all instruction rows carry the same SITUACAO text. The
// dataset is replaced as a whole: marks are lost and row indexes kept from before no longer apply.
// Callers refresh the buttons afterwards, since these depend on whether rows exist.
void ArquivoRemessaDetalhe::recarregarInstrucoes() {
  Q_InstrucaoTitulo = db().query(instrucoesSql(), {{"SEQUENCIAL_REMESSA", sequencialRemessa()},
                                                   {"ENVIADO", gerada() ? 1 : 0}});
  forms::asNumbers(Q_InstrucaoTitulo, {"SELECIONA", "VALOR"});
  forms::asDates(Q_InstrucaoTitulo, {"DATA", "DATA_EMISSAO", "DATA_VENCIMENTO_ORIGINAL"});
}

void ArquivoRemessaDetalhe::recarregarResumo() {
  // Per instruction type: distinct titles, and the complement read as a
  // number (numeric complements) or the title values.
  Dataset rows = db().query(resumoSql(), {{"SEQUENCIAL_REMESSA", sequencialRemessa()}});
  // Titles are held in a set so that each counts once per instruction type, while valor adds up
  // every row. Two numeric complements of 5 and 7 on the same title and type give one title and a
  // value of 12.
  struct Soma {
    Value codigo;
    std::string descricao;
    std::set<long long> titulos;
    double valor = 0;
  };
  std::map<long long, Soma> porCodigo;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const long long codigo = rows.at(i, "CODIGO_INSTRUCAO_COBRANCA").asInt();
    Soma& s = porCodigo[codigo];
    s.codigo = rows.at(i, "CODIGO_INSTRUCAO_COBRANCA");
    s.descricao = rows.at(i, "DESCRICAO_INSTRUCAO").asString();
    s.titulos.insert(rows.at(i, "SEQUENCIAL_TITULO_RECEBER").asInt());
    // Type 'N' means the complement is itself the amount, kept as text; for the other types the
    // title's value is added.
    s.valor += rows.at(i, "TIPO_COMPLEMENTO").asString() == "N" ? TextoParaValor(rows.at(i, "COMPLEMENTO").asString(), 0)
                                                                : rows.at(i, "VALOR").asDouble();
  }
  std::vector<const Soma*> ordem;
  // Pointers into the map are enough here, because map nodes do not move and nothing is inserted
  // after this point.
  for (const auto& [k, s] : porCodigo) ordem.push_back(&s);
  // The map delivers ascending codes and the stable sort keeps that order among equal
  // descriptions, so the summary does not shuffle between reloads.
  std::stable_sort(ordem.begin(), ordem.end(), [](const Soma* a, const Soma* b) { return a->descricao < b->descricao; });
  Q_Resumo = Dataset({"CODIGO_INSTRUCAO_COBRANCA", "DESCRICAO_INSTRUCAO", "QUANTIDADE_TITULO", "VALOR"});
  for (const Soma* s : ordem)
    Q_Resumo.appendRow({s->codigo, s->descricao, static_cast<long long>(s->titulos.size()), s->valor});
}

// The left join keeps a batch without an account visible. A status or account type outside the
// listed codes gives a null description, since the CASEs have no ELSE.
void ArquivoRemessaDetalhe::recarregarSituacao() {
  Q_SituacaoRemessa = db().query(
      "SELECT CASE R.SITUACAO WHEN 'G' THEN 'Gerada' WHEN 'E' THEN 'Enviada' WHEN 'F' THEN 'Falha' END DESC_SITUACAO, "
      "R.NOME_ARQUIVO, R.ARQUIVO, R.MENSAGEM, "
      "CASE C.TIPO_REMESSA WHEN 'SM' THEN 'Tellwind (Manual)' WHEN 'PM' THEN 'PlugBoleto (Manual)' "
      "WHEN 'PA' THEN 'PlugBoleto (Automático)' END DESC_TIPO_REMESSA, R.SEQUENCIAL_REMESSA "
      "FROM orvex_fin.remessa R LEFT JOIN orvex_fin.conta_corrente C "
      "ON C.SEQUENCIAL_CONTA_CORRENTE = R.SEQUENCIAL_CONTA_CORRENTE WHERE R.SEQUENCIAL_REMESSA = :SEQUENCIAL_REMESSA",
      {{"SEQUENCIAL_REMESSA", sequencialRemessa()}});
}

bool ArquivoRemessaDetalhe::linhaAdvertencia(std::size_t row) const {
  const std::string s = Q_InstrucaoTitulo.at(row, "SITUACAO").asString();
  return !s.empty() && s[0] == 'A';
}

// Loads the bank's settings with the account's overrides merged in by the query, so readers of
// Q_Banco need not know which level a value came from. With account 0 the join takes in all
// accounts of the bank, and the first row belongs to the lowest account key. A bank without
// accounts still yields its own row.
void ArquivoRemessaDetalhe::abrirQ_Banco(double codigoBanco, double sequencialConta) {
  // The account's setting, as it stands, wins over the bank's when it holds
  // something besides blanks.
  auto pick = [](const char* col) {
    return std::string("CASE WHEN TRIM(COALESCE(C.") + col + ", '')) <> '' THEN C." + col + " ELSE B." + col +
           " END " + col;
  };
  // For numbers only null falls through to the bank, so a 0 stored on the account is a real
  // setting and wins over the bank's value.
  auto pickNum = [](const char* col) { return std::string("COALESCE(C.") + col + ", B." + col + ") " + col; };
  // The layout falls from account to bank to CNAB400 and is upper-cased: a blank account and a
  // bank holding "cnab240" give "CNAB240". When the account has no dotless prefix, it is derived
  // by removing the dots from the bank's prefix.
  const std::string sql =
      "SELECT B.CODIGO_BANCO, B.NOME, UPPER(COALESCE(NULLIF(TRIM(COALESCE(NULLIF(TRIM(C.LAYOUT_ARQUIVO_REMESSA), ''), "
      "B.LAYOUT_ARQUIVO_REMESSA)), ''), 'CNAB400')) LAYOUT_ARQUIVO_REMESSA, " +
      pick("REMESSA_COBRANCA_ELETRONICA") + ", " + pick("PREFIXO_REMESSA") + ", " + pick("EXTENSAO_REMESSA") +
      ", COALESCE(NULLIF(TRIM(C.PREFIXO_REMESSA_SEM_PONTO), ''), TRIM(REPLACE(B.PREFIXO_REMESSA, '.', ''))) "
      "PREFIXO_REMESSA_SEM_PONTO, COALESCE(C.IGNORAR_PREFIXO_REMESSA, 0) IGNORAR_PREFIXO_REMESSA, "
      "COALESCE(C.IGNORAR_EXTENSAO_REMESSA, 0) IGNORAR_EXTENSAO_REMESSA, " +
      pickNum("SEQ_CONTA_CREDITO") + ", " + pickNum("COBRANCA_CAUCIONADA") + ", " + pick("RETORNO_DATA_BAIXA_TITULO") +
      ", " + pickNum("DIAS_CREDITO_CAUCIONADA") + ", " + pick("RETORNO_COBRANCA_ELETRONICA") + ", " +
      pickNum("VALIDA_PREFIXO_EXT_RETORNO") + ", " + pick("PREFIXO_RETORNO") + ", " + pick("EXTENSAO_RETORNO") +
      " FROM orvex_fin.banco B LEFT JOIN (SELECT CC.*, AG.CODIGO_BANCO BANCO_AGENCIA FROM orvex_fin.conta_corrente CC "
      "JOIN orvex_fin.agencia AG ON AG.SEQUENCIAL_AGENCIA = CC.SEQUENCIAL_AGENCIA) C "
      "ON C.BANCO_AGENCIA = B.CODIGO_BANCO AND (COALESCE(:SEQUENCIAL_CONTA, 0) = 0 "
      "OR C.SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL_CONTA) "
      "WHERE B.CODIGO_BANCO = :CODIGO_BANCO ORDER BY C.SEQUENCIAL_CONTA_CORRENTE";
  Q_Banco = db().query(sql, {{"CODIGO_BANCO", codigoBanco}, {"SEQUENCIAL_CONTA", sequencialConta}});
}

// Hands out whichever dataset fonteRemessa points at, so that code reading the titles need not
// know the source. The reference is to a member and sees later reloads of that same dataset, but
// not a change of fonteRemessa.
const Dataset& ArquivoRemessaDetalhe::Q_Remessa() const {
  switch (fonteRemessa) {
    case FonteRemessa::itau: return Q_ArquivoItau;
    case FonteRemessa::real: return Q_ArquivoReal;
    default: return qryRemessaCNAB400;
  }
}

void ArquivoRemessaDetalhe::abrirQ_Parametros(double codigoEmpresa) {
  // The company drives the left join, so one without a parameters row still returns its name and
  // tax number, with a null directory. The nested REPLACEs strip dots, dashes, slashes, blanks and
  // the text 'CPF' from the tax number.
  Q_Parametros = db().query(
      "SELECT P.DIRETORIO_REMESSA, E.RAZAO_SOCIAL, REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(E.CNPJ, '.', ''), '-', ''), "
      "'/', ''), ' ', ''), 'CPF', '') CNPJ_CEDENTE FROM orvex_fis.empresa E LEFT JOIN orvex_fin.parametros P "
      "ON P.CODIGO_EMPRESA = E.CODIGO_EMPRESA WHERE E.CODIGO_EMPRESA = :EMPRESA",
      {{"EMPRESA", codigoEmpresa}});
}

void ArquivoRemessaDetalhe::aplicarLayout() {
  const double conta = contaRemessa();
  // Without an account the current choice stays; show() has already set it to 1 by then.
  if (conta <= 0) return;
  // Q_ContaCorrente: the account's layout.
  Value layout = db().scalar("SELECT LAYOUT_REMESSA FROM orvex_fin.conta_corrente WHERE SEQUENCIAL_CONTA_CORRENTE = :c",
                             {{"c", conta}});
  const long long i = layout.asInt(1);
  // Only 0 to 3 are accepted as layout indexes; a stored 7, for example, selects 1.
  rgLayout = i >= 0 && i <= 3 ? static_cast<int>(i) : 1;
}

// Must run after recarregarInstrucoes(), because removal is allowed only when the loaded dataset
// has rows. Undo is the exact opposite of generate and add: it is enabled only once the batch is
// generated.
void ArquivoRemessaDetalhe::setButtons() {
  const bool enviada = gerada();
  const bool linhas = !Q_InstrucaoTitulo.empty();
  b_EnviarHabilitado = !enviada;
  b_cancelaHabilitado = enviada;
  b_AdicionaHabilitado = !enviada;
  b_ExcluiHabilitado = !enviada && linhas;
  b_removeHabilitado = b_ExcluiHabilitado;
}

// Prepares the screen for the row the list stands on, either an existing batch or one just
// inserted by novo(). The order matters: rows are loaded before the buttons are set, the row's
// state decides what can be edited, and the list's account is applied last because it overrides
// earlier steps.
void ArquivoRemessaDetalhe::show() {
  modalResult = ModalResult::none;
  // A generation of this batch interrupted by a crash: its file completed
  // or removed before the batch is shown, so that the screen tells the truth.
  if (!inserindo()) ConfereGeracaoInterrompida(db(), ui(), sequencialRemessa());
  // 1. Header editing follows the row's state.
  dataSomenteLeitura = true;
  numeroEditavel = contaEditavel = pesquisaContaHabilitada = inserindo();
  aba = "Remessa";
  rgLayout = 1;
  DBEditNUMERO_CONTA = remessa().eof() ? std::string() : remessa().field("NUMERO_CONTA").asString();
  DBTextNOME_CONTA_CORRENTE = remessa().eof() ? std::string() : remessa().field("NOME_CONTA_CORRENTE").asString();
  // 2. Undo permission (hidden on any error).
  try {
    Dataset p = db().query(
        "SELECT PERMITE_DESFAZER_REMESSA_BANC FROM orvex_rh.funcionario WHERE UPPER(USERNAME) = UPPER(\"orvex.user\"())");
    // No employee row for the current user means no permission; so does any value other than 1.
    permiteDesfazer_ = !p.empty() && p.row(0)[0].asInt() == 1;
  } catch (const DbError&) {
    permiteDesfazer_ = false;
  }
  b_cancelaVisivel = permiteDesfazer_;
  // 3, 4. Rows, summary, buttons.
  recarregarInstrucoes();
  recarregarResumo();
  setButtons();
  // 5. A new batch of a bank without a writer warns.
  if (inserindo()) {
    const double banco = remessa().field("CODIGO_BANCO").asDouble();
    const std::string rotina =
        db().scalar("SELECT TRIM(REMESSA_COBRANCA_ELETRONICA) FROM orvex_fin.banco WHERE CODIGO_BANCO = :b", {{"b", banco}})
            .asString();
    const long long cobrebem = db()
                                   .scalar("SELECT COUNT(*) FROM orvex_fin.conta_corrente C JOIN orvex_fin.agencia A "
                                           "ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA WHERE A.CODIGO_BANCO = :b "
                                           "AND C.UTILIZA_COBREBEMX = 1",
                                           {{"b", banco}})
                                   .asInt();
    // A bank with no routine is still accepted when at least one of its accounts has
    // UTILIZA_COBREBEMX set. The message only warns; the screen goes on opening.
    if (rotina.empty() && cobrebem == 0) ui().message(MessageKind::alerta, kConfigurarRemessaBanco, Buttons::ok);
  }
  // 6, 7.
  abrirQ_Banco(lista.Codigo_Banco, lista.Sequencial_CT_Corrente);
  aplicarLayout();
  // 8. Messages.
  LBL_Msgs.clear();
  estiloMensagens = EstiloMensagens::simples;
  recarregarSituacao();
  AtualizaMensagensRemessa();
  // 9. The account comes from the list when it has one.
  const std::string contaLista = lista.contaCorrente();
  if (contaLista.find_first_not_of(' ') != std::string::npos) {
    // The list's number goes into the field before the rule reads it: a new
    // row has no number of its own yet, and the rule would miss the
    // account's yearly numbering.
    DBEditNUMERO_CONTA = contaLista;
    try {
      RegraConta();
    } catch (const Abort&) {
      // The rule has shown why; the screen still opens.
    }
    // This overrides step 1: once the account was chosen in the list it is fixed here, even on a
    // new row. Only a list without an account leaves the field and its search open.
    contaEditavel = pesquisaContaHabilitada = false;
  } else {
    contaEditavel = pesquisaContaHabilitada = true;
  }
  if (!DBEditNUMERO_CONTA.empty()) DBTextNOME_CONTA_CORRENTE = lista.FNomeConta;
  // 10.
  b_EnviarCaption = TipoRemessaConta() == "PA" ? "Enviar Arquivo" : "Gerar Arquivo";
}

void ArquivoRemessaDetalhe::numeracaoAnual(double conta) {
  // The year comes from the batch's own date and falls back to today's only when the date is
  // empty, so a batch dated in December and created in January is numbered in the earlier year.
  const auto data = remessa().field("DATA").asDate();
  const long long numero = proximoNumeroRemessaAnual(db(), lista.empresa, remessa().field("CODIGO_BANCO").asDouble(),
                                                     conta, data ? data->year : DateTime::now().year);
  remessa().set("NUMERO_REMESSA", numero);
  // Recorded together with the number put in the row, so that the save knows it was a yearly
  // number, for which account, and can take it again.
  lista.proposta = {true, conta, numero};
}

// Applies the account to a new batch: it finds the account, by key if the row has one and
// otherwise by the typed number, then proposes the batch number. For a row not being inserted,
// only the layout is refreshed, so an existing batch keeps its number.
void ArquivoRemessaDetalhe::RegraConta() {
  if (inserindo()) {
    const double key = contaRemessa();
    const Value empresa = remessa().field("CODIGO_EMPRESA");
    const char* empresaOuFilial =
        "(C.CODIGO_EMPRESA = :empresa OR C.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM orvex_fis.filial F "
        "WHERE F.CODIGO_EMPRESA_FILIAL = :empresa))";
    Dataset contas;
    if (key <= 0) {
      // Leading zeros are ignored on both sides, so "00123" finds an account stored as "123". The
      // search is limited to active accounts of the batch's bank and company. An empty field or no
      // match is not an error here: contas stays empty and the list's number is used below.
      if (auto numero = comoNumero(DBEditNUMERO_CONTA)) {
        contas = db().query(
            std::string("SELECT C.SEQUENCIAL_CONTA_CORRENTE, C.NUMERACAO_REMESSA_ANUAL FROM orvex_fin.conta_corrente C "
                        "JOIN orvex_fin.agencia A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA "
                        "WHERE C.ATIVA = 'S' AND A.CODIGO_BANCO = :banco "
                        "AND LTRIM(C.NUMERO_CONTA, '0') = LTRIM(:numero, '0') AND ") +
                empresaOuFilial + " ORDER BY C.SEQUENCIAL_CONTA_CORRENTE",
            {{"banco", remessa().field("CODIGO_BANCO")}, {"numero", *numero}, {"empresa", empresa}});
      }
      if (contas.size() > 1) {
        ui().message(MessageKind::alerta, kVariasContas, Buttons::ok);
        // Several accounts may share a number once zeros are stripped. The field is emptied before
        // Abort, so the ambiguous number is not read again on the next pass.
        DBEditNUMERO_CONTA.clear();
        throw Abort{};
      }
    } else {
      contas = db().query(std::string("SELECT C.SEQUENCIAL_CONTA_CORRENTE, C.NUMERACAO_REMESSA_ANUAL, C.NUMERO_CONTA, "
                                      "C.NOME_CONTA_CORRENTE FROM orvex_fin.conta_corrente C "
                                      "WHERE C.SEQUENCIAL_CONTA_CORRENTE = :conta AND C.ATIVA = 'S' AND ") +
                              empresaOuFilial,
                          {{"conta", key}, {"empresa", empresa}});
      // The number and name are copied from the account record, so the row agrees with its key. An
      // inactive account or one of another company finds nothing and leaves both as they were.
      if (!contas.empty()) {
        remessa().set("NUMERO_CONTA", contas["NUMERO_CONTA"]);
        remessa().set("NOME_CONTA_CORRENTE", contas["NOME_CONTA_CORRENTE"]);
        DBEditNUMERO_CONTA = contas["NUMERO_CONTA"].asString();
      }
    }
    // Read by position: both SELECTs above must keep the account key as column 0 and the yearly
    // flag as column 1.
    if (!contas.empty() && contas.row(0)[1].asInt() == 1) {
      numeracaoAnual(contas.row(0)[0].asDouble());
    } else {
      // Without yearly numbering, the number the list holds is used, and the proposal is marked as
      // not yearly while keeping the account it already had.
      remessa().set("NUMERO_REMESSA", lista.Numero_Remessa);
      lista.proposta = {false, lista.proposta.conta, static_cast<long long>(lista.Numero_Remessa)};
    }
  }
  aplicarLayout();
}

void ArquivoRemessaDetalhe::sairNumeroConta() { RegraConta(); }

bool ArquivoRemessaDetalhe::pesquisarConta() {
  // The flag is tested here as well as on the button, so a call by another route cannot change the
  // account of a locked batch.
  if (!pesquisaContaHabilitada) return false;
  if (!sgPesquisa1.click()) return false;
  DBTextNOME_CONTA_CORRENTE = sgPesquisa1.Description;
  RegraConta();
  return true;
}

// Decides what the message label shows. Recorded errors take precedence: 3 rows give "Existem 3
// falha(s)" in the failure style, and only with none does the batch's own MENSAGEM appear. The
// count and text are read again on each call, so it can be used after anything that may have
// logged errors.
void ArquivoRemessaDetalhe::AtualizaMensagensRemessa() {
  Q_ErrosRemessa = db().query(
      "SELECT ERRO FROM orvex_fin.erros_remessa_plugboleto WHERE SEQUENCIAL_REMESSA = :s ORDER BY DATA_INCLUSAO, "
      "ID_ERROS_REMESSA_PLUGBOLETO",
      {{"s", sequencialRemessa()}});
  Q_CountErrors = db()
                      .scalar("SELECT COUNT(*) QT_ERROS FROM orvex_fin.erros_remessa_plugboleto "
                              "WHERE SEQUENCIAL_REMESSA = :s",
                              {{"s", sequencialRemessa()}})
                      .asInt();
  recarregarSituacao();
  if (Q_CountErrors == 0) {
    LBL_Msgs = Q_SituacaoRemessa.empty() ? std::string() : Q_SituacaoRemessa["MENSAGEM"].asString();
    estiloMensagens = EstiloMensagens::mensagem;
  } else {
    LBL_Msgs = "Existem " + std::to_string(Q_CountErrors) + " falha(s)";
    estiloMensagens = EstiloMensagens::falhas;
  }
}

void ArquivoRemessaDetalhe::clicarMensagens() {
  if (!mensagensClicavel()) return;
  const long long chave = static_cast<long long>(sequencialRemessa());
  if (falhas()) falhas()(*this, chave);
  else mostraFalhas(*this, chave);
}

void ArquivoRemessaDetalhe::adicionar() {
  if (!b_AdicionaHabilitado) return;
  if (remessa().editing()) {
    // The batch has to be saved before instructions are chosen, because they refer to it by
    // SEQUENCIAL_REMESSA. Once it is saved, the header fields are locked just as for an existing
    // batch.
    remessa().postApply();
    if (lista.control.AfterChange) lista.control.AfterChange();
    numeroEditavel = contaEditavel = pesquisaContaHabilitada = false;
  }
  aplicarLayout();
  {
    // The inner block destroys the selection screen before the rows are reloaded.
    ArquivoRemessaDetalheAdiciona selecao(*this);
    selecao.onShow();
    ui().runModal(selecao);
  }
  recarregarInstrucoes();
  recarregarResumo();
  const bool linhas = !Q_InstrucaoTitulo.empty();
  // Stricter than setButtons(): coming back without any instruction also disables generation. The
  // sent state needs no test, because adding is refused on a generated batch.
  b_EnviarHabilitado = b_ExcluiHabilitado = b_removeHabilitado = linhas;
}

// Asks the database instead of trusting gerada(), because another session may have generated the
// file after this row was loaded. Throws Abort when it has, so callers must check before they
// delete anything.
void ArquivoRemessaDetalhe::verificaDelecaoInstrucao(double seqRemessa, double seqInstrucao) {
  const long long n = db()
                          .scalar("SELECT COUNT(*) FROM orvex_fin.instrucao_titulo I JOIN orvex_fin.remessa R "
                                  "ON R.SEQUENCIAL_REMESSA = I.SEQUENCIAL_REMESSA "
                                  "WHERE I.SEQUENCIAL_INSTRUCAO_RECEBER = :instrucao AND R.SEQUENCIAL_REMESSA = :remessa "
                                  "AND R.DATA_ENVIO IS NOT NULL",
                                  {{"instrucao", seqInstrucao}, {"remessa", seqRemessa}})
                          .asInt();
  if (n > 0) {
    ui().message(MessageKind::confirmacao,
                 "Não é permitida a exclusão da instrução " + Value(seqInstrucao).display() +
                     " pois já foi gerado o arquivo!",
                 Buttons::ok);
    throw Abort{};
  }
}

// Enforces that a title's instructions leave the batch together. With three instructions of a
// title in the batch and two marked, both are refused; with all three marked, they pass. Key 0 of
// the IN list holds what is to be removed and key 99 what was refused, so removerSelecionados()
// must fill key 0 first. The refused keys are returned.
std::vector<double> ArquivoRemessaDetalhe::VerificaInstrucoesRelacionadas() {
  GlobalLibrary& lib = lista.lib();
  lib.limpaClausulaIn(99);
  // Marked instructions per title, in the grid's order.
  std::vector<long long> titulos;
  // The map gives quick access by title but iterates by key; the separate vector remembers first
  // appearance, so the message lists titles in grid order.
  std::map<long long, std::vector<std::size_t>> marcadas;
  for (std::size_t i = 0; i < Q_InstrucaoTitulo.size(); ++i) {
    if (Q_InstrucaoTitulo.at(i, "SELECIONA").asInt() != 1) continue;
    const long long t = Q_InstrucaoTitulo.at(i, "SEQUENCIAL_TITULO_RECEBER").asInt();
    if (!marcadas.count(t)) titulos.push_back(t);
    marcadas[t].push_back(i);
  }
  std::vector<double> recusadas;
  std::string linhas;
  for (long long t : titulos) {
    const long long noLote = db()
                                 .scalar("SELECT COUNT(*) FROM orvex_fin.instrucao_titulo WHERE "
                                         "SEQUENCIAL_TITULO_RECEBER = :t AND SEQUENCIAL_REMESSA = :r",
                                         {{"t", t}, {"r", sequencialRemessa()}})
                                 .asInt();
    // noLote is counted in the table without the grid's approval filters, so an instruction the
    // grid does not show also holds back its title.
    if (noLote == static_cast<long long>(marcadas[t].size())) continue;
    for (std::size_t i : marcadas[t]) {
      const double key = Q_InstrucaoTitulo.at(i, "SEQUENCIAL_INSTRUCAO_RECEBER").asDouble();
      lib.insereClausulaIn(99, key);
      recusadas.push_back(key);
      linhas += "\nCódigo Instrução " + Q_InstrucaoTitulo.at(i, "CODIGO_INSTRUCAO_COBRANCA").display() +
                " do Título " + Q_InstrucaoTitulo.at(i, "NUMERO_TITULO").asString();
    }
  }
  if (!linhas.empty()) {
    ExibeMensagem(std::string(kInstrucoesRelacionadas) + linhas, MessageKind::alerta);
    // Takes only the refused keys out of the removal list; titles that were marked completely are
    // still removed.
    db().exec("DELETE FROM orvex.clausula_in WHERE CHAVE = 0 AND NUMERO IN "
              "(SELECT R.NUMERO FROM orvex.clausula_in R WHERE R.CHAVE = 99)");
  }
  return recusadas;
}

void ArquivoRemessaDetalhe::removerSelecionados() {
  if (!b_ExcluiHabilitado) return;
  if (ExibeMensagem(kDesejaRemoverSelecionados, MessageKind::confirmacao) != Answer::yes) return;
  GlobalLibrary& lib = lista.lib();
  // Leftovers under key 0, such as those of a run that ended in Abort, would otherwise be removed
  // along with the current selection.
  lib.limpaClausulaIn(0);
  for (std::size_t i = 0; i < Q_InstrucaoTitulo.size(); ++i) {
    if (Q_InstrucaoTitulo.at(i, "SELECIONA").asInt() != 1) continue;
    const double key = Q_InstrucaoTitulo.at(i, "SEQUENCIAL_INSTRUCAO_RECEBER").asDouble();
    // Runs for each key while the list is still being built, so one generated instruction stops
    // the removal before anything is deleted.
    verificaDelecaoInstrucao(sequencialRemessa(), key);
    lib.insereClausulaIn(0, key);
  }
  VerificaInstrucoesRelacionadas();
  {
    Transaction tx(db());
    lib.limpaClausulaIn(99);
    // No batch is passed: the selection was prepared beforehand as the keys remaining under 0,
    // which is why the related-title check has to come before this call.
    db().exec("SELECT \"orvex_fin.pkg_instrucao_titulo.remove_instrucao_remessa\"()");
    tx.commit();
  }
  recarregarInstrucoes();
  recarregarResumo();
  setButtons();
}

void ArquivoRemessaDetalhe::removerTodos() {
  if (!b_removeHabilitado) return;
  if (ExibeMensagem(kDesejaRemoverTodos, MessageKind::confirmacao) != Answer::yes) return;
  {
    Transaction tx(db());
    // Here the batch key is the argument, so no keys are staged and the grid's marks play no part.
    db().exec("SELECT \"orvex_fin.pkg_instrucao_titulo.remove_instrucao_remessa\"(:sequencial_remessa)",
              {{"sequencial_remessa", sequencialRemessa()}});
    tx.commit();
  }
  recarregarInstrucoes();
  recarregarResumo();
  setButtons();
}

void ArquivoRemessaDetalhe::desfazer() {
  // Two separate conditions: visible reflects the user's permission, read in show(), and enabled
  // reflects that the batch has been generated.
  if (!b_cancelaVisivel || !b_cancelaHabilitado) return;
  if (ExibeMensagem(kDesejaDesfazer, MessageKind::confirmacao) != Answer::yes) return;
  remessa().edit();
  remessa().set("DATA_ENVIO", Value());
  remessa().postApply();
  if (lista.control.AfterChange) lista.control.AfterChange();
  // The rows have to be read again because their SITUACAO text was computed from the sent date
  // that has just been cleared.
  recarregarInstrucoes();
  b_EnviarHabilitado = b_ExcluiHabilitado = b_removeHabilitado = b_AdicionaHabilitado = true;
  b_cancelaHabilitado = false;
}

void ArquivoRemessaDetalhe::gerarArquivo() {
  if (!b_EnviarHabilitado) return;
  if (geracao()) geracao()(*this);
  else geraArquivo(*this);
}

void ArquivoRemessaDetalhe::novo() {
  const std::string tipo = lista.TipoParametrizacaoBoleto();
  // For these account types the wizard takes over, and Abort then keeps the caller from going on
  // with a normal insert.
  if (tipo == "PM" || tipo == "PA") {
    runPlugBoletoWizard(lista);
    throw Abort{};
  }
  // The insert comes first because show() relies on inserindo() to open the fields and propose a
  // number.
  lista.control.postInsert();
  show();
}

std::string ArquivoRemessaDetalhe::TipoRemessaConta() {
  return db()
      .scalar("SELECT TIPO_REMESSA FROM orvex_fin.conta_corrente WHERE SEQUENCIAL_CONTA_CORRENTE = :conta",
              {{"conta", static_cast<long long>(contaRemessa())}})
      .asString();
}

// Type 'PA' keeps the file's text in the ARQUIVO column, so it is written to disk first; for other
// types NOME_ARQUIVO is the path of a file expected to exist already.
void ArquivoRemessaDetalhe::abrirArquivo() {
  if (TipoRemessaConta() == "PA") AbreArquivoAutomatico();
  else AbreArquivoRemessa();
}

void ArquivoRemessaDetalhe::AbreArquivoAutomatico() {
  const std::string arquivo =
      db().scalar("SELECT ARQUIVO FROM orvex_fin.remessa WHERE SEQUENCIAL_REMESSA = :s", {{"s", sequencialRemessa()}})
          .asString();
  // The name is fixed, so each opening overwrites the copy made for the previous batch.
  fs::path path = hostFolder() / "TELLWINDAutomatica.txt";
  {
    // The block closes the stream, and so flushes it, before the file is handed to openFile(). If
    // the program's folder cannot be written, the temporary folder is tried, and path is changed
    // with it so that the right file is opened.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
      path = fs::temp_directory_path() / "TELLWINDAutomatica.txt";
      out.open(path, std::ios::binary | std::ios::trunc);
    }
    out << arquivo << "\r\n";
    // Also catches a failed second open, since writing to an unopened stream leaves it in the
    // failed state.
    if (!out) throw std::runtime_error("Não foi possível gravar " + path.string());
  }
  ui().openFile(path.string());
}

void ArquivoRemessaDetalhe::AbreArquivoRemessa() {
  std::string nome = db()
                         .scalar("SELECT NOME_ARQUIVO FROM orvex_fin.remessa WHERE SEQUENCIAL_REMESSA = :s",
                                 {{"s", sequencialRemessa()}})
                         .asString();
  if (nome.empty()) nome = kArquivoInexistente;
  std::error_code ec;
  // With the error_code overload, a missing or unreadable path yields false and leads to the
  // message instead of an exception.
  if (fs::is_regular_file(nome, ec)) {
    ui().openFile(nome);
  } else {
    ExibeMensagem(nome + " não localizado.", MessageKind::informacao);
  }
}

// Moves the dataset's cursor to the row and leaves it there, which is why both bulk operations
// below return to the first row when they finish.
void ArquivoRemessaDetalhe::marcar(std::size_t row, bool marcado) {
  Q_InstrucaoTitulo.moveTo(row);
  Q_InstrucaoTitulo.set("SELECIONA", marcado ? 1 : 0);
  Q_InstrucaoTitulo.post();
}

void ArquivoRemessaDetalhe::MarcaSelecao(bool marcado) {
  for (std::size_t i = 0; i < Q_InstrucaoTitulo.size(); ++i) marcar(i, marcado);
  Q_InstrucaoTitulo.first();
}

void ArquivoRemessaDetalhe::InverteSelecao() {
  // Each row is read by index before marcar() changes it, so the moving cursor does not affect the
  // test. Any value other than 1 counts as unmarked and becomes 1.
  for (std::size_t i = 0; i < Q_InstrucaoTitulo.size(); ++i)
    marcar(i, Q_InstrucaoTitulo.at(i, "SELECIONA").asInt() != 1);
  Q_InstrucaoTitulo.first();
}

}  // namespace cobranca::remessa
