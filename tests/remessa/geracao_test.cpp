// Generation of the demo's Banco do Brasil batch on both engines, started
// as the batch detail's "Gerar Arquivo": the file against the golden file
// checked by hand against the layout tables, the recording in the list's
// batch row, and every way generation refuses without recording anything.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "online/plugboleto.hpp"
#include "online/remessa_plugboleto.hpp"
#include "remessa/arquivo_detalhe_arquivo.hpp"
#include "remessa/arquivo_remessa.hpp"
#include "remessa/arquivo_remessa_detalhe.hpp"
#include "remessa/geracao.hpp"
#include "remessa/homologacao.hpp"
#include "remessa/homologacao_telas.hpp"
#include "session/scrambler.hpp"
#include "support/demo_remessa.hpp"
#include "support/modal_ui.hpp"
#include "support/test_db.hpp"

namespace cobranca::remessa {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

const fs::path kGolden = fs::path(COBRANCA_SOURCE_DIR) / "tests/fixtures/remessa/brasil_demo.rem";

class Geracao : public test::DbTest {
 protected:
  void SetUp() override {
    withDemo_ = true;
    DbTest::SetUp();
    setUi(ui_);
    char t[] = "/tmp/cobranca-geracao.XXXXXX";
    dir = ::mkdtemp(t);
    // The account's folder is this test's own.
    db().exec("UPDATE orvex_fin.conta_corrente SET DIRETORIO_REMESSA_CONTA = :d WHERE SEQUENCIAL_CONTA_CORRENTE = 1",
              {{"d", dir.string()}});
  }
  void TearDown() override {
    setUi(nullptr);
    fs::remove_all(dir);
    DbTest::TearDown();
  }
  // The confirmation screen: OK with the proposed name (or another one).
  void pressOk(std::string nome = {}) {
    ui.steps.push_back([this, nome](Screen& s) {
      auto& tela = dynamic_cast<TF_ArquivoRemessaDetalheArquivo&>(s);
      if (!nome.empty()) tela.fNomeArquivo = nome;
      return tela.btnOKClick(ui);
    });
  }
  // The batch list opened on a batch, as the host opens it.
  std::unique_ptr<ArquivoRemessa> lista(double chave) {
    auto l = std::make_unique<ArquivoRemessa>();
    l->show();
    EXPECT_TRUE(l->abrirRemessa(chave));
    return l;
  }
  // Opens the batch's detail and presses "Gerar Arquivo"; true when the
  // batch was recorded.
  bool gera(double chave) {
    auto l = lista(chave);
    ArquivoRemessaDetalhe d(*l);
    d.show();
    try {
      d.gerarArquivo();
    } catch (const Abort&) {
      return false;
    }
    last = d.nome_arquivo;
    registros = d.registrosArquivo;
    return d.arquivoGerado;
  }
  Dataset lote(double chave) {
    return db().query("SELECT NOME_ARQUIVO, USUARIO, DATA_ENVIO FROM orvex_fin.remessa WHERE SEQUENCIAL_REMESSA = :k",
                      {{"k", chave}});
  }
  bool shown(const std::string& text) const {
    for (const auto& s : ui.shown)
      if (s.text == text) return true;
    return false;
  }

  fs::path dir;
  std::shared_ptr<test::ModalUi> ui_ = std::make_shared<test::ModalUi>();
  test::ModalUi& ui = *ui_;
  std::string last;
  long registros = 0;
};

TEST_P(Geracao, DemoBancoDoBrasilBatchMatchesTheGoldenFileAndIsRecorded) {
  const double chave = test::novaRemessaDemo(db());
  auto l = lista(chave);
  // The detail as the list shows it; "Gerar Arquivo", then the confirmation
  // screen of the account's folder.
  ui.steps.push_back([&](Screen& s) {
    auto& d = dynamic_cast<ArquivoRemessaDetalhe&>(s);
    EXPECT_TRUE(d.b_EnviarHabilitado);
    d.gerarArquivo();
    return d.modalResult == ModalResult::ok;
  });
  pressOk();
  l->alterar();
  ASSERT_TRUE(ui.steps.empty()) << testing::PrintToString(ui.texts());
  ArquivoRemessaDetalhe& d = *l->detalhe();
  ASSERT_TRUE(d.arquivoGerado) << testing::PrintToString(ui.texts());
  EXPECT_EQ(d.modalResult, ModalResult::ok);  // the screen closed itself
  EXPECT_TRUE(d.LBL_AvisoRemessa.empty());
  EXPECT_FALSE(d.b_EnviarHabilitado);
  EXPECT_TRUE(d.b_cancelaHabilitado);

  // The account has yearly numbering: identifier N4, name by the prefix rule.
  last = d.nome_arquivo;
  EXPECT_EQ(fs::path(last).parent_path(), dir);
  const std::string file = slurp(last);
  if (std::getenv("COBRANCA_UPDATE_GOLDEN")) std::ofstream(kGolden, std::ios::binary) << file;
  EXPECT_EQ(file, slurp(kGolden)) << "compare " << last << " with " << kGolden;
  EXPECT_EQ(d.registrosArquivo, 14);  // header, 7 details, a fine record after each of the 5 entries, trailer

  EXPECT_TRUE(shown("ATENÇÃO! Conta Corrente em Homologação!"));
  EXPECT_TRUE(shown(msg::kConcluido));
  // Recorded in the list's batch row, saved by the list's rules.
  EXPECT_FALSE(l->Main.editing());
  EXPECT_EQ(l->Main.field("NOME_ARQUIVO").asString(), last);
  EXPECT_EQ(l->Main.field("DATA_ENVIO").asDate()->dateOnly(), DateTime::now().dateOnly());
  const Dataset r = lote(chave);
  EXPECT_EQ(r["NOME_ARQUIVO"].asString(), last);
  EXPECT_FALSE(r["USUARIO"].asString().empty());
  EXPECT_EQ(r["DATA_ENVIO"].asDate()->dateOnly(), DateTime::now().dateOnly());
  EXPECT_EQ(db().scalar("SELECT count(*) FROM orvex_fin.titulo_receber WHERE SEQUENCIAL_CONTA_CORRENTE = 1 "
                        "AND TIPO_REMESSA = 'SM'")
                .asInt(),
            5);
  // The key of the pair in homologation was stored, with its history.
  EXPECT_EQ(db().scalar("SELECT count(*) FROM orvex_fin.historico_homologacao").asInt(), 1);
  EXPECT_FALSE(
      db().scalar("SELECT chave_remessa_retorno FROM orvex_fin.homologacao_boleto WHERE id_homologacao_boleto = 1")
          .asString()
          .empty());

  // A generated batch's button is off: pressing it does nothing.
  ui.shown.clear();
  d.gerarArquivo();
  EXPECT_TRUE(ui.shown.empty());

  // Undo (the batch loses its sending date) and generate again: same name.
  db().exec("UPDATE orvex_fin.remessa SET DATA_ENVIO = NULL WHERE SEQUENCIAL_REMESSA = :k", {{"k", chave}});
  const std::string first = last;
  pressOk();
  ASSERT_TRUE(gera(chave));
  EXPECT_EQ(last, first);
}

TEST_P(Geracao, RefusalsRecordNothingAndLeaveNoFile) {
  const double chave = test::novaRemessaDemo(db());
  struct Case {
    const char* setup;
    const char* message;
  } cases[] = {
      {"UPDATE orvex_fin.conta_corrente SET REMESSA_COBRANCA_ELETRONICA = 'ex_gera_remessa_cobranca_nenhum' "
       "WHERE SEQUENCIAL_CONTA_CORRENTE = 1",
       msg::kNaoGerado},
      {"UPDATE orvex_fin.conta_corrente SET LAYOUT_REMESSA = 0, REMESSA_COBRANCA_ELETRONICA = NULL "
       "WHERE SEQUENCIAL_CONTA_CORRENTE = 1",
       "Layout \"CNAB240\" não disponível para o Banco do Brasil."},
      {"UPDATE orvex_fin.conta_corrente SET LAYOUT_REMESSA = 1, UTILIZA_COBREBEMX = 1 "
       "WHERE SEQUENCIAL_CONTA_CORRENTE = 1",
       msg::kCobreBemXIndisponivel},
      // An online account: this batch mixes instruction types, which the
      // service cannot take in one request.
      {"UPDATE orvex_fin.conta_corrente SET UTILIZA_COBREBEMX = 0, TIPO_REMESSA = 'PM' "
       "WHERE SEQUENCIAL_CONTA_CORRENTE = 1",
       online::msg::kTiposMisturados},
      {"UPDATE orvex_fin.conta_corrente SET TIPO_REMESSA = 'SM', DIRETORIO_REMESSA_CONTA = '/tmp/cobranca-sem-pasta' "
       "WHERE SEQUENCIAL_CONTA_CORRENTE = 1",
       msg::kDiretorioInvalido},
  };
  online::setPlugBoletoConfigSource([] { return online::PlugBoletoConfig{}; });
  online::instalaWizardPlugBoleto();
  for (const auto& c : cases) {
    db().exec(c.setup);
    ui.shown.clear();
    pressOk();
    EXPECT_FALSE(gera(chave)) << c.message;
    EXPECT_TRUE(shown(c.message)) << testing::PrintToString(ui.texts());
    EXPECT_FALSE(shown(msg::kConcluido)) << c.message;
    EXPECT_TRUE(lote(chave)["DATA_ENVIO"].isNull()) << c.message;
    EXPECT_TRUE(fs::is_empty(dir)) << c.message;
    ui.steps.clear();
  }
  online::setPlugBoletoConfigSource(nullptr);
}

// The titles' remittance type is recorded beside the writer: a refusal of
// the writer undoes it with everything else.
TEST_P(Geracao, AWriterRefusalLeavesTheTitlesRemittanceTypeAsItWas) {
  const double chave = test::novaRemessaDemo(db());
  db().exec("UPDATE orvex_fin.titulo_receber SET TIPO_REMESSA = NULL WHERE SEQUENCIAL_CONTA_CORRENTE = 1");
  db().exec("UPDATE orvex_fin.conta_corrente SET LAYOUT_REMESSA = 0, REMESSA_COBRANCA_ELETRONICA = NULL "
            "WHERE SEQUENCIAL_CONTA_CORRENTE = 1");
  pressOk();
  EXPECT_FALSE(gera(chave));
  EXPECT_TRUE(shown("Layout \"CNAB240\" não disponível para o Banco do Brasil.")) << testing::PrintToString(ui.texts());
  EXPECT_EQ(db().scalar("SELECT count(*) FROM orvex_fin.titulo_receber WHERE SEQUENCIAL_CONTA_CORRENTE = 1 "
                        "AND TIPO_REMESSA IS NOT NULL").asInt(),
            0);
  // Accepted, it is recorded.
  db().exec("UPDATE orvex_fin.conta_corrente SET LAYOUT_REMESSA = 1 WHERE SEQUENCIAL_CONTA_CORRENTE = 1");
  pressOk();
  ASSERT_TRUE(gera(chave)) << testing::PrintToString(ui.texts());
  EXPECT_EQ(db().scalar("SELECT count(*) FROM orvex_fin.titulo_receber WHERE SEQUENCIAL_CONTA_CORRENTE = 1 "
                        "AND TIPO_REMESSA = 'SM'").asInt(),
            5);
}

TEST_P(Geracao, EveryGenerationReadsItsOwnBatchRows) {
  const double primeira = test::novaRemessaDemo(db());
  // A second batch of the same account with one new instruction.
  db().exec("INSERT INTO orvex_fin.instrucao_titulo (SEQUENCIAL_INSTRUCAO_RECEBER, CODIGO_INSTRUCAO_COBRANCA, "
            "SEQUENCIAL_TITULO_RECEBER, DATA, SITUACAO_APROVACAO) VALUES (9001, 2, 1003, :d, 'A')",
            {{"d", DateTime{2025, 3, 11}}});
  const double segunda = test::novaRemessaDemo(db(), 1, "2025-03-11 08:00:00", 2);

  // One detail screen serves both batches, as the batch list keeps it.
  auto l = lista(primeira);
  ArquivoRemessaDetalhe d(*l);
  d.show();
  pressOk();
  d.gerarArquivo();
  ASSERT_TRUE(l->abrirRemessa(segunda));
  d.show();
  pressOk();
  d.gerarArquivo();
  EXPECT_EQ(d.registrosArquivo, 3);  // header, the write-off, trailer
  EXPECT_EQ(d.qryRemessaCNAB400.size(), 1u);
  EXPECT_NE(slurp(d.nome_arquivo).find("12003-1"), std::string::npos);
}

TEST_P(Geracao, SaveDialogWhenTheAccountHasNoFolder) {
  const double chave = test::novaRemessaDemo(db());
  db().exec("UPDATE orvex_fin.conta_corrente SET DIRETORIO_REMESSA_CONTA = NULL WHERE SEQUENCIAL_CONTA_CORRENTE = 1");
  // Cancelled: nothing generated; the titles still get the account's type.
  EXPECT_FALSE(gera(chave));
  EXPECT_TRUE(shown(msg::kDiretorioInvalido));

  ui.savePaths.push_back((dir / "CBR0001.REM").string());
  ASSERT_TRUE(gera(chave));
  EXPECT_TRUE(fs::exists(dir / "CBR0001.REM"));
  EXPECT_EQ(db().scalar("SELECT DIRETORIO_REMESSA FROM orvex_fin.parametros WHERE CODIGO_EMPRESA = 1").asString(),
            dir.string());
  EXPECT_EQ(db().scalar("SELECT DIRETORIO_REMESSA_CONTA FROM orvex_fin.conta_corrente "
                        "WHERE SEQUENCIAL_CONTA_CORRENTE = 1")
                .asString(),
            dir.string());
}

TEST_P(Geracao, ChecksMarkTheInstructionsAndStop) {
  const double chave = test::novaRemessaDemo(db());
  // An instruction type without a code for the bank.
  db().exec("DELETE FROM orvex_fin.instrucao_banco WHERE CODIGO_BANCO = 1 AND CODIGO_INSTRUCAO_COBRANCA = 9");
  auto l = lista(chave);
  ArquivoRemessaDetalhe d(*l);
  d.show();
  EXPECT_THROW(d.gerarArquivo(), Abort);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].text,
            "Atenção Existem Instruções de De/Para não parametrizadas no Cadastro de Instrução de Cobrança para o "
            "Banco 1. Por favor verifique!\r\n9-Protestar");
  int marcadas = 0;
  for (std::size_t i = 0; i < d.Q_InstrucaoTitulo.size(); ++i) {
    const bool marcada = d.Q_InstrucaoTitulo.at(i, "SITUACAO").asString() == msg::kAdvertencia;
    marcadas += marcada;
    EXPECT_EQ(d.linhaAdvertencia(i), marcada);
  }
  EXPECT_EQ(marcadas, 1);
  EXPECT_EQ(d.LBL_AvisoRemessa, "");  // the checks stop before the waiting label

  // A species without homologation for the account.
  db().exec("INSERT INTO orvex_fin.instrucao_banco (ID_INSTRUCAO_BANCO, CODIGO_BANCO, CODIGO_INSTRUCAO_COBRANCA, "
            "CODIGO_INSTRUCAO, NAO_ENVIAR) VALUES (9999, 1, 9, 9, 0)");
  db().exec("DELETE FROM orvex_fin.homologacao_boleto WHERE id_homologacao_boleto = 1");
  ui.shown.clear();
  d.show();
  EXPECT_THROW(d.gerarArquivo(), Abort);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].text.rfind("Não foi possível Gerar a Remessa porque ela contém títulos da Espécie de "
                                   "Cobrança \r1 - ",
                                   0),
            0u)
      << ui.shown[0].text;
  EXPECT_TRUE(lote(chave)["DATA_ENVIO"].isNull());
}

TEST_P(Geracao, CertifiedKeyRefusesChangedParametersAndChecksEveryPair) {
  const double chave = test::novaRemessaDemo(db());
  pressOk();
  ASSERT_TRUE(gera(chave));  // in homologation: stores the key
  db().exec("UPDATE orvex_fin.remessa SET DATA_ENVIO = NULL, NOME_ARQUIVO = NULL WHERE SEQUENCIAL_REMESSA = :k",
            {{"k", chave}});
  fs::remove(last);

  // Certified; then the account's acceptance flag changes.
  db().exec("UPDATE orvex_fin.homologacao_boleto SET homologado = 1 WHERE id_homologacao_boleto = 1");
  db().exec("UPDATE orvex_fin.conta_corrente SET ACEITE_COBRANCA = 'S' WHERE SEQUENCIAL_CONTA_CORRENTE = 1");
  // The first row's title belongs to a species the account has no record
  // for (and needs none): that pair is skipped, the next one still checked.
  db().exec("UPDATE orvex_fin.titulo_receber SET ID_ESPECIE_COBRANCA = 13, HOMOLOGACAO = 1 "
            "WHERE SEQUENCIAL_TITULO_RECEBER = 1001");
  ui.shown.clear();
  pressOk();
  std::size_t noRelatorio = 0;  // the report's preview follows the message
  ui.steps.push_back([&](Screen& s) {
    auto& relatorio = dynamic_cast<TF_Rel_DivergenciaHomologacaoRemessa&>(s);
    EXPECT_TRUE(shown(msg::kChaveInvalida));
    EXPECT_EQ(relatorio.usuario, lib().usuarioBanco());
    noRelatorio = relatorio.Q_DivergenciaHomologacaoBoleto.size();
    return true;
  });
  EXPECT_FALSE(gera(chave));
  EXPECT_TRUE(ui.steps.empty());
  EXPECT_EQ(noRelatorio, 1u);
  const Dataset d = divergenciasHomologacao(db());
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d.at(0, "campo_alterado").asString(), "Aceite");
  EXPECT_EQ(d.at(0, "valor_antigo").asString(), "N");
  EXPECT_EQ(d.at(0, "valor_novo").asString(), "S");
  EXPECT_EQ(d.at(0, "banco_descricao").asString(), "1 - Banco do Brasil S.A.");
  EXPECT_TRUE(lote(chave)["DATA_ENVIO"].isNull());
  EXPECT_TRUE(fs::is_empty(dir));
}

TEST_P(Geracao, CertifiedRecordWithoutKeyIsAChangedCount) {
  const double chave = test::novaRemessaDemo(db());
  db().exec("UPDATE orvex_fin.homologacao_boleto SET homologado = 1, versao_chave_remessa_ret = NULL "
            "WHERE id_homologacao_boleto = 1");
  pressOk();
  EXPECT_FALSE(gera(chave));
  const Dataset d = divergenciasHomologacao(db());
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d.at(0, "campo_alterado").asString(), kRotuloQuantidade);
  EXPECT_EQ(d.at(0, "valor_antigo").asString(), "-1");
  EXPECT_EQ(d.at(0, "valor_novo").asString(), "75");
  EXPECT_TRUE(shown("Houve Alteração na quantidade de registro que compõem a chave de homologação!"));
}

TEST_P(Geracao, FileNameRules) {
  const double chave = test::novaRemessaDemo(db());
  // A second batch of the same account and day: its day counter is 2.
  const double segunda = test::novaRemessaDemo(db(), 1, "2025-03-10 17:00:00", 2);
  auto l = lista(segunda);
  ArquivoRemessaDetalhe d(*l);
  d.show();
  GeracaoRemessa g(d);
  EXPECT_EQ(g.NumeradorRemessa(segunda), 2);
  EXPECT_EQ(g.NumeradorRemessa(chave), 2);
  EXPECT_EQ(g.NumeradorRemessa(0), 1);
  EXPECT_EQ(g.SubstituiVariaveisNome("CB<DIA><MES><numerador>", DateTime{2025, 3, 5}, segunda), "CB050302");

  struct Case {
    const char* nomeAnterior;
    int ignorarPrefixo, ignorarExtensao;
    const char *prefixo, *extensao, *semPonto, *nome;
  } cases[] = {
      {"/x/y/ANTERIOR.REM", 0, 0, "CB", "REM", "", "ANTERIOR.REM"},
      {"", 0, 0, "CB", "REM", "CB", "CB0002.REM"},
      {"", 0, 0, "CB", " ", "CBX", "CBX.0002"},
      {"", 0, 0, "", "", "", "0002.0002"},
      {"", 1, 0, "E<DIA><MES><NUMERADOR>", "REM", "", "E100302.REM"},
      {"", 1, 1, "E<DIA>", "R<MES>", "", "E10.R03"},
  };
  for (const auto& c : cases) {
    l->Main.edit();
    l->Main.set("NOME_ARQUIVO", c.nomeAnterior);
    d.Q_Banco.edit();
    d.Q_Banco.set("IGNORAR_PREFIXO_REMESSA", c.ignorarPrefixo);
    d.Q_Banco.set("IGNORAR_EXTENSAO_REMESSA", c.ignorarExtensao);
    d.Q_Banco.set("PREFIXO_REMESSA", c.prefixo);
    d.Q_Banco.set("EXTENSAO_REMESSA", c.extensao);
    d.Q_Banco.set("PREFIXO_REMESSA_SEM_PONTO", c.semPonto);
    d.Q_Banco.post();
    EXPECT_EQ(g.NomeArquivoProposto(), c.nome) << c.prefixo << "/" << c.extensao;
    l->Main.cancel();
  }

  // The confirmation screen refuses an empty name and stays open.
  TF_ArquivoRemessaDetalheArquivo tela(dir.string(), "  ");
  EXPECT_FALSE(tela.btnOKClick(ui));
  EXPECT_EQ(ui.shown.back().text, "Nome de Arquivo não pode ser vazio! Por favor Verifique.");
  EXPECT_EQ(GeracaoRemessa::MontaCaminhoArquivo(dir.string() + "/", "A.REM"), dir.string() + "/A.REM");
  EXPECT_EQ(GeracaoRemessa::MontaCaminhoArquivo("/tmp/cobranca-sem-pasta", "A.REM"), "");
}

TEST_P(Geracao, RowSetFollowsTheBankAndLayoutAndIsReadForEveryBatch) {
  using Fonte = ArquivoRemessaDetalhe::FonteRemessa;
  // The Itau account with the CNAB 240 choice: the older Itau rows.
  db().exec("UPDATE orvex_fin.conta_corrente SET LAYOUT_REMESSA = 0 WHERE SEQUENCIAL_CONTA_CORRENTE = 3");
  const double itau = test::novaRemessaDemo(db(), 3);
  auto l = lista(itau);
  ArquivoRemessaDetalhe d(*l);
  d.show();
  ASSERT_EQ(d.rgLayout, 0);
  GeracaoRemessa(d).AbreLinhasRemessa();
  EXPECT_EQ(d.fonteRemessa, Fonte::itau);
  EXPECT_EQ(&d.Q_Remessa(), &d.Q_ArquivoItau);
  EXPECT_EQ(d.Q_ArquivoItau.size(), 3u);
  // The homologation check reads the unified rows (title 1022 has two
  // invoices, so two of them).
  EXPECT_EQ(d.qryRemessaCNAB400.size(), 4u);
  EXPECT_TRUE(d.Q_ArquivoReal.empty());

  // The CNAB 400 choice on the same screen: the unified rows; the older
  // rows of the earlier reading are gone.
  db().exec("UPDATE orvex_fin.conta_corrente SET LAYOUT_REMESSA = 1 WHERE SEQUENCIAL_CONTA_CORRENTE = 3");
  d.show();
  GeracaoRemessa(d).AbreLinhasRemessa();
  EXPECT_EQ(d.fonteRemessa, Fonte::cnab400);
  EXPECT_EQ(&d.Q_Remessa(), &d.qryRemessaCNAB400);
  EXPECT_TRUE(d.Q_ArquivoItau.empty());

  // A batch of bank 356 (one of the demo's banks): the Real rows, whatever the layout.
  db().exec("UPDATE orvex_fin.agencia SET CODIGO_BANCO = 356 WHERE SEQUENCIAL_AGENCIA = 3");
  db().exec("UPDATE orvex_fin.instrucao_titulo SET SEQUENCIAL_REMESSA = NULL WHERE SEQUENCIAL_REMESSA = :k",
            {{"k", itau}});
  const double real = test::novaRemessaDemo(db(), 3, "2025-03-11 08:00:00", 2);
  ASSERT_TRUE(l->abrirRemessa(real));
  d.show();
  GeracaoRemessa(d).AbreLinhasRemessa();
  EXPECT_EQ(d.fonteRemessa, Fonte::real);
  EXPECT_EQ(&d.Q_Remessa(), &d.Q_ArquivoReal);
  EXPECT_EQ(d.Q_ArquivoReal.size(), 3u);
  EXPECT_EQ(d.Q_ArquivoReal.at(0, "TOTAL_LINHAS").asString(), "000008");
}

TEST_P(Geracao, FailureLabelOpensTheBatchFailureList) {
  db().exec("INSERT INTO orvex_fin.erros_remessa_plugboleto (ID_ERROS_REMESSA_PLUGBOLETO, SEQUENCIAL_REMESSA, ERRO) "
            "VALUES (1, 3, 'abc_erro'), (2, 3, 'def_erro'), (3, 1, 'outro_erro')");
  auto l = lista(3);
  ArquivoRemessaDetalhe d(*l);
  d.show();
  ASSERT_EQ(d.LBL_Msgs, "Existem 2 falha(s)");
  Dataset falhas;
  ui.steps.push_back([&](Screen& s) {
    falhas = dynamic_cast<TF_RelacaoFalhas&>(s).falhas;
    return true;
  });
  d.clicarMensagens();
  EXPECT_EQ(ui.modalCaptions, std::vector<std::string>{"Relação de Falhas - Remessa"});
  ASSERT_EQ(falhas.size(), 2u);
  EXPECT_EQ(falhas.fieldNames(), std::vector<std::string>{"MENSAGEM"});
  EXPECT_EQ(falhas.at(0, "Mensagem").asString(), "abc_erro");
  EXPECT_EQ(falhas.at(1, "Mensagem").asString(), "def_erro");
}

COBRANCA_DB_TEST_SUITE(Geracao);

}  // namespace
}  // namespace cobranca::remessa
