// The members of the Bradesco family (factorings, funds and banks with a
// Bradesco-style file): their rules as case tables, record 7 with the
// drawer's address, the invoice record, what each member writes
// differently from bradesco, a golden file of a member with record 7, and
// the refusals with each member's own institution text.
#include <gtest/gtest.h>

#include "support/remittance_check.hpp"
#include "support/writer_rows.hpp"
#include "writers/bradesco_family.hpp"

namespace cobranca::writers {
namespace {

namespace fs = std::filesystem;
using test::at;
using test::Cells;
using test::with;

const fs::path kGolden = fs::path(COBRANCA_SOURCE_DIR) / "tests/fixtures/remessa/bradesco_sacador_registro7.rem";

// A unified remittance row with every column the family's members read.
Cells baseRow() {
  return {{"CODIGO_EMPRESA_BANCO", "4412345"},
          {"IDENTIFICACAO_EMPRESA_COBRANCA", "3290012"},
          {"NOME_EMPRESA", "Indústria Exemplo Ltda"},
          {"DATA_REMESSA", "050324"},
          {"NUMERO_REMESSA", 12.0},
          {"CARTEIRA_IMPRESSAO", "09"},
          {"PREFIXO_AGENCIA", "1234"},
          {"CONTA_CORRENTE", "56789"},
          {"DIGITO_CONTA_CORRENTE", "3"},
          {"SEU_NUMERO", "0000000001000000000000042"},
          {"PORCENTAGEM_MULTA_CHAR", "0200"},
          {"VALOR_MULTA", 24.69},
          {"NOSSO_NUMERO", "12345"},
          {"NOSSO_NUMERO_BRADESCO", "09000000777"},
          {"IMPRIME_BOLETO", 1.0},
          {"CODIGO_INSTRUCAO_COBRANCA", "1"},
          {"NUMERO_TITULO", "000123-1"},
          {"NOTA_FISCAL", "123"},
          {"NOTA_SAIDA", "4567"},
          {"DATA_VENCIMENTO", "100424"},
          {"VALOR", "0000000123456"},
          {"ESPECIE_BOLETO", "DM"},
          {"ACEITE_COBRANCA", "S"},
          {"DATA_EMISSAO", "050324"},
          {"INSTRUCAO_1", "6"},
          {"INSTRUCAO_2", "00"},
          {"VALOR_MORA_DIARIA", "0000000000041"},
          {"DATA_DESCONTO", "200324"},
          {"VALOR_DESCONTO", "0000000000100"},
          {"VALOR_ABATIMENTO", "0000000000200"},
          {"POSSUE_APENAS_INST_ABATIMENTO", 0.0},
          {"TIPO_COBRANCA", 0.0},
          {"TIPO_INSCRICAO_CLIENTE", "02"},
          {"CPF_CNPJ_CLIENTE", "98765432000155"},
          {"RAZAO_SOCIAL_CLIENTE", "Comércio São João"},
          {"ENDERECO_CLIENTE", "Rua das Acácias Floridas 1000"},
          {"CIDADE_CLIENTE", "São José dos Campos"},
          {"UF_CLIENTE", "sp"},
          {"CEP_CLIENTE", "12245000"},
          {"FONE_CLIENTE", "1234567890"},
          {"IMPRIME_SACADOR_AVALISTA", 1.0},
          {"SACADOR_AVALISTA", "Avalista Garantidora S.A."},
          {"SACADOR_AVALISTA_PREENCHIDO", "Avalista Garantidora S.A."},
          {"CPF_CNPJ_AVALISTA", "39566840000151"},
          {"LAYOUT_REMESSA", 1.0},
          {"CHAVE_ACESSO_NFE", "35240312345678000199550010000001231000001234"},
          {"SEQUENCIAL_TITULO_RECEBER", 42.0},
          {"SEQUENCIAL_LINHA", "000007"},
          {"TOTAL_LINHAS", "000009"}};
}

Dataset rowsOf(const std::vector<Cells>& rows) { return test::rowsOf(baseRow(), rows); }

std::string apply(Rule r, const Cells& changes) {
  Dataset ds = rowsOf({with(baseRow(), changes)});
  return r(Row(ds, 0));
}

// The registered address of the drawer, as Q_BradescoRegistro7 gives it.
Dataset enderecoChapeco() {
  Dataset d({"endereco", "cep", "cidade", "uf"});
  d.appendRow({"Rua Nereu Ramos, 75, Centro                  ", "89801023", "Chapecó             ", "SC"});
  return d;
}

// --- Rules as case tables ------------------------------------------------

TEST(BradescoMemberRules, NetAmountSumsFineAndAddress) {
  // vale_cred: a discounted-collection title (type 2, not abatement-only)
  // sends the net value and no discount; any other what bradesco sends.
  struct {
    double tipo;
    double apenasAbatimento;
    const char* valor;
    const char* data;
    const char* desconto;
  } net[] = {{2, 0, "123156", "", ""},
             {2, 1, "0000000123456", "200324", "0000000000100"},
             {0, 0, "0000000123456", "200324", "0000000000100"}};
  for (const auto& c : net) {
    const Cells ch{{"TIPO_COBRANCA", c.tipo}, {"POSSUE_APENAS_INST_ABATIMENTO", c.apenasAbatimento}};
    EXPECT_EQ(apply(bradesco_rules::valorLiquido, ch), c.valor) << c.tipo << "/" << c.apenasAbatimento;
    EXPECT_EQ(apply(bradesco_rules::dataDescontoLiquido, ch), c.data);
    EXPECT_EQ(apply(bradesco_rules::descontoLiquido, ch), c.desconto);
  }
  EXPECT_EQ(apply(bradesco_rules::valorLiquido, {{"TIPO_COBRANCA", 2.0}, {"VALOR", "0000000000250"}}), "-50")
      << "refused by the field as a negative amount";

  // sifra_opiniao: discount plus abatement for every title.
  EXPECT_EQ(apply(bradesco_rules::somaDescontos, {}), "300");
  EXPECT_EQ(apply(bradesco_rules::somaDescontos, {{"VALOR_DESCONTO", ""}, {"VALOR_ABATIMENTO", ""}}), "0");

  // bocombbm: "2" and the fine amount in cents.
  struct {
    double valor;
    const char* text;
  } fine[] = {{24.69, "22469"}, {0.5, "20050"}, {0, "00000"}, {-3, "00000"}, {150, "215000"}};
  for (const auto& c : fine) EXPECT_EQ(apply(bradesco_rules::multaValor, {{"VALOR_MULTA", c.valor}}), c.text);

  EXPECT_EQ(apply(bradesco_rules::enderecoCidadeUf, {}), "Rua das Acácias Floridas 1 São José d sp");
  EXPECT_EQ(apply(bradesco_rules::foneCliente, {}), "1234567890");
  EXPECT_EQ(apply(bradesco_rules::foneCliente, {{"IMPRIME_SACADOR_AVALISTA", 0.0}}), "");
  EXPECT_EQ(apply(bradesco_rules::nossoNumeroBradesco, {}), "09000000777");
  EXPECT_EQ(apply(bradesco_rules::nossoNumeroBradesco, {{"NOSSO_NUMERO_BRADESCO", ""}}), "000000000000");
}

TEST(BradescoMemberRules, Registro7AddressIsLookedUpOnceByTheFirstGuarantor) {
  Dataset rows = rowsOf({with(baseRow(), {{"CPF_CNPJ_AVALISTA", "39.566.840/0001-51"}}), baseRow()});
  WriterContext ctx;
  EXPECT_TRUE(bradesco_rules::enderecoRegistro7(ctx, Row(rows, 0)).empty()) << "no lookup: no record 7";

  std::vector<std::string> asked;
  Dataset found = enderecoChapeco();
  ctx.Q_BradescoRegistro7 = [&](const std::string& cnpj) {
    asked.push_back(cnpj);
    return found;
  };
  const FileValues v = bradesco_rules::enderecoRegistro7(ctx, Row(rows, 0));
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(asked, std::vector<std::string>{"39566840000151"});
  EXPECT_EQ(v[0], "Rua Nereu Ramos, 75, Centro" + std::string(18, ' ') + "89801023" + "Chapecó" + std::string(13, ' ') +
                      "SC");

  struct {
    std::vector<Value> row;
    std::string text;  // empty: no record 7
  } cases[] = {
      // a CEP without its leading zero keeps city and state in place
      {{"Rua A, 1, B", "1234000", "Sé", "SP"},
       "Rua A, 1, B" + std::string(34, ' ') + "01234000" + "Sé" + std::string(18, ' ') + "SP"},
      {{"", "", "", ""}, ""},  // registered without an address
  };
  for (const auto& c : cases) {
    found = Dataset({"endereco", "cep", "cidade", "uf"});
    found.appendRow(c.row);
    const FileValues r = bradesco_rules::enderecoRegistro7(ctx, Row(rows, 0));
    EXPECT_EQ(r.empty() ? std::string() : r[0], c.text);
  }
  found = Dataset({"endereco", "cep", "cidade", "uf"});
  EXPECT_TRUE(bradesco_rules::enderecoRegistro7(ctx, Row(rows, 0)).empty()) << "party not registered";
}

// --- Each member's differences from bradesco ---------------------------------

struct Position {
  int from, width;
  std::string text;
};

// Two titles over every member: what its header and first detail hold
// where it differs from bradesco, the record types it writes, and its
// numbering (the row set's SEQUENCIAL_LINHA is 7 and 8 here, so a member
// numbering by the writer counter shows 2).
TEST(BradescoMembers, WriteTheirDifferences) {
  const std::string ident = "00090123400567893";  // carteira, agency, account, digit
  struct Member {
    const char* writer;
    const char* records;  // the first characters of the lines, in order
    const char* firstDetailNumber;
    std::vector<Position> header, detail;
  } members[] = {
      {"bradesco", "0119", "000007", {{77, 18, "237BRADESCO       "}},
       {{21, 17, ident}, {71, 12, "12345       "}, {275, 25, "RUA DAS ACaCIAS FLORIDAS "}}},
      {"bradesco_factoring", "0119", "000007", {{77, 18, "237BRADESCO       "}},
       {{275, 40, "RUA DAS ACaCIAS FLORIDAS 1000           "}, {335, 25, "AVALISTA GARANTIDORA S.A."}}},
      {"bradesco_sacador", "0119", "000007", {},
       {{275, 40, "RUA DAS ACaCIAS FLORIDAS 1000           "},
        {335, 17, "039566840000151  "},
        {352, 43, "AVALISTA GARANTIDORA S.A.                  "}}},
      {"bradesco_sacador_registro7", "017179", "000002", {},
       {{275, 40, "RUA DAS ACaCIAS FLORIDAS 1000           "}, {335, 15, "039566840000151"}}},
      {"sulinvest", "0119", "000007", {},
       {{275, 40, "RUA DAS ACaCIAS FLORIDAS 1000           "}, {335, 12, "1234567890  "}}},
      {"vale_cred", "0119", "000007", {},
       {{63, 3, "237"}, {127, 13, "0000000123456"}, {174, 6, "200324"},
        {275, 40, "RUA DAS ACaCIAS FLORIDAS 1000           "}}},
      {"sifra_opiniao", "0119", "000007", {},
       {{21, 17, "00000000000000000"}, {38, 25, "1234567890               "}, {66, 5, "00000"},
        {93, 16, "0 123           "}, {148, 3, "01N"}, {180, 39, "0000000000300" + std::string(26, '0')},
        {275, 40, "RUA DAS ACaCIAS FLORIDAS 1000           "}, {335, 17, "SaO JOSe DOS CASP"},
        {352, 43, "0000000001000000000000042                  "}}},
      {"athena", "0119", "000002", {{77, 18, "000ATHENABANCO    "}},
       {{21, 17, "00000000000000000"}, {71, 12, "09000000777 "}, {335, 15, "039566840000151"},
        {275, 40, "RUA DAS ACaCIAS FLORIDAS 1000           "}}},
      {"sifra_bradesco", "01419", "000002", {},
       {{71, 12, "09000000777 "}, {95, 10, "4567      "}, {275, 40, "RUA DAS ACaCIAS FLORIDAS 1 SaO JOSe D SP"}}},
      {"qi_quata", "017179", "000002", {{27, 20, "3290012             "}, {77, 18, "329QI SCD         "}},
       {{275, 40, "RUA DAS ACaCIAS FLORIDAS 1000           "}, {335, 15, "039566840000151"}}},
      {"uy3", "017179", "000002", {{77, 18, "457UY3            "}},
       {{275, 25, "RUA DAS ACaCIAS FLORIDAS "}, {335, 15, "039566840000151"}}},
      {"bocombbm", "017179", "000002", {{27, 20, "00000000000003290012"}, {77, 18, "033SANTANDER      "}},
       {{2, 19, "0000000000000000000"}, {63, 8, "03322469"}, {335, 15, "039566840000151"}}},
  };
  for (const auto& m : members) {
    SCOPED_TRACE(m.writer);
    test::WriterRun w;
    w.ctx.Q_BradescoRegistro7 = [](const std::string&) { return enderecoChapeco(); };
    // Discounted collection on the second title (vale_cred's net amount).
    ASSERT_TRUE(w.run(m.writer, rowsOf({baseRow(), with(baseRow(), {{"SEQUENCIAL_LINHA", "000008"},
                                                                     {"TIPO_COBRANCA", 2.0},
                                                                     {"NOTA_SAIDA", ""}})})))
        << w.message();
    const auto lines = w.lines();
    std::string records;
    for (const auto& l : lines) records += l.substr(0, 1);
    EXPECT_EQ(records, m.records);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(at(lines[1], 395, 6), m.firstDetailNumber);
    for (const auto& p : m.header) EXPECT_EQ(at(lines[0], p.from, p.width), p.text) << "header " << p.from;
    for (const auto& p : m.detail) EXPECT_EQ(at(lines[1], p.from, p.width), p.text) << "detail " << p.from;
    if (m.firstDetailNumber == std::string("000002")) {
      const auto faults = test::checkRemittance(w.bytes(), {{400}});
      EXPECT_TRUE(faults.empty()) << faults.front();
    }
  }
}

TEST(BradescoMembers, DiscountedCollectionAndInvoiceRecords) {
  // vale_cred: the second title is discounted: net value, no discount.
  test::WriterRun vale;
  ASSERT_TRUE(vale.run("vale_cred", rowsOf({with(baseRow(), {{"TIPO_COBRANCA", 2.0}})}))) << vale.message();
  auto l = vale.lines();
  EXPECT_EQ(at(l[1], 127, 13), "0000000123156");
  EXPECT_EQ(at(l[1], 174, 45), std::string(45, '0'));

  // sifra_bradesco: record 4 after the detail of a title with an invoice,
  // none on a CNAB 444 account (its detail carries the key).
  test::WriterRun sifra;
  ASSERT_TRUE(sifra.run("sifra_bradesco", rowsOf({baseRow(), with(baseRow(), {{"LAYOUT_REMESSA", 2.0}})}), 2))
      << sifra.message();
  l = sifra.lines();
  ASSERT_EQ(l.size(), 5u);
  EXPECT_EQ(at(l[2], 1, 49), "435240312345678000199550010000001231000001234" "0101");
  EXPECT_EQ(at(l[2], 395, 6), "000003");
  EXPECT_EQ(l[3].size(), 444u);
  EXPECT_EQ(at(l[4], 395, 6), "000005");
  const auto faults = test::checkRemittance(sifra.bytes(), {{400, 444}});
  EXPECT_TRUE(faults.empty()) << faults.front();
}

TEST(BradescoMembers, Registro7AbsentWhenTheDrawerIsNotRegistered) {
  test::WriterRun w;
  w.ctx.Q_BradescoRegistro7 = [](const std::string&) { return Dataset({"endereco", "cep", "cidade", "uf"}); };
  ASSERT_TRUE(w.run("uy3", rowsOf({baseRow(), baseRow()}))) << w.message();
  std::string records;
  for (const auto& l : w.lines()) records += l.substr(0, 1);
  EXPECT_EQ(records, "0119");
  EXPECT_TRUE(test::checkRemittance(w.bytes(), {{400}}).empty());
}

// The golden file was compared field by field with the bank's tables:
// header rows 1-395 of bradesco; detail rows 1-334 of bradesco with
// "address 40" at 275-314, "guarantor 58" at 335-394 and the writer counter
// at 395-400; record 7 positions 1, 2-76 (address 45, CEP 8, city 20,
// state 2), 77-366 blanks, 367-382 carteira 009, agency 01234, account
// 0056789, digit 3, 383-394 zeros and the counter; the second title as a
// CNAB 444 detail with the NF-e key at 401-444; trailer "9", blanks and
// the counter 000006.
TEST(BradescoMembers, Registro7MatchesTheGoldenFile) {
  test::WriterRun w;
  std::vector<std::string> asked;
  w.ctx.Q_BradescoRegistro7 = [&](const std::string& cnpj) {
    asked.push_back(cnpj);
    return enderecoChapeco();
  };
  ASSERT_TRUE(w.run("bradesco_sacador_registro7",
                    rowsOf({baseRow(), with(baseRow(), {{"LAYOUT_REMESSA", 2.0},
                                                        {"CPF_CNPJ_AVALISTA", "11222333000181"},
                                                        {"SACADOR_AVALISTA_PREENCHIDO", "Outra Avalista"}})}),
                    2))
      << w.message();
  EXPECT_EQ(asked, std::vector<std::string>{"39566840000151"}) << "once per file, by the first row";
  std::ifstream golden(kGolden, std::ios::binary);
  ASSERT_TRUE(golden) << kGolden;
  std::stringstream g;
  g << golden.rdbuf();
  EXPECT_EQ(w.bytes(), g.str());
  const auto faults = test::checkRemittance(w.bytes(), {{400, 444}});
  EXPECT_TRUE(faults.empty()) << faults.front();
  EXPECT_EQ(w.ctx.registros, 6);
}

TEST(BradescoMembers, RefusalsNameTheInstitution) {
  struct {
    const char* writer;
    const char* cnab240;
    const char* other;
    int unsupported;
  } cases[] = {
      {"bradesco_factoring", "o Banco Bradesco", "o Banco Bradesco", 2},
      {"bradesco_sacador", "o Banco Bradesco", "o Banco Bradesco", 3},
      {"bradesco_sacador_registro7", "o Banco Bradesco", "o Banco Bradesco", 3},
      {"sulinvest", "o Banco Bradesco", "o Banco Bradesco", 2},
      {"vale_cred", "a factoring Vale Cred", "a Factoring Vale Cred", 2},
      {"sifra_opiniao", "o Banco Sifra - Opiniao", "o Banco Sifra - Opiniao", 2},
      {"athena", "o Banco Athena", "o Banco Athena", 3},
      {"sifra_bradesco", "o Banco Bradesco", "o Banco Bradesco", 3},
      {"qi_quata", "o Banco QI SCD", "o Banco QI SCD", 3},
      {"uy3", "o Banco UY3", "o Banco UY3", 3},
      {"bocombbm", "o Banco Bocom BBM", "o Banco Bocom BBM", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.writer);
    test::WriterRun w;
    EXPECT_FALSE(w.run(c.writer, rowsOf({baseRow()}), 0));
    EXPECT_EQ(w.message(), std::string("Layout \"CNAB240\" não disponível para ") + c.cnab240 + ".");
    EXPECT_FALSE(w.run(c.writer, rowsOf({baseRow()}), c.unsupported));
    EXPECT_EQ(w.message(), std::string("Layout não disponível para ") + c.other + ".");
    EXPECT_TRUE(w.folderEmpty());
  }
  // Values a member cannot send are refused naming the title, nothing left.
  struct {
    const char* writer;
    Cells change;
    const char* what;
  } values[] = {
      {"vale_cred", {{"TIPO_COBRANCA", 2.0}, {"VALOR", "0000000000250"}}, "negativo"},
      {"bocombbm", {{"VALOR_MULTA", 150.0}}, "66 a 70 (VALOR_MULTA)"},
  };
  for (const auto& v : values) {
    SCOPED_TRACE(v.writer);
    test::WriterRun w;
    EXPECT_FALSE(w.run(v.writer, rowsOf({baseRow(), with(baseRow(), v.change)})));
    EXPECT_NE(w.message().find(v.what), std::string::npos) << w.message();
    EXPECT_NE(w.message().find("Título: 000123-1 (chave 42)"), std::string::npos) << w.message();
    EXPECT_TRUE(w.folderEmpty());
  }
}

}  // namespace
}  // namespace cobranca::writers
