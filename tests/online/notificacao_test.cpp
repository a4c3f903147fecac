// The notification queue: placeholders filled from a table of cases, and the
// rows queued on each engine: a notification with all its attachments, byte
// for byte, or nothing at all.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "online/notificacao.hpp"
#include "support/scripted_ui.hpp"
#include "support/test_db.hpp"

namespace cobranca::online {
namespace {

namespace fs = std::filesystem;

TEST(SubstituiVariavelMensagem, FillsEveryPlaceholderIgnoringCaseInTagOrder) {
  struct Caso {
    std::vector<TTag> tags;
    const char* modelo;
    const char* esperado;
  };
  const Caso casos[] = {
      {{{"<DATA_REMESSA>", "10/03/2025"}}, "Remessa de <data_remessa>", "Remessa de 10/03/2025"},
      {{{"<DATA_REMESSA>", "10/03/2025"}}, "<DATA_REMESSA> e <Data_Remessa>", "10/03/2025 e 10/03/2025"},
      {{{"<CONTA>", "1"}}, "Sem marcadores.", "Sem marcadores."},
      {{{"<CONTA>", 702233}, {"<AGENCIA>", 4512.0}}, "c <CONTA> a <AGENCIA>", "c 702233 a 4512"},
      // A later tag works on the text the earlier ones left.
      {{{"<A>", "<B>"}, {"<B>", "x"}}, "<A>", "x"},
      {{{"<B>", "x"}, {"<A>", "<B>"}}, "<A>", "<B>"},
      // Overlapping placeholders: whichever comes first takes the text.
      {{{"CONTA>", "X"}, {"<CONTA>", "Y"}}, "<CONTA>", "<X"},
      {{{"<CONTA>", "Y"}, {"CONTA>", "X"}}, "<CONTA>", "Y"},
      // A replacement is not scanned again, and accents pass untouched.
      {{{"<X>", "<X><X>"}}, "ação <X>", "ação <X><X>"},
      {{{"", "nada"}}, "texto", "texto"},
      {{}, "", ""},
  };
  for (const auto& c : casos) EXPECT_EQ(SubstituiVariavelMensagem(c.tags, c.modelo), c.esperado) << c.modelo;
}

class NotificacaoTest : public test::DbTest {
 protected:
  void SetUp() override {
    withDemo_ = true;
    DbTest::SetUp();
    ui_ = std::make_shared<test::ScriptedUi>();
    setUi(ui_);
    char modelo[] = "/tmp/cobranca_notif_XXXXXX";
    dir_ = ::mkdtemp(modelo);
  }
  void TearDown() override {
    setUi(nullptr);
    fs::remove_all(dir_);
    DbTest::TearDown();
  }
  std::string arquivo(const std::string& nome, const std::string& bytes) {
    const auto p = dir_ / nome;
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }
  long long count(const std::string& sql) { return db().scalar(sql).asInt(); }
  // The stored content of an attachment, as bytes.
  std::string anexo(const std::string& nome) {
    const std::string hex =
        db().scalar(std::string("SELECT ") + (pg() ? "encode(ANEXO, 'hex')" : "hex(ANEXO)") +
                    " FROM orvex.notificacao_anexo WHERE NOME_ARQUIVO = :n", {{"n", nome}})
            .asString();
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
  }
  TNotificacoes notificacao() {
    TNotificacoes n;
    n.chave = 7.0;
    n.tabela = "ORVEX_FIN.REMESSA";
    n.remetente = "cobranca@horizonteazul.com.br";
    n.destinatario = "a@banco.exemplo; b@banco.exemplo";
    n.assunto = "Remessa <DATA_REMESSA>";
    n.mensagem = "Anexos: <lista_anexo>.";
    n.codigoEmpresa = 1;
    n.idProcesso = 1;
    n.Entidade.idEntidade = 5;
    n.Entidade.adicionarTag("<DATA_REMESSA>", "10/03/2025");
    n.Entidade.adicionarTag(kListaAnexo, "o que o chamador pôs");
    return n;
  }

  std::shared_ptr<test::ScriptedUi> ui_;
  fs::path dir_;
};

// Bytes a text conversion would spoil: NUL, CR LF, a lone LF, UTF-8 and
// single high bytes.
const std::string kBinario = std::string("PK\x03\x04\0\0\r\n\nação\xFF\xFE", 18);

TEST_P(NotificacaoTest, QueuesTheNotificationWithItsEntitysAttachmentsByteForByte) {
  TNotificacoes n = notificacao();
  n.adicionarAnexo({"a.zip", arquivo("a.zip", kBinario), {}, 0});
  n.adicionarAnexo({"outra.txt", arquivo("outra.txt", "de outra entidade"), {}, 6});
  n.adicionarAnexo({"b.txt", arquivo("b.txt", "linha 1\r\nlinha 2\n"), {}, 5});
  ListaNotificacoes lista;
  lista.emplace_back("7", std::move(n));

  EXPECT_TRUE(TF_Notify7(lib()).notificar(lista));
  EXPECT_TRUE(ui_->shown.empty()) << ui_->texts().front();
  ASSERT_TRUE(lista.front().second.idNotificacao.has_value());

  Dataset r = db().query("SELECT * FROM orvex.notificacao");
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r["ID_NOTIFICACAO"].asDouble(), *lista.front().second.idNotificacao);
  EXPECT_EQ(r["ID_PROCESSO_NOTIFICACAO"].asInt(), 1);
  EXPECT_EQ(r["TIPO"].asString(), "E");
  EXPECT_EQ(r["ENVIADO"].asInt(), 0);
  EXPECT_EQ(r["TABELA"].asString(), "ORVEX_FIN.REMESSA");
  EXPECT_EQ(r["CHAVE"].asString(), "7");
  EXPECT_EQ(r["CODIGO_EMPRESA"].asInt(), 1);
  EXPECT_EQ(r["REMETENTE"].asString(), "cobranca@horizonteazul.com.br");
  EXPECT_EQ(r["DESTINATARIO"].asString(), "a@banco.exemplo; b@banco.exemplo");
  EXPECT_EQ(r["ASSUNTO"].asString(), "Remessa 10/03/2025");
  EXPECT_EQ(r["MENSAGEM"].asString(), "Anexos: a.zip; b.txt.");
  EXPECT_EQ(r["USUARIO_CRIACAO"].asString(), lib().usuarioBanco());
  EXPECT_EQ(r["DATA_CRIACAO"].asDate()->isoDate(), lib().dataHoraServidor().isoDate());
  EXPECT_FALSE(r["DATA_CRIACAO"].asDate()->hasTime());

  EXPECT_EQ(count("SELECT count(*) FROM orvex.notificacao_anexo"), 2);
  EXPECT_EQ(anexo("a.zip"), kBinario);
  EXPECT_EQ(anexo("b.txt"), "linha 1\r\nlinha 2\n");
  EXPECT_EQ(count("SELECT count(*) FROM orvex.notificacao_anexo WHERE NOME_ARQUIVO = 'outra.txt'"), 0);
}

TEST_P(NotificacaoTest, WithoutTheListPlaceholderTheNamesAppearNowhereYetTheFilesAreStored) {
  TNotificacoes n = notificacao();
  n.Entidade.ListaTags.pop_back();
  n.mensagem = "Segue o arquivo.";
  n.adicionarAnexo({"a.zip", arquivo("a.zip", kBinario), {}, {}});
  ListaNotificacoes lista;
  lista.emplace_back("7", std::move(n));
  EXPECT_TRUE(TF_Notify7(lib()).notificar(lista));
  EXPECT_EQ(db().scalar("SELECT MENSAGEM FROM orvex.notificacao").asString(), "Segue o arquivo.");
  EXPECT_EQ(anexo("a.zip"), kBinario);
}

TEST_P(NotificacaoTest, AFailedStepLeavesNothingOfThatNotificationAndTheNextIsStillQueued) {
  // An attachment file that cannot be read, after one that can.
  TNotificacoes falha = notificacao();
  falha.adicionarAnexo({"a.zip", arquivo("a.zip", kBinario), {}, 0});
  falha.adicionarAnexo({"sumiu.zip", (dir_ / "sumiu.zip").string(), {}, 0});
  TNotificacoes boa = notificacao();
  boa.chave = 8.0;
  boa.adicionarAnexo({"b.zip", arquivo("b.zip", "ok"), {}, 0});
  ListaNotificacoes lista;
  lista.emplace_back("7", std::move(falha));
  lista.emplace_back("8", std::move(boa));

  EXPECT_FALSE(TF_Notify7(lib()).notificar(lista));
  ASSERT_EQ(ui_->shown.size(), 1u);
  EXPECT_EQ(ui_->shown[0].kind, MessageKind::erro);
  EXPECT_EQ(ui_->shown[0].text.rfind(kErroGerarNotificacao, 0), 0u) << ui_->shown[0].text;
  EXPECT_NE(ui_->shown[0].text.find("sumiu.zip"), std::string::npos);
  EXPECT_FALSE(lista[0].second.idNotificacao.has_value());
  EXPECT_EQ(count("SELECT count(*) FROM orvex.notificacao WHERE CHAVE = '7'"), 0);
  EXPECT_EQ(count("SELECT count(*) FROM orvex.notificacao WHERE CHAVE = '8'"), 1);
  EXPECT_EQ(count("SELECT count(*) FROM orvex.notificacao_anexo"), 1);
  EXPECT_EQ(anexo("b.zip"), "ok");
}

TEST_P(NotificacaoTest, AnAttachmentTheDatabaseRefusesRollsTheNotificationBack) {
  {
    // As the schema's owner: the session's role may not drop tables.
    Db owner(ConnectionInfo::parse(scratch_->server()));
    owner.exec("DROP TABLE orvex.notificacao_anexo");
  }
  TNotificacoes n = notificacao();
  n.adicionarAnexo({"a.zip", arquivo("a.zip", kBinario), {}, 0});
  ListaNotificacoes lista;
  lista.emplace_back("7", std::move(n));
  EXPECT_FALSE(TF_Notify7(lib()).notificar(lista));
  ASSERT_EQ(ui_->shown.size(), 1u);
  EXPECT_EQ(ui_->shown[0].text.rfind(kErroGerarAnexoNotificacao, 0), 0u) << ui_->shown[0].text;
  EXPECT_EQ(count("SELECT count(*) FROM orvex.notificacao"), 0);
}

TEST_P(NotificacaoTest, AnEmptyListWritesNothingAndReportsFalse) {
  ListaNotificacoes lista;
  EXPECT_FALSE(TF_Notify7(lib()).notificar(lista));
  EXPECT_EQ(count("SELECT count(*) FROM orvex.notificacao"), 0);
  EXPECT_TRUE(ui_->shown.empty());
}

COBRANCA_DB_TEST_SUITE(NotificacaoTest);

}  // namespace
}  // namespace cobranca::online
