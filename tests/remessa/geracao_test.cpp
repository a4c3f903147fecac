// Generation of the demo's Banco do Brasil batch on both engines: the file
// against the golden file checked by hand against the layout tables, the
// recording, and every way generation refuses without recording anything.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "remessa/arquivo_detalhe_arquivo.hpp"
#include "remessa/geracao.hpp"
#include "remessa/homologacao.hpp"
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
    char t[] = "/tmp/cobranca-geracao.XXXXXX";
    dir = ::mkdtemp(t);
    // The account's folder is this test's own.
    db().exec("UPDATE orvex_fin.conta_corrente SET DIRETORIO_REMESSA_CONTA = :d WHERE SEQUENCIAL_CONTA_CORRENTE = 1",
              {{"d", dir.string()}});
  }
  void TearDown() override {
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
  // Generates a batch as the detail screen does; true when it was recorded.
  bool gera(double chave) {
    GeracaoRemessa g(db(), ui);
    g.load(chave);
    try {
      g.b_Enviar();
    } catch (const Abort&) {
      return false;
    }
    last = g.nome_arquivo;
    registros = g.registros;
    return g.gerado;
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
  test::ModalUi ui;
  std::string last;
  long registros = 0;
};

TEST_P(Geracao, DemoBancoDoBrasilBatchMatchesTheGoldenFileAndIsRecorded) {
  const double chave = test::novaRemessaDemo(db());
  pressOk();
  ASSERT_TRUE(gera(chave)) << testing::PrintToString(ui.texts());

  // The account has yearly numbering: identifier N4, name by the prefix rule.
  EXPECT_EQ(fs::path(last).parent_path(), dir);
  const std::string file = slurp(last);
  if (std::getenv("COBRANCA_UPDATE_GOLDEN")) std::ofstream(kGolden, std::ios::binary) << file;
  EXPECT_EQ(file, slurp(kGolden)) << "compare " << last << " with " << kGolden;
  EXPECT_EQ(registros, 14);  // header, 7 details, a fine record after each of the 5 entries, trailer

  EXPECT_TRUE(shown("ATENÇÃO! Conta Corrente em Homologação!"));
  EXPECT_TRUE(shown(msg::kConcluido));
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
       msg::kNaoGerado},
      {"UPDATE orvex_fin.conta_corrente SET UTILIZA_COBREBEMX = 0, TIPO_REMESSA = 'PM' "
       "WHERE SEQUENCIAL_CONTA_CORRENTE = 1",
       msg::kPlugBoletoIndisponivel},
      {"UPDATE orvex_fin.conta_corrente SET TIPO_REMESSA = 'SM', DIRETORIO_REMESSA_CONTA = '/tmp/cobranca-sem-pasta' "
       "WHERE SEQUENCIAL_CONTA_CORRENTE = 1",
       msg::kDiretorioInvalido},
  };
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
}

TEST_P(Geracao, EveryGenerationReadsItsOwnBatchRows) {
  const double primeira = test::novaRemessaDemo(db());
  // A second batch of the same account with one new instruction.
  db().exec("INSERT INTO orvex_fin.instrucao_titulo (SEQUENCIAL_INSTRUCAO_RECEBER, CODIGO_INSTRUCAO_COBRANCA, "
            "SEQUENCIAL_TITULO_RECEBER, DATA, SITUACAO_APROVACAO) VALUES (9001, 2, 1003, :d, 'A')",
            {{"d", DateTime{2025, 3, 11}}});
  const double segunda = test::novaRemessaDemo(db(), 1, "2025-03-11 08:00:00", 2);

  // One detail screen serves both batches, as the batch list keeps it.
  GeracaoRemessa g(db(), ui);
  pressOk();
  g.load(primeira);
  g.b_Enviar();
  pressOk();
  g.load(segunda);
  g.b_Enviar();
  EXPECT_EQ(g.registros, 3);  // header, the write-off, trailer
  EXPECT_EQ(g.qryRemessaCNAB400.size(), 1u);
  EXPECT_NE(slurp(g.nome_arquivo).find("12003-1"), std::string::npos);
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
  GeracaoRemessa g(db(), ui);
  g.load(chave);
  EXPECT_THROW(g.b_Enviar(), Abort);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].text,
            "Atenção Existem Instruções de De/Para não parametrizadas no Cadastro de Instrução de Cobrança para o "
            "Banco 1. Por favor verifique!\r\n9-Protestar");
  int marcadas = 0;
  for (std::size_t i = 0; i < g.instrucoes.size(); ++i)
    marcadas += g.instrucoes.at(i, "SITUACAO").asString() == msg::kAdvertencia;
  EXPECT_EQ(marcadas, 1);

  // A species without homologation for the account.
  db().exec("INSERT INTO orvex_fin.instrucao_banco (ID_INSTRUCAO_BANCO, CODIGO_BANCO, CODIGO_INSTRUCAO_COBRANCA, "
            "CODIGO_INSTRUCAO, NAO_ENVIAR) VALUES (9999, 1, 9, 9, 0)");
  db().exec("DELETE FROM orvex_fin.homologacao_boleto WHERE id_homologacao_boleto = 1");
  ui.shown.clear();
  GeracaoRemessa h(db(), ui);
  h.load(chave);
  EXPECT_THROW(h.b_Enviar(), Abort);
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
  EXPECT_FALSE(gera(chave));
  EXPECT_TRUE(shown(msg::kChaveInvalida));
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
  GeracaoRemessa g(db(), ui);
  g.load(segunda);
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
    g.lote.edit();
    g.lote.set("NOME_ARQUIVO", c.nomeAnterior);
    g.lote.post();
    g.Q_Banco.edit();
    g.Q_Banco.set("IGNORAR_PREFIXO_REMESSA", c.ignorarPrefixo);
    g.Q_Banco.set("IGNORAR_EXTENSAO_REMESSA", c.ignorarExtensao);
    g.Q_Banco.set("PREFIXO_REMESSA", c.prefixo);
    g.Q_Banco.set("EXTENSAO_REMESSA", c.extensao);
    g.Q_Banco.set("PREFIXO_REMESSA_SEM_PONTO", c.semPonto);
    g.Q_Banco.post();
    EXPECT_EQ(g.NomeArquivoProposto(), c.nome) << c.prefixo << "/" << c.extensao;
  }

  // The confirmation screen refuses an empty name and stays open.
  TF_ArquivoRemessaDetalheArquivo tela(dir.string(), "  ");
  EXPECT_FALSE(tela.btnOKClick(ui));
  EXPECT_EQ(ui.shown.back().text, "Nome de Arquivo não pode ser vazio! Por favor Verifique.");
  EXPECT_EQ(GeracaoRemessa::MontaCaminhoArquivo(dir.string() + "/", "A.REM"), dir.string() + "/A.REM");
  EXPECT_EQ(GeracaoRemessa::MontaCaminhoArquivo("/tmp/cobranca-sem-pasta", "A.REM"), "");
}

TEST_P(Geracao, FailureListShowsTheBatchErrors) {
  db().exec("INSERT INTO orvex_fin.erros_remessa_plugboleto (ID_ERROS_REMESSA_PLUGBOLETO, SEQUENCIAL_REMESSA, ERRO) "
            "VALUES (1, 3, 'abc_erro'), (2, 3, 'def_erro'), (3, 1, 'outro_erro')");
  const Dataset falhas = relacaoFalhas(db(), 3);
  ASSERT_EQ(falhas.size(), 2u);
  EXPECT_EQ(falhas.fieldNames(), std::vector<std::string>{"MENSAGEM"});
  EXPECT_EQ(falhas.at(0, "Mensagem").asString(), "abc_erro");
}

COBRANCA_DB_TEST_SUITE(Geracao);

}  // namespace
}  // namespace cobranca::remessa
