// The return services on both engines: the title and account search
// order, the liquidation account, the value rules and the messages of row
// completion, the file-name check, and a reader export end to end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "readers/fields.hpp"
#include "readers/reader_engine.hpp"
#include "readers/readers.hpp"
#include "readers/return_services.hpp"
#include "readers/return_store.hpp"
#include "support/bradesco_return.hpp"
#include "support/scripted_ui.hpp"
#include "support/test_db.hpp"

namespace cobranca::readers {
namespace {

class ReturnServicesTest : public test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    Db& d = db();
    for (const char* sql : {
             "INSERT INTO orvex_fis.empresa (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'EMPRESA')",
             "INSERT INTO orvex_fin.banco (CODIGO_BANCO, NOME, PREFIXO_RETORNO, EXTENSAO_RETORNO) "
             "VALUES (237, 'BRADESCO', 'cb', 'ret')",
             "INSERT INTO orvex_fin.agencia (SEQUENCIAL_AGENCIA, CODIGO_BANCO, CODIGO_AGENCIA, DIGITO_AGENCIA) "
             "VALUES (1, 237, '1234', '5')",
             // 11 is the credit account of 10; 13 settles in 11 through its return settings;
             // 12 is found only by number and digit.
             "INSERT INTO orvex_fin.conta_corrente (SEQUENCIAL_CONTA_CORRENTE, CODIGO_EMPRESA, SEQUENCIAL_AGENCIA, "
             "NUMERO_CONTA, DIGITO, ATIVA, COBRANCA_CAUCIONADA, VALIDA_PREFIXO_EXT_RETORNO) VALUES "
             "(11, 1, 1, '99999', '1', 'S', 0, 0)",
             "INSERT INTO orvex_fin.conta_corrente (SEQUENCIAL_CONTA_CORRENTE, CODIGO_EMPRESA, SEQUENCIAL_AGENCIA, "
             "NUMERO_CONTA, DIGITO, ATIVA, SEQ_CONTA_CREDITO, CODIGO_EMPRESA_BANCO, COBRANCA_CAUCIONADA, "
             "VALIDA_PREFIXO_EXT_RETORNO) VALUES (10, 1, 1, '12345', '6', 'S', 11, '4540691', 1, 1)",
             "INSERT INTO orvex_fin.conta_corrente (SEQUENCIAL_CONTA_CORRENTE, CODIGO_EMPRESA, SEQUENCIAL_AGENCIA, "
             "NUMERO_CONTA, DIGITO, ATIVA) VALUES (12, 1, 1, '777', '8', 'S'), (13, 1, 1, '555', '0', 'S')",
             "INSERT INTO orvex_fin.conta_corrente_retorno (SEQUENCIAL_CONTA_CORRENTE, CARTEIRA_BANCO, "
             "SEQUENCIAL_CONTA_LIQUIDACAO) VALUES (13, 0, 11), (12, 0, 11)",
             "INSERT INTO orvex_fin.instrucao_cobranca (CODIGO_INSTRUCAO_COBRANCA, DESCRICAO, GERA_REMESSA) VALUES "
             "(1, 'Entrada Confirmada', 0), (2, 'Liquidação', 0), (3, 'Pedido de Baixa', 1)",
             "INSERT INTO orvex_fin.instrucao_banco (ID_INSTRUCAO_BANCO, CODIGO_BANCO, CODIGO_INSTRUCAO_COBRANCA, "
             "CODIGO_INSTRUCAO, LIQUIDA_TITULO) VALUES (1, 237, 3, 2, 0), (2, 237, 1, 2, 0), (3, 237, 2, 6, 1)",
             "INSERT INTO orvex_fin.historico_bancario (CODIGO_HISTORICO, DESCRICAO, CODIGO_ESPECIE_MOVIMENTO) "
             "VALUES (1, 'Recebimento', 'CR')",
             "INSERT INTO orvex_fin.parametros (CODIGO_EMPRESA, CODIGO_HISTORICO, CODIGO_TIPO_BAIXA, CONTA_ACRESCIMO1, "
             "CONTA_DESCONTO1, TIPO_DESCONTO_COBRANCA) VALUES (1, 1, 3, 100, 200, 'N')",
             "INSERT INTO orvex_fin.titulo_receber (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, VALOR, CODIGO_EMPRESA, "
             "CODIGO_EMPRESA_LOCAL, NUMERO_TITULO_BANCO, CODIGO_BANCO, SEQUENCIAL_CONTA_CORRENTE, DATA_VENCIMENTO, "
             "DESCONTO, DATA_DESCONTO) VALUES "
             "(500, 'NF123-1', 100.00, 1, 1, '123456', 237, 10, '2025-05-10', 5, '2025-05-20'), "
             "(501, 'NF124-1', 100.00, 1, 1, '.', 237, 10, '2025-06-10', NULL, NULL)",
         })
      d.exec(sql);
    setUi(ui_);
    setCenturyReferenceYear(2025);
  }
  void TearDown() override {
    setUi(nullptr);
    DbTest::TearDown();
  }
  ReturnServices services(double batchAccount = 0) { return ReturnServices(lib(), {237, batchAccount}, *ui_); }

  ReturnRow row(int occurrence, double paid, DateTime movement) {
    ReturnRow r;
    r.set(Col::CODIGO_OCORRENCIA, occurrence);
    r.set(Col::VALOR_PAGO, paid);
    r.set(Col::DATA_MOVIMENTO, movement);
    return r;
  }

  std::shared_ptr<test::ScriptedUi> ui_ = std::make_shared<test::ScriptedUi>();
};

TEST_P(ReturnServicesTest, TitleSearchOrder) {
  auto s = services();
  EXPECT_EQ(s.buscaTitulo("", 0, 501, 237), 501);              // the key the company wrote
  EXPECT_EQ(s.buscaTitulo("000012345-6", 0, 999, 237), 500);   // digits: dash dropped, zeros vanish
  EXPECT_EQ(s.buscaTitulo("000012345-6", 0, 0, 341), 0);       // another bank's
  EXPECT_EQ(s.buscaTitulo("000012345-6", 11, 0, 237), 500);    // not of that account: found without it
  EXPECT_EQ(s.buscaTitulo("ABC", 0, 0, 237), 0);               // no digits, no title
  // A title of bank 341 and account 13 whose correspondent is bank 237, account 12,
  // with the same digits as 500: the account decides, else the first by key.
  db().exec("INSERT INTO orvex_fin.banco (CODIGO_BANCO, NOME) VALUES (341, 'ITAU')");
  db().exec("INSERT INTO orvex_fin.titulo_receber (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, VALOR, CODIGO_EMPRESA, "
            "NUMERO_TITULO_BANCO, CODIGO_BANCO, BANCO_CORRESPONDENTE, SEQUENCIAL_CONTA_CORRENTE, "
            "SEQ_CONTA_CORRESPONDENTE) VALUES (502, 'NF125-1', 50.00, 1, '0012-3456', 341, 237, 13, 12)");
  auto again = services();  // a new import: the titles' digits are read once per import
  struct Case {
    double account;
    int bank;
    double title;
  };
  for (const Case& c : {Case{0, 237, 500}, Case{12, 237, 502}, Case{13, 237, 502}, Case{10, 237, 500},
                        Case{11, 237, 500}, Case{0, 341, 502}, Case{10, 341, 502}})
    EXPECT_EQ(again.buscaTitulo("123456", c.account, 0, c.bank), c.title) << c.account << " " << c.bank;
  db().exec("UPDATE orvex_fin.titulo_receber SET IDENTIFICADOR_TITULO_BANCO = 777 WHERE SEQUENCIAL_TITULO_RECEBER = 501");
  EXPECT_EQ(s.buscaTituloIdentificador(777), 501);
  EXPECT_EQ(s.buscaTituloIdentificador(0), 0);
}

TEST_P(ReturnServicesTest, AccountSearchOrderAndLiquidationAccount) {
  auto s = services();
  struct Case {
    const char* what;
    AccountQuery q;
    double credit, named, caucionada;
  };
  const std::vector<Case> cases = {
      {"key, credit account", {"", 10, 0, 0, 0, 237}, 11, 10, 1},
      {"key, liquidation account", {"", 13, 0, 0, 0, 237}, 11, 13, 0},
      {"account number", {"", 0, 0, 0, 99999, 237}, 11, 11, 0},
      {"company code as a number", {"0004540691", 0, 0, 0, 0, 237}, 11, 10, 1},
      {"company code as text", {"4540691", 0, 0, 0, 0, 237}, 11, 10, 1},
      {"number and digit: no liquidation account", {"", 0, 0, 0, 7778, 237}, 12, 12, 0},
      {"another bank's account", {"", 0, 0, 0, 99999, 341}, 0, 0, 7},
  };
  for (const auto& c : cases) {
    double caucionada = 7;
    const AccountMatch m = s.buscaContaCorrente(c.q, caucionada);
    EXPECT_EQ(m.credit, c.credit) << c.what;
    EXPECT_EQ(m.named, c.named) << c.what;
    EXPECT_EQ(caucionada, c.caucionada) << c.what;
  }
}

TEST_P(ReturnServicesTest, CompletionValueRules) {
  auto s = services();
  struct Case {
    double paid;
    DateTime movement;
    double bruto, acrescimo, desconto;
  };
  const std::vector<Case> cases = {
      {105.00, {2025, 5, 15}, 100.00, 5.00, 0},   // paid more: the rest is interest
      {95.00, {2025, 5, 15}, 100.00, 0, 5.00},    // discount still valid: 5 % of the open amount
      {95.00, {2025, 5, 25}, 100.00, 0, 5.00},    // after the discount date: the difference
      {0, {2025, 5, 25}, 0, 0, 0},                // a registration: nothing paid
      {0, {2025, 5, 15}, 5.00, 0, 5.00},          // nothing paid, discount valid
  };
  for (const auto& c : cases) {
    ReturnRow r = row(6, c.paid, c.movement);
    EXPECT_TRUE(s.completaRetorno(r, {}, 500, 10, 11));
    EXPECT_DOUBLE_EQ(r.get(Col::VALOR_BRUTO).asDouble(), c.bruto) << c.paid;
    EXPECT_DOUBLE_EQ(r.get(Col::VALOR_ACRESCIMO).asDouble(), c.acrescimo) << c.paid;
    EXPECT_DOUBLE_EQ(r.get(Col::VALOR_DESCONTO).asDouble(), c.desconto) << c.paid;
    EXPECT_DOUBLE_EQ(r.get(Col::VALOR_TITULO).asDouble(), 100.00);
  }
  // A receipt already booked: no discount by percentage.
  db().exec("INSERT INTO orvex_fin.recebimento_titulo (SEQUENCIAL_RECEBIMENTO, SEQUENCIAL_TITULO_RECEBER, VALOR_RECEBIDO) "
            "VALUES (1, 500, 40.00)");
  // Each import reads the titles afresh: a new one sees the receipt.
  auto next = services();
  ReturnRow r = row(6, 0, {2025, 5, 15});
  next.completaRetorno(r, {}, 500, 10, 11);
  EXPECT_DOUBLE_EQ(r.get(Col::VALOR_TITULO).asDouble(), 60.00);
  EXPECT_DOUBLE_EQ(r.get(Col::VALOR_DESCONTO).asDouble(), 0);
}

TEST_P(ReturnServicesTest, CompletionColumnsAndMessages) {
  auto s = services();
  ReturnRow r = row(2, 0, {2025, 5, 15});
  EXPECT_TRUE(s.completaRetorno(r, {}, 500, 10, 11));
  EXPECT_EQ(r.get(Col::DESCRICAO_OCORRENCIA).asString(), "Entrada Confirmada");  // not the remittance instruction
  EXPECT_EQ(r.get(Col::VENCIDO).asInt(), 1);
  EXPECT_EQ(r.get(Col::DATA_VENCIMENTO).asDate(), (DateTime{2025, 5, 10}));
  EXPECT_EQ(r.get(Col::NUMERO_TITULO).asString(), "NF123-1");
  EXPECT_EQ(r.get(Col::ATUALIZA_NOSSO_NUMERO).asInt(), 0);
  EXPECT_EQ(r.get(Col::CODIGO_ESPECIE_MOVIMENTO).asString(), "CR");
  EXPECT_EQ(r.get(Col::CONTA_ACRESCIMO1).asInt(), 100);
  EXPECT_EQ(r.get(Col::NUMERO_CONTA_CORRENTE).asString(), "99999");
  EXPECT_EQ(r.get(Col::NUMERO_AGENCIA).asString(), "1234");
  EXPECT_TRUE(r.get(Col::OBS_IMPORTACAO).isNull());

  ReturnRow noNumber = row(2, 0, {2025, 5, 15});
  s.completaRetorno(noNumber, {}, 501, 10, 11);
  EXPECT_EQ(noNumber.get(Col::ATUALIZA_NOSSO_NUMERO).asInt(), 1);
  EXPECT_EQ(noNumber.get(Col::VENCIDO).asInt(), 0);

  struct Case {
    double title, account;
    int occurrence;
    std::string obs;
  };
  const std::vector<Case> cases = {
      {999, 999, 2, "Chave Tít(999) Chave Conta Corrente(999) não encontrados!"},
      {999, 11, 2, "Chave Tít(999) não encontrado!"},
      {500, 999, 2, "Chave Conta Corrente(999) não encontrados!"},
      {500, 11, 99,
       "Chave Tít(500) - Código Instrução (99) Não Cadastrado para esse Banco. Por favor Verifique no cadasro de "
       "Instrução Cobrança, Grade Instrução Banco !"},
  };
  for (const auto& c : cases) {
    ReturnRow x = row(c.occurrence, 10, {2025, 5, 15});
    const bool found = s.completaRetorno(x, {}, c.title, c.account, c.account);
    EXPECT_EQ(found, c.occurrence == 99) << c.obs;  // the unmapped code still found both
    EXPECT_EQ(x.get(Col::OBS_IMPORTACAO).asString(), c.obs);
    if (c.occurrence == 99) {
      EXPECT_TRUE(x.get(Col::NUMERO_AGENCIA).isNull());
    }
  }

  // Discounts that must become abatement instructions, with none configured: the record is dropped.
  db().exec("UPDATE orvex_fin.parametros SET TIPO_DESCONTO_COBRANCA = 'I'");
  auto next = services();
  ReturnRow a = row(2, 0, {2025, 5, 15});
  EXPECT_THROW(next.completaRetorno(a, {}, 500, 10, 11), RecordAbort);
  ASSERT_FALSE(ui_->shown.empty());
  EXPECT_EQ(ui_->shown.back().text.substr(0, 40), "Nos parametros financeiros foi informado");
}

// Completion and the account search answer with the ERP's routines
// (occurrence mapping, account-for-return settings, open amount), so an
// import agrees with the rest of the system where the rules are subtle.
TEST_P(ReturnServicesTest, CompletionFollowsTheErpRoutines) {
  Db& d = db();
  // Two return-only types for occurrence 9: the bank's first entry wins.
  d.exec("INSERT INTO orvex_fin.instrucao_banco (ID_INSTRUCAO_BANCO, CODIGO_BANCO, CODIGO_INSTRUCAO_COBRANCA, "
         "CODIGO_INSTRUCAO, LIQUIDA_TITULO) VALUES (4, 237, 2, 9, 0), (5, 237, 1, 9, 0)");
  // Account 10 has its own history and kind of write-off for carteira 9;
  // account 13 settles in 12 for carteira 9 and in 11 for any other.
  d.exec("INSERT INTO orvex_fin.conta_corrente_retorno (SEQUENCIAL_CONTA_CORRENTE, CARTEIRA_BANCO, "
         "SEQUENCIAL_CONTA_LIQUIDACAO, CODIGO_HISTORICO, CODIGO_TIPO_BAIXA) VALUES (10, 9, NULL, 7, 8), (13, 9, 12, NULL, NULL)");
  auto s = services();
  const int viaRoutine = static_cast<int>(
      d.scalar("SELECT \"orvex_fin.pkg_instrucao_cobranca.troca_instrucao_cobranca\"(237, 9, 'RET')").asInt());
  EXPECT_EQ(viaRoutine, 2);
  EXPECT_EQ(s.trocaInstrucaoRetorno(9, 237), viaRoutine);
  EXPECT_EQ(s.trocaInstrucaoRetorno(99, 237), 0);  // the routine's null: no instruction

  struct Case {
    double carteira;
    long long historico, tipoBaixa;
  };
  for (const Case& c : {Case{9, 7, 8}, Case{5, 1, 3}}) {  // else the financial parameters'
    ReturnRow r = row(9, 0, {2025, 5, 15});
    r.set(Col::CARTEIRA_BANCO, c.carteira);
    EXPECT_TRUE(s.completaRetorno(r, {}, 500, 10, 11));
    EXPECT_EQ(r.get(Col::DESCRICAO_OCORRENCIA).asString(), "Liquidação");
    EXPECT_EQ(r.get(Col::CODIGO_HISTORICO).asInt(), c.historico) << c.carteira;
    EXPECT_EQ(r.get(Col::CODIGO_TIPO_BAIXA).asInt(), c.tipoBaixa) << c.carteira;
    // Numbers on both engines (the embedded one hands the expression over as text).
    EXPECT_TRUE(r.get(Col::CODIGO_HISTORICO).isInt()) << c.carteira;
    EXPECT_TRUE(r.get(Col::CODIGO_TIPO_BAIXA).isInt()) << c.carteira;
  }
  for (const auto& [carteira, credit] : {std::pair{9.0, 12.0}, std::pair{5.0, 11.0}}) {
    double caucionada = 0;
    EXPECT_EQ(s.buscaContaCorrente({"", 13, carteira, 500, 0, 237}, caucionada).credit, credit) << carteira;
  }

  // Received more than its value: the open amount is 0, and all that is paid is interest.
  d.exec("INSERT INTO orvex_fin.recebimento_titulo (SEQUENCIAL_RECEBIMENTO, SEQUENCIAL_TITULO_RECEBER, VALOR_RECEBIDO) "
         "VALUES (1, 500, 150.00)");
  auto next = services();
  ReturnRow over = row(6, 10.00, {2025, 5, 25});
  next.completaRetorno(over, {}, 500, 10, 11);
  EXPECT_DOUBLE_EQ(over.get(Col::VALOR_TITULO).asDouble(), 0);
  EXPECT_DOUBLE_EQ(over.get(Col::VALOR_BRUTO).asDouble(), 0);
  EXPECT_DOUBLE_EQ(over.get(Col::VALOR_ACRESCIMO).asDouble(), 10.00);
}

TEST_P(ReturnServicesTest, FileNameCheck) {
  auto withAccount = services(10);
  EXPECT_TRUE(withAccount.validaArquivoRetorno("/tmp/x/cb150525.ret", 237));   // both sides upper-cased
  EXPECT_FALSE(withAccount.validaArquivoRetorno("/tmp/x/XX150525.RET", 237));
  EXPECT_FALSE(withAccount.validaArquivoRetorno("/tmp/x/CB150525.TXT", 237));
  EXPECT_FALSE(withAccount.validaArquivoRetorno("/tmp/x/CB150525", 237));        // no extension
  db().exec("UPDATE orvex_fin.banco SET EXTENSAO_RETORNO = ''");
  EXPECT_FALSE(withAccount.validaArquivoRetorno("/tmp/x/CB150525.RET", 237));    // empty stored extension
  // The account's own prefix and extension count too.
  db().exec("UPDATE orvex_fin.conta_corrente SET PREFIXO_RETORNO = 'RET', EXTENSAO_RETORNO = 'TXT' "
            "WHERE SEQUENCIAL_CONTA_CORRENTE = 10");
  EXPECT_TRUE(withAccount.validaArquivoRetorno("/tmp/x/ret.txt", 237));
  // Accounts that do not ask for the check, and a batch without an account.
  EXPECT_TRUE(services(11).validaArquivoRetorno("/tmp/x/anything", 237));
  EXPECT_TRUE(services(0).validaArquivoRetorno("/tmp/x/anything", 237));
}

// A C host's screen through the export: the record's keys find the title
// and the account, completion fills the row, and the export posts it.
TEST_P(ReturnServicesTest, ReaderExportEndToEnd) {
  std::string detail(400, '0');
  auto put = [&](int pos, std::string_view v) { detail.replace(static_cast<std::size_t>(pos - 1), v.size(), v); };
  put(1, "1");
  put(38, "0000000010000000000000500");  // account key 10, title key 500
  put(71, "00000123456");
  put(109, "06");
  put(111, "150525");
  put(254, "0000000009500");
  put(296, "160525");
  put(319, std::string(20, ' '));
  put(395, "000002");
  const auto dir = std::filesystem::temp_directory_path() / ("cobranca_e2e_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto path = dir / "CB150525.RET";
  std::ofstream(path, std::ios::binary) << test::bradescoHeader() << "\r\n" << detail << "\r\n"
                                        << test::bradescoTrailer(3) << "\r\n";

  MemoryReturnScreen screen;
  screen.file = path.string();
  screen.currentBatch = {237, 10};
  screen.log = 5;
  cobranca_return_screen c = screen.contract();
  cobranca_return_screen* ref = &c;
  bradesco(&ref);
  ASSERT_EQ(screen.cdsRetorno.size(), 1u);
  const Dataset& ds = screen.cdsRetorno;
  EXPECT_EQ(ds.at(0, "SEQUENCIAL_TITULO_RECEBER").asInt(), 500);
  EXPECT_EQ(ds.at(0, "SEQUENCIAL_CONTA_CORRENTE").asInt(), 11);
  EXPECT_EQ(ds.at(0, "SEQUENCIAL_CONTA_ORIGINAL").asInt(), 10);
  // Account 10 is pledged: credited on the occurrence date.
  EXPECT_EQ(ds.at(0, "DATA_CREDITO").asDate(), (DateTime{2025, 5, 15}));
  EXPECT_EQ(ds.at(0, "EXECUTA_MOV_BANCARIO").asInt(), 1);
  EXPECT_EQ(ds.at(0, "DESCRICAO_OCORRENCIA").asString(), "Liquidação");
  EXPECT_DOUBLE_EQ(ds.at(0, "VALOR_BRUTO").asDouble(), 100.00);
  EXPECT_DOUBLE_EQ(ds.at(0, "VALOR_DESCONTO").asDouble(), 5.00);
  EXPECT_TRUE(ui_->shown.empty());

  // A name the bank does not accept: the warning, and nothing is read.
  std::filesystem::rename(path, dir / "XX.RET");
  screen.file = (dir / "XX.RET").string();
  c = screen.contract();
  bradesco(&ref);
  EXPECT_EQ(screen.cdsRetorno.size(), 1u);
  ASSERT_EQ(ui_->shown.size(), 1u);
  EXPECT_EQ(ui_->shown[0].text,
            "Nome do arquivo fora do padrão para o Banco Bradesco.\rVerifique os prefixos e extensões de retorno, "
            "cadastrados no Banco.");
  std::filesystem::remove_all(dir);
}

// The export's import ends with no transaction left open, and the keys its
// error rows drew from the sequence are kept: another session sees them
// taken.
TEST_P(ReturnServicesTest, ImportLeavesNoTransactionAndKeepsTheErrorKeys) {
  const auto dir = std::filesystem::temp_directory_path() / ("cobranca_tx_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto path = dir / "CB150525.RET";
  std::ofstream(path, std::ios::binary) << "02RETORNO\r\n1" << std::string(100, '0') << "\r\n9\r\n";  // a short detail

  MemoryReturnScreen screen;
  screen.file = path.string();
  screen.currentBatch = {237, 0};
  screen.log = 5;
  cobranca_return_screen c = screen.contract();
  cobranca_return_screen* ref = &c;
  bradesco(&ref);
  EXPECT_FALSE(db().inTransaction());
  ASSERT_EQ(screen.cdsErros.size(), 1u);
  const long long key = screen.cdsErros.at(0, "ID_LOG_RETORNO_ERRO").asInt();
  auto other = secondSession();
  EXPECT_GT(other->proximoSequencial("ORVEX_FIN.SQ_LOG_RETORNO_ERRO"), key);
  std::filesystem::remove_all(dir);
}

// An import being stored runs in one transaction. On the server a failed
// statement ends the transaction, so each record runs under a savepoint:
// the record whose statement failed is dropped with its error, the records
// after it are read, and the transaction can still be committed.
TEST_P(ReturnServicesTest, OneRecordsFailedStatementKeepsTheOthers) {
  struct FailingOnce : ReturnServices {
    using ReturnServices::ReturnServices;
    Db* db = nullptr;
    double buscaTitulo(std::string_view nosso, double account, double key, int bank) override {
      if (nosso == "00000000002") db->scalar("SELECT COLUNA_QUE_NAO_EXISTE FROM orvex_fin.banco");
      return ReturnServices::buscaTitulo(nosso, account, key, bank);
    }
  };
  const auto dir = std::filesystem::temp_directory_path() / ("cobranca_savepoint_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto path = dir / "CB150525.RET";
  std::ofstream(path, std::ios::binary) << test::joined(test::bradescoFile(3));

  Transaction tx(db());
  MemoryReturnScreen screen;
  screen.file = path.string();
  screen.currentBatch = {237, 0};
  FailingOnce services(lib(), screen.currentBatch, *ui_);
  services.db = &db();
  const ImportReport rep = importReturn(*findReader("bradesco"), screen, services, reasonTexts(), *ui_);
  EXPECT_EQ(rep.rows, 2);
  ASSERT_EQ(rep.dropped.size(), 1u);
  EXPECT_EQ(rep.dropped[0].line, 3);
  ASSERT_EQ(screen.cdsRetorno.size(), 2u);
  EXPECT_EQ(screen.cdsRetorno.at(1, "NOSSO_NUMERO").asString(), "00000000003");
  // The last record completed like the first: its lookups ran.
  EXPECT_EQ(screen.cdsRetorno.at(1, "DESCRICAO_OCORRENCIA").asString(), "Liquidação");
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM orvex_fin.banco").asInt(), 1);
  tx.commit();
  std::filesystem::remove_all(dir);
}

// The reason texts through a C host's screen, and stored with the batch as
// the host saves it: the same text on both engines, accents and all.
TEST_P(ReturnServicesTest, ReasonTextsReachTheHostAndTheStoredRows) {
  auto detail = [](std::string_view occurrence, std::string_view reasons, std::string_view seq) {
    std::string d(400, '0');
    auto put = [&](int pos, std::string_view v) { d.replace(static_cast<std::size_t>(pos - 1), v.size(), v); };
    put(1, "1");
    put(38, "0000000010000000000000500");
    put(71, "00000123456");
    put(109, occurrence);
    put(111, "150525");
    put(319, std::string(20, ' '));
    put(319, reasons);
    put(395, seq);
    return d;
  };
  const auto dir = std::filesystem::temp_directory_path() / ("cobranca_reasons_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto path = dir / "CB150525.RET";
  std::ofstream(path, std::ios::binary) << "02RETORNO\r\n"
                                        << detail("03", "080109", "000002") << "\r\n"
                                        << detail("02", "0017", "000003") << "\r\n"
                                        << detail("06", "0017", "000004") << "\r\n9\r\n";
  const std::vector<std::string> want = {"Nosso número inválido, , Nosso número duplicado",
                                         "Ocorrência aceita, Data de vencimento anterior a data de emissão", ""};

  MemoryReturnScreen screen;
  screen.file = path.string();
  screen.currentBatch = {237, 10};
  Transaction tx(db());
  const StoredBatch opened = openReturnBatch(lib(), screen.currentBatch, screen.file);
  StoredBatch stored = opened;
  screen.log = stored.log;
  cobranca_return_screen c = screen.contract();
  cobranca_return_screen* ref = &c;
  bradesco(&ref);
  ASSERT_EQ(screen.cdsRetorno.size(), want.size());
  for (std::size_t r = 0; r < want.size(); ++r) EXPECT_EQ(screen.cdsRetorno.at(r, "MOTIVO_REJEICAO").asString(), want[r]);
  storeReturnRows(db(), screen, stored);
  tx.commit();
  for (std::size_t r = 0; r < want.size(); ++r) {
    const Value v = db().scalar(
        "SELECT MOTIVO_REJEICAO FROM orvex_fin.arquivo_retorno WHERE SEQUENCIAL_RETORNO = :s AND LINHA = :l",
        {{"s", stored.retorno}, {"l", static_cast<double>(r + 2)}});
    EXPECT_EQ(v.isNull() ? std::string() : v.asString(), want[r]) << r;
  }
  std::filesystem::remove_all(dir);
}

COBRANCA_DB_TEST_SUITE(ReturnServicesTest);

}  // namespace
}  // namespace cobranca::readers
