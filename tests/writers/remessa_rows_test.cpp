// The unified remittance rows of the demo's Banco do Brasil batch, on both
// engines: which instructions become rows, and the forms of the values.
#include <gtest/gtest.h>

#include "support/demo_remessa.hpp"
#include "support/test_db.hpp"
#include "writers/remessa_rows.hpp"

namespace cobranca::writers {
namespace {

TEST(RemessaForms, AmountsAndTitleNumbers) {
  EXPECT_EQ(forms::amount(1234.56, 13), "0000000123456");
  EXPECT_EQ(forms::cents(1.005), 101);  // the database's rounding of a decimal value
  EXPECT_EQ(forms::cents(0.125), 13);
  EXPECT_EQ(forms::notaFiscalDoTitulo("123/4"), "123");
  EXPECT_EQ(forms::notaFiscalDoTitulo("12345-2"), "12345");
  EXPECT_EQ(forms::notaFiscalDoTitulo("A.B C"), "A.B");
  EXPECT_EQ(forms::notaFiscalDoTitulo("98765"), "98765");
}

class RemessaRows : public test::DbTest {
 protected:
  void SetUp() override {
    withDemo_ = true;
    DbTest::SetUp();
  }
  // The rows of a title's instruction with the given internal code.
  std::size_t rowOf(const Dataset& rows, double titulo, const char* codigo) {
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (rows.at(i, "SEQUENCIAL_TITULO_RECEBER").asDouble() == titulo &&
          rows.at(i, "CODIGO_INSTRUCAO_COBRANCA").asString() == codigo)
        return i;
    ADD_FAILURE() << "no row for " << titulo << "/" << codigo;
    return 0;
  }
};

TEST_P(RemessaRows, SelectionAndFormsOfTheDemoBatch) {
  // Not approved, and never sent to this bank: no rows.
  db().exec("UPDATE orvex_fin.instrucao_titulo SET SITUACAO_APROVACAO = NULL WHERE SEQUENCIAL_INSTRUCAO_RECEBER = 5042");
  const double chave = test::novaRemessaDemo(db());
  db().exec("UPDATE orvex_fin.instrucao_banco SET NAO_ENVIAR = 1 WHERE CODIGO_BANCO = 1 AND CODIGO_INSTRUCAO_COBRANCA = 9");
  // A billing address for the client of title 1003.
  db().exec("UPDATE orvex_fin.cliente SET ENDERECO_COBRANCA = 'Rua Nova', NUMERO_COBRANCA = '7', "
            "CIDADE_COBRANCA = NULL, UF_COBRANCA = NULL, CEP_COBRANCA = '90000-001' WHERE CODIGO_CLIENTE = 103");

  Dataset rows = qryRemessaCNAB400(db(), 1, chave);
  ASSERT_EQ(rows.size(), 5u);  // entries of 1001, 1002, 1003, 1004 and the due-date change of 1002

  const auto entrada = rowOf(rows, 1002, "01");
  EXPECT_EQ(rows.at(entrada, "VALOR").asString(), "0000000242500");
  EXPECT_EQ(rows.at(entrada, "VALOR_MORA_DIARIA").asString(), "0000000000080");  // 2 425,00 × 0,033 %
  EXPECT_EQ(rows.at(entrada, "PORCENTAGEM_MULTA_CHAR").asString(), "0200");
  EXPECT_EQ(rows.at(entrada, "PORCENTAGEM_MULTA_4C").asString(), "0000000020000");
  EXPECT_EQ(rows.at(entrada, "VALOR_DESCONTO").asString(), "0000000007275");
  EXPECT_EQ(rows.at(entrada, "DATA_VENCIMENTO").asString(), "300325");
  EXPECT_EQ(rows.at(entrada, "DATA_MULTA").asString(), "310325");
  EXPECT_EQ(rows.at(entrada, "DATA_REMESSA").asString(), "100325");
  EXPECT_EQ(rows.at(entrada, "SEU_NUMERO").asString(), "0000000001000000000001002");
  EXPECT_EQ(rows.at(entrada, "NOSSO_NUMERO").asString(), "11122450000000301");
  EXPECT_EQ(rows.at(entrada, "INSCRICAO_EMPRESA").asString(), "17346182000150");
  EXPECT_EQ(rows.at(entrada, "CPF_CNPJ_CLIENTE").asString(), "45892136000191");
  EXPECT_EQ(rows.at(entrada, "TIPO_INSCRICAO_EMPRESA").asString(), "02");
  EXPECT_EQ(rows.at(entrada, "OBSERVACAO").asString(), "Pedido 45120 - entrega parcial");
  EXPECT_EQ(rows.at(entrada, "SEQUENCIAL_LINHA").asString(), "000003");
  EXPECT_EQ(rows.at(entrada, "TOTAL_LINHAS").asString(), "000007");
  // A title with two instructions counts twice in the total, once in the count.
  EXPECT_EQ(rows.at(entrada, "QTD_TITULOS").asDouble(), 4);
  EXPECT_DOUBLE_EQ(rows.at(entrada, "VALOR_TOTAL_TITULOS").asDouble(), 25 + 2425 * 2 + 980.4 + 310);
  EXPECT_EQ(rows.at(entrada, "QTDE_COBRANCA_SIMPLES").asString(), "000015");

  // A due-date change takes its date from the instruction's complement.
  EXPECT_EQ(rows.at(rowOf(rows, 1002, "06"), "DATA_VENCIMENTO").asString(), "100425");

  // Without billing address: the main address and the city of its postal
  // code; with one: every billing field, the city blank and the state the
  // client's own when not given.
  EXPECT_EQ(rows.at(entrada, "ENDERECO_CLIENTE").asString(), "Avenida João César de Oliveira 3400");
  EXPECT_EQ(rows.at(entrada, "CIDADE_CLIENTE").asString(), "Contagem");
  EXPECT_EQ(rows.at(entrada, "CEP_CLIENTE").asString(), "32041000");
  const auto cobranca = rowOf(rows, 1003, "01");
  EXPECT_EQ(rows.at(cobranca, "ENDERECO_CLIENTE").asString(), "Rua Nova 7");
  EXPECT_EQ(rows.at(cobranca, "CIDADE_CLIENTE").asString(), " ");
  EXPECT_EQ(rows.at(cobranca, "UF_CLIENTE").asString(), "RS");
  EXPECT_EQ(rows.at(cobranca, "CEP_CLIENTE").asString(), "90000001");
  EXPECT_EQ(rows.at(cobranca, "TIPO_INSCRICAO_CLIENTE").asString(), "01");

  // An empty batch has no rows.
  EXPECT_TRUE(qryRemessaCNAB400(db(), 1, 999999).empty());
}

// The title's bank as code and name in 18 characters: an accented letter at
// the cut stays whole (a broken one stopped the homologation key).
TEST_P(RemessaRows, BankDescriptionIsCutByCharacters) {
  db().exec("UPDATE orvex_fin.banco SET NOME = 'Unibanco - União de Bancos' WHERE CODIGO_BANCO = 1");
  const Dataset rows = qryRemessaCNAB400(db(), 1, test::novaRemessaDemo(db()));
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.at(0, "DESC_BANCO").asString(), "001Unibanco - Uniã");
}

COBRANCA_DB_TEST_SUITE(RemessaRows);

}  // namespace
}  // namespace cobranca::writers
