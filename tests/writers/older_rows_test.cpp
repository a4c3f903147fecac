// The older row sets of the itau and real writers, on both engines: which
// instructions become rows, and the forms those writers write as read.
#include <gtest/gtest.h>

#include "support/demo_remessa.hpp"
#include "support/test_db.hpp"
#include "writers/older_rows.hpp"

namespace cobranca::writers {
namespace {

class OlderRows : public test::DbTest {
 protected:
  void SetUp() override {
    // The flag goes in before DbTest::SetUp runs, so that it is already set when the base prepares
    // the test; keep this order.
    withDemo_ = true;
    DbTest::SetUp();
  }
  // Expects the row's columns to hold the texts given.
  static void expectRow(const Dataset& rows, std::size_t row,
                        std::initializer_list<std::pair<const char*, const char*>> expected) {
    // Values are compared as text, so padding counts: 000002 does not match 2. Columns that are
    // not listed go unchecked, and a failure prints the column's name.
    for (const auto& [column, text] : expected) EXPECT_EQ(rows.at(row, column).asString(), text) << column;
  }
};

TEST_P(OlderRows, ItauRowsOfTheDemoAccount) {
  const double chave = test::novaRemessaDemo(db(), 3);
  // The row set is asked for by the key of the batch just created, not by account or title.
  const Dataset rows = Q_ArquivoItau(db(), chave);
  ASSERT_EQ(rows.size(), 3u);  // the entries of titles 1021, 1022 and 1023
  // Both columns belong to the Real row set, tested below; their absence here keeps the two sets
  // apart.
  EXPECT_FALSE(rows.hasField("CONTA"));
  EXPECT_FALSE(rows.hasField("MENSAGEM1"));
  expectRow(rows, 0,
            {{"AGENCIA", "6799"},
             {"NUMERO_CONTA", "27267"},
             {"DIGITO_CONTA", "1"},
             {"NUMERO_INSCRICAO", "17346182000150"},
             {"NOME_EMPRESA", "Metalúrgica Horizonte Azul Ltd"},  // 30 characters, not bytes
             {"DATA_REMESSA", "100325"},
             {"SEQUENCIAL_TITULO_RECEBER", "S1021"},
             {"NUMERO_TITULO_BANCO", "OCRJN6Z9"},  // longer than 7: whole
             {"CARTEIRA", "3"},
             {"CODIGO_INSTRUCAO_COBRANCA", "01"},
             {"NUMERO_TITULO", "59723666-D"},
             {"DATA_VENCIMENTO", "141222"},
             {"VALOR", "0000000179371"},
             {"SEQUENCIAL_LINHA", "000002"},
             {"TOTAL_LINHAS", "000005"},
             {"QUANTIDADE_TITULOS", "000003"},
             {"VALOR_TOTAL", "0000000306961"}});
  // A short bank number is filled with blanks on the left up to seven characters, here six blanks
  // and the point. A missing discount date is written as six zeros, not left blank.
  expectRow(rows, 1,
            {{"SEQUENCIAL_TITULO_RECEBER", "S1022"},
             {"NUMERO_TITULO_BANCO", "      ."},
             {"MORA_DIARIA", "000000000048"},  // 1 200,00 × 0,04 %
             {"DATA_DESCONTO", "000000"},
             {"TIPO_INSCRICAO", "02"},
             {"CNPJ", "45892136000191"},
             {"ENDERECO", "Avenida João César de Oliveira 3400"},
             {"CIDADE", "Contagem"},
             {"CEP", "32041000"},
             {"SEQUENCIAL_LINHA", "000003"}});
  // A person's CPF of 11 digits gets 000 behind it, so it has the same 14 digits as a CNPJ.
  expectRow(rows, 2, {{"TIPO_INSCRICAO", "01"}, {"CNPJ", "52998224725000"}, {"SEQUENCIAL_LINHA", "000004"}});
  EXPECT_EQ(rows.at(0, "UTILIZA_COBREBEMX").asDouble(), 0);
  // A key with no batch gives an empty set, not an error.
  EXPECT_TRUE(Q_ArquivoItau(db(), 999999).empty());
}

// Builds its own batch instead of using a demo one. The inserts run from agency to instructions
// because later rows name the keys of earlier ones; an engine that enforces foreign keys would
// refuse another order.
TEST_P(OlderRows, RealRowsCarryTheMessageRecordAndItsCounters) {
  // Bank 356 is one of the demo's banks.
  db().exec("INSERT INTO orvex_fin.agencia (SEQUENCIAL_AGENCIA, CODIGO_BANCO, CODIGO_AGENCIA, DIGITO_AGENCIA) "
            "VALUES (99, 356, '512', '0')");
  // The account number is stored with blanks around it and must come out trimmed, while the agency
  // 512 must gain a leading zero.
  db().exec("INSERT INTO orvex_fin.conta_corrente (SEQUENCIAL_CONTA_CORRENTE, CODIGO_EMPRESA, SEQUENCIAL_AGENCIA, "
            "NUMERO_CONTA, DIGITO, ATIVA, TIPO_REMESSA, LAYOUT_REMESSA) VALUES (99, 2, 99, ' 8120456 ', '3', 'S', 'SM', 1)");
  // The O makes the rows print the original due date, and wallet 9 comes back in CARTEIRA.
  db().exec("INSERT INTO orvex_fin.especie_cobranca (ID_ESPECIE_COBRANCA, DESCRICAO, IMPRESSAO_VENCIMENTO_FAT, "
            "COBRANCA_REGISTRADA, CODIGO_CARTEIRA) VALUES (99, 'Cobrança Real', 'O', 1, 9)");
  // Title 9001 fills the optional values: 0.033 % of 1 000,00 is 0,33 of daily interest, and the
  // discount of 5 becomes 500 cents. Its two due dates differ, so the test can tell which one was
  // printed. Title 9002 leaves bank number, interest and discount date empty or zero.
  db().exec(
      "INSERT INTO orvex_fin.titulo_receber (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, DATA_EMISSAO, VALOR, "
      "CODIGO_EMPRESA, NUMERO_TITULO_BANCO, HOMOLOGACAO, DATA_VENCIMENTO, DATA_VENCIMENTO_ORIGINAL, "
      "ID_ESPECIE_COBRANCA, CODIGO_ESPECIE, CODIGO_CLIENTE, CODIGO_BANCO, SEQUENCIAL_CONTA_CORRENTE, MORA_DIARIA, "
      "MULTA, DESCONTO, DATA_DESCONTO, ABATIMENTO) VALUES "
      "(9001, '7001-1', '2025-03-03', 1000, 2, '12345', 0, '2025-04-10', '2025-04-02', 99, 'DM', 105, 356, 99, "
      "0.033, 0, 5, '2025-03-25', 0), "
      "(9002, '7002-10/2025', '2025-03-03', 250.5, 2, NULL, 0, '2025-04-10', '2025-04-10', 99, 'DM', 101, 356, 99, "
      "0, 0, 0, NULL, 0)");
  // The remittance's own date, 10 March, becomes DATA_REMESSA; the instructions are dated a day
  // earlier, so a mix-up would show.
  db().exec("INSERT INTO orvex_fin.remessa (SEQUENCIAL_REMESSA, CODIGO_EMPRESA, CODIGO_BANCO, DATA, NUMERO_REMESSA, "
            "SEQUENCIAL_CONTA_CORRENTE) VALUES (9100, 2, 356, '2025-03-10 08:00:00', 7, 99)");
  // The entry of 9001 with an abatement that travels in it (no row of its
  // own), and a write-off of 9002 not yet approved (a row without abatement).
  db().exec("INSERT INTO orvex_fin.instrucao_titulo (SEQUENCIAL_INSTRUCAO_RECEBER, SEQUENCIAL_REMESSA, "
            "CODIGO_INSTRUCAO_COBRANCA, SEQUENCIAL_TITULO_RECEBER, DATA, COMPLEMENTO, SITUACAO_APROVACAO) VALUES "
            "(9201, 9100, 1, 9001, '2025-03-09 08:00:00', NULL, 'A'), "
            "(9202, 9100, 4, 9001, '2025-03-09 08:00:00', '150,00', 'A'), "
            "(9203, 9100, 2, 9002, '2025-03-09 08:00:00', NULL, NULL)");

  const Dataset rows = Q_ArquivoReal(db(), 9100);
  // Three instructions give two rows, because the abatement of 9001 joins its entry.
  ASSERT_EQ(rows.size(), 2u);
  expectRow(rows, 0,
            {{"AGENCIA", "0512"},
             {"CONTA", "8120456"},
             {"NOME_EMPRESA", "Distribuidora Vale Verde Comér"},
             {"CNPJ_EMPRESA", "28455739000107"},
             {"DATA_REMESSA", "100325"},
             {"SEQUENCIAL_TITULO_RECEBER", "S9001"},
             {"NUMERO_TITULO_BANCO", "  12345"},
             {"CARTEIRA", "9"},
             {"CODIGO_INSTRUCAO_COBRANCA", "01"},
             {"NUMERO_TITULO", "7001-1"},
             {"DATA_VENCIMENTO", "020425"},  // the species prints the original due date
             {"DATA_EMISSAO", "030325"},
             {"VALOR", "0000000100000"},
             {"MORA_DIARIA", "000000000033"},
             {"DATA_DESCONTO", "250325"},
             {"DESCONTO", "0000000000500"},
             {"ABATIMENTO", "0000000015000"},
             {"TIPO_INSCRICAO", "01"},
             {"CNPJ", "39053344705000"},  // a person's CPF followed by 000
             {"RAZAO_SOCIAL", "José Antônio DÁvila"},
             {"ENDERECO", "Rua Barão do Rio Branco 1071"},  // the billing address
             {"BAIRRO", "Centro"},
             {"CIDADE", "Fortaleza"},
             {"UF", "CE"},
             {"CEP", "60025061"},
             {"QUEBRA", "\r\n8"},
             {"MENSAGEM1", "JUROS POR UM DIA: *  R$ 0,33"},
             {"MENSAGEM2", "PROTESTO NO 03. DIA APOS VENCIMENTO"},
             {"SEQUENCIAL_LINHA", "000002"},
             {"SEQUENCIAL_LINHA2", "000003"},
             {"TOTAL_LINHAS", "000006"},
             {"QUANTIDADE_TITULOS", "000002"},
             {"VALOR_TOTAL", "0000000125050"}});
  // The write-off still waiting for approval becomes a row here, whereas qryRemessaCNAB400 leaves
  // such instructions out. The title number is cut to ten characters, a null bank number becomes
  // seven blanks, and without daily interest the message is one blank, not an empty text.
  expectRow(rows, 1,
            {{"SEQUENCIAL_TITULO_RECEBER", "S9002"},
             {"NUMERO_TITULO", "7002-10/20"},
             {"NUMERO_TITULO_BANCO", "       "},
             {"CODIGO_INSTRUCAO_COBRANCA", "02"},
             {"ABATIMENTO", "0000000000000"},
             {"MENSAGEM1", " "},
             {"DATA_DESCONTO", "000000"},
             {"TIPO_INSCRICAO", "02"},
             {"SEQUENCIAL_LINHA", "000004"},
             {"SEQUENCIAL_LINHA2", "000005"}});
}

// TEST_P only defines the cases; this line gives them the engines to run on, and a new TEST_P of
// the fixture is covered by it too.
COBRANCA_DB_TEST_SUITE(OlderRows);

}  // namespace
}  // namespace cobranca::writers
