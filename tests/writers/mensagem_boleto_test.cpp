// The boleto message template of the demo business's Sicredi bank row,
// expanded for demo titles on both engines: invoice, order, client and
// agent looked up, the abatement sentence in Brazilian separators.
#include <gtest/gtest.h>

#include "support/test_db.hpp"
#include "writers/mensagem_boleto.hpp"

namespace cobranca::writers {
namespace {

TEST(MensagemBoleto, AbatementSentence) {
  struct {
    double valor;
    const char* texto;
  } cases[] = {{10.5, " Conceder Abatimento de 10,50 sobre o Valor do Título"},
               {1234567.891, " Conceder Abatimento de 1.234.567,89 sobre o Valor do Título"},
               {0, ""},
               {-3, ""}};
  for (const auto& c : cases) EXPECT_EQ(mensagem_boleto::textoAbatimento(c.valor), c.texto) << c.valor;
  EXPECT_EQ(mensagem_boleto::reais(1234.5), "1.234,50");
  EXPECT_EQ(mensagem_boleto::reais(0.07), "0,07");
}

class MensagemBoletoDb : public test::DbTest {
 protected:
  void SetUp() override {
    withDemo_ = true;
    DbTest::SetUp();
  }
};

TEST_P(MensagemBoletoDb, PlaceholdersTakeTheTitlesValues) {
  // Title 1002: invoice 12001 of order 45120, client 101, agent 11.
  EXPECT_EQ(mensagemBoleto(db(), 748, 1002, 10.5),
            "NF 12001 - Pedido 45120 - Cliente 101 - Repres. 11 - Abatimento R$  Conceder Abatimento de 10,50 sobre "
            "o Valor do Título");
  // A title that does not exist: every lookup empty, no abatement.
  EXPECT_EQ(mensagemBoleto(db(), 748, 999999, 0), "NF  - Pedido  - Cliente  - Repres.  - Abatimento R$ ");
  // A bank without a row gives no message; placeholders repeat.
  EXPECT_EQ(mensagemBoleto(db(), 9999, 1002, 0), "");
  db().exec("UPDATE orvex_fin.banco SET OBSERVACAO_BOLETO = :t WHERE CODIGO_BANCO = 104",
            {{"t", std::string("<numero nota>/<numero nota> <Numero Nota>")}});
  EXPECT_EQ(mensagemBoleto(db(), 104, 1002, 0), "12001/12001 <Numero Nota>");
}

COBRANCA_DB_TEST_SUITE(MensagemBoletoDb);

}  // namespace
}  // namespace cobranca::writers
