// The unified remittance rows of the demo's Banco do Brasil batch, on both
// engines: which instructions become rows, and the forms of the values.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/demo_remessa.hpp"
#include "support/test_db.hpp"
#include "writers/remessa_rows.hpp"

namespace cobranca::writers {
namespace {

TEST(RemessaForms, AmountsAndTitleNumbers) {
  EXPECT_EQ(forms::amount(1234.56, 13), "0000000123456");
  // Zero, a negative amount (written without its sign), and one longer than
  // the width, which stays whole.
  EXPECT_EQ(forms::amount(0, 13), "0000000000000");
  EXPECT_EQ(forms::amount(-7.5, 6), "000750");
  EXPECT_EQ(forms::amount(123456789.01, 6), "12345678901");
  EXPECT_EQ(forms::inscricao("CPF 123.456.789-09"), "12345678909");
  EXPECT_EQ(forms::inscricao("12.345.678/0001-95"), "12345678000195");
  EXPECT_EQ(forms::inscricao("CP 12C"), "CP12C");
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

// The instruction's rules for the bank, the species, the banks and the
// client are read once per batch: every row must still say what the tables
// joined to its instruction say, including where a join finds nothing.
TEST_P(RemessaRows, RowsSayWhatTheirJoinedTablesSay) {
  const double chave = test::novaRemessaDemo(db());
  for (const char* change : {
           // no billing addresses: the city is the one of the postal code
           "UPDATE orvex_fin.cliente SET ENDERECO_COBRANCA = NULL, NUMERO_COBRANCA = NULL",
           "UPDATE orvex_fin.cliente SET CEP = '99999-999' WHERE CODIGO_CLIENTE = 103",  // a code with no city
           "UPDATE orvex_fin.titulo_receber SET CODIGO_CLIENTE = NULL WHERE SEQUENCIAL_TITULO_RECEBER = 1004",
           "UPDATE orvex_fin.titulo_receber SET BANCO_CORRESPONDENTE = 237 WHERE SEQUENCIAL_TITULO_RECEBER = 1003",
           "UPDATE orvex_fin.instrucao_cobranca SET GERA_REMESSA = 0 WHERE CODIGO_INSTRUCAO_COBRANCA = 9",
           "UPDATE orvex_fin.instrucao_banco SET TIPO_COBRANCA1 = 3, RETORNA_TIT_CARTEIRA_COBRANCA = 1 "
           "WHERE ID_INSTRUCAO_BANCO = 1",
           // a second rule of the bank for an instruction: the first one counts
           "INSERT INTO orvex_fin.instrucao_banco (ID_INSTRUCAO_BANCO, CODIGO_BANCO, CODIGO_INSTRUCAO_COBRANCA, "
           "CODIGO_INSTRUCAO, NAO_ENVIAR, TIPO_COBRANCA1) VALUES (900, 1, 6, 6, 0, 7)",
           // an instruction with no rule for the bank is not sent
           "DELETE FROM orvex_fin.instrucao_banco WHERE ID_INSTRUCAO_BANCO = 8",
       })
    db().exec(change);
  db().exec("INSERT INTO orvex_fin.instrucao_titulo (SEQUENCIAL_INSTRUCAO_RECEBER, SEQUENCIAL_REMESSA, "
            "CODIGO_INSTRUCAO_COBRANCA, SEQUENCIAL_TITULO_RECEBER, DATA, USUARIO, SITUACAO_APROVACAO) "
            "VALUES (6100, :r, 10, 1004, '2025-03-08 08:00:00', 'COBRANCA', 'A')",
            {{"r", chave}});

  auto cell = [](const Value& v) { return v.isNull() ? std::string("-") : v.isText() ? v.asString() : std::to_string(v.asInt()); };
  const Dataset joined = db().query(
      "SELECT it.SEQUENCIAL_TITULO_RECEBER, it.CODIGO_INSTRUCAO_COBRANCA, cl.CODIGO_CLIENTE, cl.RAZAO_SOCIAL, "
      "cid.NOME_CIDADE, bc.NOME, ib.TIPO_COBRANCA1, ib.RETORNA_TIT_CARTEIRA_COBRANCA, ec.COBRANCA_REGISTRADA, "
      "ec.CODIGO_CARTEIRA "
      "FROM orvex_fin.instrucao_titulo it "
      "JOIN orvex_fin.instrucao_cobranca ic ON ic.CODIGO_INSTRUCAO_COBRANCA = it.CODIGO_INSTRUCAO_COBRANCA "
      "JOIN orvex_fin.instrucao_banco ib ON ib.ID_INSTRUCAO_BANCO = (SELECT MIN(ib2.ID_INSTRUCAO_BANCO) "
      "  FROM orvex_fin.instrucao_banco ib2 WHERE ib2.CODIGO_BANCO = 1 "
      "  AND ib2.CODIGO_INSTRUCAO_COBRANCA = it.CODIGO_INSTRUCAO_COBRANCA) "
      "JOIN orvex_fin.titulo_receber t ON t.SEQUENCIAL_TITULO_RECEBER = it.SEQUENCIAL_TITULO_RECEBER "
      "JOIN orvex_fin.especie_cobranca ec ON ec.ID_ESPECIE_COBRANCA = t.ID_ESPECIE_COBRANCA "
      "LEFT JOIN orvex_fin.banco bc ON bc.CODIGO_BANCO = t.BANCO_CORRESPONDENTE "
      "LEFT JOIN orvex_fin.cliente cl ON cl.CODIGO_CLIENTE = t.CODIGO_CLIENTE "
      "LEFT JOIN orvex_fin.cep cep ON cep.CEP = REPLACE(REPLACE(cl.CEP, '-', ''), '.', '') "
      "LEFT JOIN orvex_fin.cidade cid ON cid.CODIGO_CIDADE = cep.CODIGO_CIDADE "
      "WHERE it.SEQUENCIAL_REMESSA = :r AND it.SITUACAO_APROVACAO = 'A' AND ic.GERA_REMESSA = 1 "
      "AND NOT EXISTS (SELECT 1 FROM orvex_fin.instrucao_banco nb WHERE nb.CODIGO_BANCO = 1 "
      "  AND nb.CODIGO_INSTRUCAO_COBRANCA = it.CODIGO_INSTRUCAO_COBRANCA AND nb.NAO_ENVIAR = 1)",
      {{"r", chave}});
  std::vector<std::string> esperado, obtido;
  for (std::size_t i = 0; i < joined.size(); ++i) {
    std::string linha;
    for (std::size_t c = 0; c < joined.fieldNames().size(); ++c) linha += cell(joined.row(i)[c]) + "|";
    esperado.push_back(linha);
  }
  const Dataset rows = qryRemessaCNAB400(db(), 1, chave);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    std::string linha = cell(rows.at(i, "SEQUENCIAL_TITULO_RECEBER")) + "|" +
                        std::to_string(std::stoi(rows.at(i, "CODIGO_INSTRUCAO_COBRANCA").asString())) + "|";
    for (const char* c : {"CODIGO_CLIENTE", "RAZAO_SOCIAL_CLIENTE", "CIDADE_CLIENTE", "NOME_BANCO", "TIPO_COBRANCA1",
                          "RETORNA_TIT_CARTEIRA_COBRANCA", "COBRANCA_REGISTRADA", "CODIGO_CARTEIRA"})
      linha += cell(rows.at(i, c)) + "|";
    obtido.push_back(linha);
  }
  std::sort(esperado.begin(), esperado.end());
  std::sort(obtido.begin(), obtido.end());
  EXPECT_EQ(obtido, esperado);
  // Six instructions of the batch; the protest (not sent) and the
  // instruction without a rule are left out.
  EXPECT_EQ(obtido.size(), 6u);
  EXPECT_NE(std::find(obtido.begin(), obtido.end(), "1004|1|-|-|-|-|3|1|1|1|"), obtido.end());
  EXPECT_NE(std::find(obtido.begin(), obtido.end(), "1002|6|101|Ferragens São Jorge Ltda|Contagem|-|-|0|1|1|"),
            obtido.end());
}

// The title's bank as code and name in 18 characters: an accented letter at
// the cut stays whole (a broken one stopped the homologation key).
TEST_P(RemessaRows, BankDescriptionIsCutByCharacters) {
  db().exec("UPDATE orvex_fin.banco SET NOME = 'Unibanco - União de Bancos' WHERE CODIGO_BANCO = 1");
  const Dataset rows = qryRemessaCNAB400(db(), 1, test::novaRemessaDemo(db()));
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.at(0, "DESC_BANCO").asString(), "001Unibanco - Uniã");
}

// Abatements travel in the entry record of a title whose entry is in the
// batch, and in records of their own otherwise: the row set must say what
// the ERP's routines say of every instruction, asked one by one.
TEST_P(RemessaRows, AbatementsInstalmentsAndOpenAmountsAgreeWithTheErpRoutines) {
  const double chave = test::novaRemessaDemo(db());
  // 1001 keeps only abatements; 1002 and 1003 have their entry beside one.
  db().exec("UPDATE orvex_fin.instrucao_titulo SET SEQUENCIAL_REMESSA = NULL WHERE SEQUENCIAL_INSTRUCAO_RECEBER = 5005");
  struct Abatimento {
    int chave, titulo;
    const char* complemento;
  };
  for (const Abatimento& a : {Abatimento{6001, 1001, "12,50"}, Abatimento{6002, 1001, "7.25"},
                              Abatimento{6003, 1002, "100,00"}, Abatimento{6004, 1003, "3,333"}})
    db().exec("INSERT INTO orvex_fin.instrucao_titulo (SEQUENCIAL_INSTRUCAO_RECEBER, SEQUENCIAL_REMESSA, "
              "CODIGO_INSTRUCAO_COBRANCA, SEQUENCIAL_TITULO_RECEBER, DATA, USUARIO, COMPLEMENTO, SITUACAO_APROVACAO) "
              "VALUES (:k, :r, 4, :t, :d, 'COBRANCA', :c, 'A')",
              {{"k", a.chave}, {"r", chave}, {"t", a.titulo}, {"d", DateTime::parse("2025-03-08 08:00:00").value()},
               {"c", a.complemento}});
  db().exec("INSERT INTO orvex_fin.recebimento_titulo (SEQUENCIAL_RECEBIMENTO, SEQUENCIAL_TITULO_RECEBER, "
            "DATA_RECEBIMENTO, VALOR_RECEBIDO) VALUES (90, 1003, '2025-03-05', 200.0)");

  const Dataset erp = db().query(
      "SELECT it.SEQUENCIAL_TITULO_RECEBER AS T, it.CODIGO_INSTRUCAO_COBRANCA AS C, "
      "\"orvex_fin.possue_instrucao_remessa\"(it.SEQUENCIAL_REMESSA, it.SEQUENCIAL_TITULO_RECEBER, "
      "it.CODIGO_INSTRUCAO_COBRANCA) AS P, "
      "\"orvex_fin.valor_abatimento_remessa\"(it.SEQUENCIAL_REMESSA, it.SEQUENCIAL_TITULO_RECEBER, "
      "it.SEQUENCIAL_INSTRUCAO_RECEBER, it.CODIGO_INSTRUCAO_COBRANCA) AS A, "
      "\"orvex_fin.apenas_instrucao_abatimento\"(it.SEQUENCIAL_REMESSA, it.SEQUENCIAL_TITULO_RECEBER, "
      "it.CODIGO_INSTRUCAO_COBRANCA) AS S, "
      "\"orvex_fin.parcela\"(it.SEQUENCIAL_TITULO_RECEBER) AS PA, "
      "\"orvex_fin.pkg_titulo_receber.valor_aberto\"(it.SEQUENCIAL_TITULO_RECEBER) AS VA "
      "FROM orvex_fin.instrucao_titulo it WHERE it.SEQUENCIAL_REMESSA = :r AND it.SITUACAO_APROVACAO = 'A' "
      "AND it.CODIGO_INSTRUCAO_COBRANCA IN (1, 4)",
      {{"r", chave}});
  std::vector<std::string> esperado, obtido;
  for (std::size_t i = 0; i < erp.size(); ++i) {
    if (erp.at(i, "P").asInt() != 0) continue;  // travels in the entry record
    const std::string parcela = erp.at(i, "PA").asString();
    esperado.push_back(std::to_string(erp.at(i, "T").asInt()) + "|0" + std::to_string(erp.at(i, "C").asInt()) + "|" +
                       forms::amount(erp.at(i, "A").asDouble(), 13) + "|" + std::to_string(erp.at(i, "S").asInt()) +
                       "|" + (parcela.size() > 1 ? parcela.substr(1, 2) : "") + "|" +
                       forms::amount(erp.at(i, "VA").asDouble(), 13));
  }
  const Dataset rows = qryRemessaCNAB400(db(), 1, chave);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::string codigo = rows.at(i, "CODIGO_INSTRUCAO_COBRANCA").asString();
    if (codigo != "01" && codigo != "04") continue;
    obtido.push_back(std::to_string(rows.at(i, "SEQUENCIAL_TITULO_RECEBER").asInt()) + "|" + codigo + "|" +
                     rows.at(i, "VALOR_ABATIMENTO").asString() + "|" +
                     std::to_string(rows.at(i, "POSSUE_APENAS_INST_ABATIMENTO").asInt()) + "|" +
                     rows.at(i, "PARCELA").asString() + "|" + rows.at(i, "VALOR_ABERTO").asString());
  }
  std::sort(esperado.begin(), esperado.end());
  std::sort(obtido.begin(), obtido.end());
  EXPECT_EQ(obtido, esperado);
  // The abatements of 1002 and 1003 ride in their entries; 1001's travel alone.
  EXPECT_EQ(std::count_if(obtido.begin(), obtido.end(),
                          [](const std::string& r) { return r.find("|04|") != std::string::npos; }),
            2);
  EXPECT_NE(std::find(obtido.begin(), obtido.end(), "1002|01|0000000010000|0|02|0000000242500"), obtido.end());
  EXPECT_NE(std::find(obtido.begin(), obtido.end(), "1003|01|0000000000333|0|01|0000000078040"), obtido.end());
}

COBRANCA_DB_TEST_SUITE(RemessaRows);

}  // namespace
}  // namespace cobranca::writers
