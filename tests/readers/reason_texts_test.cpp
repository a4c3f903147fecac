// Reason texts: every bank's table complete (lists, occurrences, entries
// counted from the banks' manuals as this project keeps them), each reader
// naming its table, and the texts a record's codes give through the real
// readers, per join mode and per special form.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <unistd.h>

#include "readers/fields.hpp"
#include "readers/reader_engine.hpp"
#include "readers/readers.hpp"
#include "readers/reasons/reason_tables.hpp"
#include "support/scripted_ui.hpp"

namespace cobranca::readers {
namespace {

namespace fs = std::filesystem;

// One expected list of a table: the index of the pass it belongs to, the occurrences it serves and
// its number of entries. The occurrences are compared as text with describe(), so wording and
// spacing count.
struct ListCount {
  std::size_t pass;
  std::string occurrences;
  std::size_t entries;
};

struct TableCount {
  std::string name;
  ReasonJoin join;
  std::vector<ListCount> lists;
  // 0 means no limit, as the Safra cases show, whose texts come out whole. The HSBC table sets
  // 500.
  std::size_t maxLength = 0;
};

// A separator is added for each code once there is some text, before the code is looked up. So
// "0801" under Bradesco's occurrence 3 gives the text of 08 and a closing ", ", while "0108" gives
// the text of 08 alone.
constexpr auto sep = ReasonJoin::separatorFirst;
// The separator is added together with a text that was found, so "0801" under ABC's occurrence 3
// leaves just the text of 08.
constexpr auto onMatch = ReasonJoin::onMatch;
// Nothing is joined: the result is the text of the one code, or empty if the table does not list
// it.
constexpr auto replace = ReasonJoin::replace;

// Entries per table and list, counted once from the banks' tables. Derived
// tables count what they hold after their changes (Banestes: ABC's 49 codes
// of occurrence 3 and 14 more; Paulista: 30 texts, two codes each).
const std::vector<TableCount> kTables = {
    {"Bradesco", sep,
     {{0, "2", 23}, {0, "3", 26}, {0, "9", 1}, {0, "10", 3}, {0, "24", 1}, {0, "27", 10}, {0, "28", 3},
      {0, "30", 20}, {0, "32", 36}, {0, "35", 2}}},
    {"Banco do Brasil", sep, {{0, "2", 5}, {0, "3", 76}, {0, "5-8, 15", 6}, {0, "9, 10, 20", 12}, {0, "72", 2}}},
    {"ABC", onMatch, {{0, "3", 49}, {0, "15", 3}, {0, "16", 14}}},
    {"Sofisa", sep, {{0, "3", 49}, {0, "15", 3}, {0, "16", 14}}},
    {"Banestes", sep, {{0, "3", 63}, {0, "15", 3}, {0, "16", 14}}},
    {"Rendimento", sep, {{0, "3", 70}, {0, "15", 3}, {0, "16", 14}}},
    {"Daycoval", onMatch, {{0, "3", 35}, {0, "15", 3}, {0, "16", 14}}},
    {"Fibra 3", onMatch, {{0, "3", 77}, {0, "15", 3}, {0, "16", 34}}},
    {"Fibra", onMatch, {{0, "3", 77}, {0, "15", 6}, {0, "16", 23}, {0, "17", 19}}},
    {"Itaú", sep, {{0, "3", 45}, {0, "17", 19}, {0, "16", 23}}},
    {"Votorantim", sep,
     {{0, "3", 36}, {0, "17", 22}, {0, "16", 23}, {0, "15", 7}, {0, "18", 1}, {1, "25", 31}, {1, "24", 31},
      {1, "57", 2}}},
    {"Citibank", sep,
     {{0, "6", 6}, {0, "10", 6}, {0, "15", 1}, {0, "17", 4}, {0, "todas menos 6, 10, 15, 17", 30}}},
    {"Voiter", sep, {{0, "3", 14}}},
    {"Credit Partners", sep, {{0, "3", 43}, {0, "39", 31}, {0, "42", 4}, {0, "75", 2}, {0, "5", 1}}},
    {"Factoring", sep, {{0, "3", 28}, {0, "39", 29}}},
    {"Paulista", sep, {{0, "3, 50+", 60}}},
    {"Sicredi", sep, {{0, "todas", 150}}},
    {"Pine", sep, {{0, "todas", 41}}},
    {"Unibanco", sep, {{0, "todas", 38}}},
    {"Banco do Nordeste", sep, {{0, "todas", 77}}},
    {"Rural", onMatch, {{0, "todas", 52}}},
    {"Indusval", onMatch, {{0, "todas", 33}}},
    {"Caixa", sep, {{0, "todas", 25}}},
    {"HSBC", replace, {{0, "6", 99}}, 500},
    {"Safra", replace, {{0, "todas", 99}}},
    {"BIC", replace, {{0, "todas", 10}}},
    {"Kobold", replace, {{0, "todas", 53}}},
    {"Trend", replace, {{0, "\"03\", \"27\", \"32\"", 52}}},
};

// Compares allReasonTables() with kTables by index, so both must list the tables in the same
// order. A new table or entry has to be added to the expected counts as well.
TEST(ReasonTables, EveryTableHoldsEveryListAndEntry) {
  const auto& all = allReasonTables();
  // This has to stop the test, since the loop uses one index for both lists.
  ASSERT_EQ(all.size(), kTables.size());
  for (std::size_t i = 0; i < all.size(); ++i) {
    const ReasonTable& t = *all[i];
    const TableCount& want = kTables[i];
    SCOPED_TRACE(want.name);
    EXPECT_EQ(t.name, want.name);
    EXPECT_EQ(t.join, want.join);
    EXPECT_EQ(t.maxLength, want.maxLength);
    // The lists of all passes are laid out in one row, each with its pass number, which is how the
    // expected counts are written. Votorantim's lists for 25, 24 and 57 thus follow those of its
    // first pass.
    std::vector<ListCount> got;
    for (std::size_t p = 0; p < t.passes.size(); ++p)
      for (const auto& l : t.passes[p].lists) {
        got.push_back({p, l.occurrences.describe(), l.entries.size()});
        // The set is new for each list: a code may recur under another occurrence with another
        // text, but twice in one list would make one of the two entries unreachable or ambiguous.
        std::set<std::string_view> codes;
        for (const auto& e : l.entries) {
          EXPECT_TRUE(codes.insert(e.code).second) << "code listed twice: " << e.code;
          EXPECT_FALSE(e.text.empty()) << e.code;
        }
      }
    // A different number of lists ends the test here, before the loop below reads past the end of
    // the shorter one.
    ASSERT_EQ(got.size(), want.lists.size());
    for (std::size_t l = 0; l < got.size(); ++l) {
      EXPECT_EQ(got[l].pass, want.lists[l].pass) << l;
      EXPECT_EQ(got[l].occurrences, want.lists[l].occurrences) << l;
      EXPECT_EQ(got[l].entries, want.lists[l].entries) << want.lists[l].occurrences;
    }
  }
  // Votorantim reads its field twice: pairs, then 4-character codes.
  ASSERT_EQ(votorantimReasons().passes.size(), 2u);
  // The widths decide how the same characters are split: "13131610" is 13, 13, 16, 10 in the first
  // pass and 1313, 1610 in the second.
  EXPECT_EQ(votorantimReasons().passes[0].codeWidth, 2);
  EXPECT_EQ(votorantimReasons().passes[1].codeWidth, 4);
}

// Members named together share one table; members whose reasons are empty
// (or a dash per pair) name none.
TEST(ReasonTables, EachReaderNamesItsTable) {
  // Keys are the names held in the tables, not reader names. The empty key gathers the readers
  // that have no table at all.
  const std::map<std::string, std::vector<std::string>> uses = {
      {"Bradesco",
       {"bradesco", "athena", "bocombbm", "sulinvest", "vale_cred", "sifra_opiniao", "RedFactoring", "qi_quata", "uy3"}},
      {"Banco do Brasil", {"brasil"}},
      {"ABC", {"abc_brasil", "correspondente_autbank"}},
      {"Sofisa", {"sofisa", "sofisa_v2"}},
      {"Banestes", {"banestes", "industrial_brasil"}},
      {"Rendimento", {"rendimento"}},
      {"Daycoval", {"daycoval", "daycoval_102018"}},
      {"Fibra 3", {"fibrav3", "fibrav4"}},
      {"Fibra", {"fibra"}},
      {"Itaú", {"itau_jan00", "ubspactual"}},
      {"Votorantim", {"votorantim"}},
      {"Citibank", {"citibank"}},
      {"Voiter", {"voiter"}},
      {"Credit Partners", {"creditpartners"}},
      {"Factoring", {"factoring_na"}},
      {"Paulista", {"paulista"}},
      {"Sicredi", {"sicredi"}},
      {"Pine", {"pine"}},
      {"Unibanco", {"unibanco"}},
      {"Banco do Nordeste", {"banconordeste"}},
      {"Rural", {"rural"}},
      {"Indusval", {"indusval"}},
      {"Caixa", {"caixa", "caixav2"}},
      {"HSBC", {"hsbc"}},
      {"Safra", {"safra", "safrav1"}},
      {"BIC", {"bic"}},
      {"Kobold", {"kobold"}},
      {"Trend", {"trend_bank"}},
      {"", {"fidcs_exodus", "sicoob", "banespa", "santander", "cruzeirodosul", "prosper"}},
  };
  for (const auto& [table, members] : uses)
    for (const auto& m : members) {
      const ReaderDef* def = findReader(m);
      // A misspelt member stops the test here instead of dereferencing a null reader.
      ASSERT_NE(def, nullptr) << m;
      const ReasonTable* t = def->reasons.table;
      // A reader without a table has a null pointer, which is turned into an empty string to match
      // the empty key of the map.
      EXPECT_EQ(t ? std::string(t->name) : std::string(), table) << m;
    }
}

// One detail record through the reader, without a database.
class ReasonRecord : public testing::Test {
 protected:
  // The folder name holds the process id and the test name, so tests that run at the same time in
  // separate processes do not write over each other's files.
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("cobranca_reasons_" + std::to_string(::getpid()) + "_" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    setCenturyReferenceYear(2025);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // MOTIVO_REJEICAO of a record of `reader` with the occurrence as written
  // and the given fields.
  std::string reasonOf(const std::string& reader, const std::string& occurrence,
                       const std::vector<std::pair<int, std::string>>& fields) {
    // The record starts blank, so a field the case does not name holds no codes. The other test
    // file fills its records with digits and has to blank the reason field itself.
    std::string line(400, ' ');
    // Takes positions from 1, as the layouts give them, and keeps the length at 400 for values
    // that end within the record.
    auto put = [&](int pos, const std::string& v) { line.replace(static_cast<std::size_t>(pos - 1), v.size(), v); };
    put(1, reader == "brasil" ? "7" : "1");
    // Votorantim's occurrence is at 101–102; the other readers used here have it at 109–110.
    put(reader == "votorantim" ? 101 : 109, occurrence);
    put(111, "150525");
    // The case's fields go in last, so a field placed over the occurrence or the date would win.
    for (const auto& [pos, v] : fields) put(pos, v);
    // The counter gives each record its own file, since one test calls this method many times in
    // the same folder.
    const fs::path path = dir_ / ("r" + std::to_string(n_++) + ".ret");
    std::ofstream(path, std::ios::binary) << line << "\r\n";
    // Each call replaces the screen of the one before, so a test must check last_ before it reads
    // the next record. Error rows do not add up across calls.
    last_ = std::make_unique<MemoryReturnScreen>();
    MemoryReturnScreen& screen = *last_;
    screen.file = path.string();
    // These tests need neither titles nor accounts, just the reason column, so the plain lookups
    // are enough.
    ParseOnlyLookups none;
    test::ScriptedUi ui;
    const ReaderDef* def = findReader(reader);
    EXPECT_NE(def, nullptr) << reader;
    // An ASSERT cannot be used in a method that returns a string, because it expands to a bare
    // return. The marker text makes the caller's comparison fail and the loop over the cases goes
    // on.
    if (!def) return "<no reader>";
    importReturn(*def, screen, none, reasonTexts(), ui);
    EXPECT_EQ(screen.cdsRetorno.size(), 1u) << reader;
    // A missing row gives a marker instead of a read from an empty dataset, and it cannot be
    // mistaken for a record whose reason is empty.
    return screen.cdsRetorno.size() ? screen.cdsRetorno.at(0, "MOTIVO_REJEICAO").asString() : "<no row>";
  }

  fs::path dir_;
  int n_ = 0;
  // Kept after reasonOf returns, so that the Itaú test can look at the error rows of the import as
  // well as at the text.
  std::unique_ptr<MemoryReturnScreen> last_;  // the screen of the last record read
};

// what is the label printed on failure. fields pairs a position, counted from 1, with the text to
// write there, and text is the complete expected reason, including separators and blanks at its
// end.
struct Case {
  std::string what, reader, occurrence;
  std::vector<std::pair<int, std::string>> fields;
  std::string text;
};

TEST_F(ReasonRecord, JoinModes) {
  const std::string ten00 = "00000000000000000000";
  const std::string accepted = "Ocorrência aceita";
  // Ten pairs of "00" fill Bradesco's whole field of 20 characters. The expected text has ten
  // copies and nine separators, so a reader that stops early or reads too far fails.
  std::string tenTimes = accepted;
  for (int i = 1; i < 10; ++i) tenTimes += ", " + accepted;
  // The doubled separator in "unlisted code between" follows from joining 08, 01 and 09: the text
  // of 08, a separator for the unknown 01, then one more separator and the text of 09. Closing
  // blanks in expected texts belong to the table's own entries.
  const std::vector<Case> cases = {
      // Separator first: a listed code, then an unlisted one that still leaves its separator.
      {"listed codes", "bradesco", "02", {{319, "0017"}},
       "Ocorrência aceita, Data de vencimento anterior a data de emissão"},
      {"no list for the occurrence", "bradesco", "06", {{319, "0017"}}, ""},
      {"unlisted code at the end", "bradesco", "03", {{319, "0801"}}, "Nosso número inválido, "},
      {"unlisted code between", "bradesco", "03", {{319, "080109"}},
       "Nosso número inválido, , Nosso número duplicado"},
      {"unlisted code first", "bradesco", "03", {{319, "0108"}}, "Nosso número inválido"},
      {"one pair then blanks", "bradesco", "02", {{319, "00"}}, accepted},
      {"ten pairs", "bradesco", "02", {{319, ten00}}, tenTimes},
      {"field led by blanks", "bradesco", "02", {{319, "  0017"}},
       "Ocorrência aceita, Data de vencimento anterior a data de emissão"},
      {"members named together", "qi_quata", "10", {{319, "1415"}}, "Título Protestado, Título excluído"},
      {"another selector", "citibank", "06", {{302, "0201"}}, "Por conta, Por saldo"},
      {"every other occurrence", "citibank", "02", {{302, "09"}}, "Nosso Número duplicado"},
      {"not the other list", "citibank", "10", {{302, "09"}}, "Comandada pelo Banco"},
      {"fibra", "fibra", "03", {{302, "0104"}}, "CARTEIRA INVÁLIDA, CÓDIGO OCORRÊNCIA INVÁLIDA"},
      {"one list for every occurrence", "pine", "44", {{302, "0206"}}, "ENTRADA CONFIRMADA, LIQUIDAÇÃO NORMAL"},
      {"closing blank kept", "itau_jan00", "03", {{378, "0800"}}, "NOME DO SACADO NÃO INFORMADO OU DESLOCADO , "},
      {"codes of occurrence 3 only", "voiter", "06", {{378, "55"}}, ""},
      {"voiter", "voiter", "03", {{378, "5565"}}, "CEP irregular, Entrada título já cadastrado"},
      // On match: unlisted codes leave no trace.
      {"on match", "abc_brasil", "03", {{378, "0801"}}, "Nome do sacado não informado"},
      {"on match, letters", "correspondente_autbank", "03", {{378, "AGCH"}},
       "Movimento não permitido - Título à vista ou contra apresentação, Título em espera - em análise pelo banco"},
      {"on match, daycoval", "daycoval_102018", "16", {{378, "010204"}}, "Data de Vencimento não numérica ou inválida"},
      {"quotes inside a text", "fibrav4", "03", {{378, "AB"}}, "Serviço de \"0\" ou \"5\" e banco cobrador <> zeros"},
      {"indusval", "indusval", "02", {{334, "51"}}, "Ocorrencia Aceita"},
      // Replace: the one code's text, or the empty text.
      {"safra", "safra", "02", {{105, "050"}}, "COM VALOR PARA OPERAÇÃO \"01\"  (Entrada de Título)"},
      {"safra, no such code", "safrav1", "02", {{105, "100"}}, ""},
      {"safra, leading zeros count", "safra", "02", {{105, "10"}}, ""},
      {"bic", "bic", "07", {{135, "15"}}, "Título duplicado"},
      {"hsbc", "hsbc", "06", {{302, "37"}}, "Valor do título acima de R$ 5.000.000,00 (Cinco milhões de reais)."},
      {"hsbc, other occurrence", "hsbc", "02", {{302, "37"}}, ""},
      // Without a table: a dash for each pair of occurrence 3.
      {"prosper", "prosper", "03", {{378, "17  01"}}, "-, -"},
  };
  for (const auto& c : cases) EXPECT_EQ(reasonOf(c.reader, c.occurrence, c.fields), c.text) << c.what;
}

TEST_F(ReasonRecord, SpecialForms) {
  // Rural's field is a row of 61 flags from 334 on, and the place of a flag is its code. Indexes
  // 0, 19 and 20 stand for codes 1, 20 and 21, that is, positions 334, 353 and 354 of the record.
  std::string rural(61, '0'), ruralBlank(61, '0');
  rural[0] = rural[19] = rural[20] = '1';
  // Index 23 is place 24, which has no text in the table, so a set flag there must leave the
  // reason empty.
  ruralBlank[23] = '1';
  std::string nordeste(77, '0');
  // Places 32 and 33 of the 77 flags, at positions 311 and 312 of the record. Being neighbours,
  // they would give two other texts if the count were off by one.
  nordeste[31] = nordeste[32] = '1';
  std::string nordesteAll(77, '1');
  // In Votorantim's "first pass" case, 03 and 04 give the two texts. The second pass then takes
  // "0304" as a single code, finds no text for it under occurrence 3 and leaves the closing
  // separator.
  const std::vector<Case> cases = {
      // The occurrence is the code.
      {"banestes, occurrence 3", "banestes", "03", {}, "CEP inválido - Não temos cobrador - Cobrador não Localizado"},
      {"banestes, occurrence 15", "banestes", "15", {}, ""},
      {"banestes, occurrence 16", "banestes", "16", {}, ""},
      {"paulista, occurrence 53", "paulista", "53", {}, "CEP inválido - Não temos cobrador - Cobrador não Localizado"},
      {"paulista, occurrence 3", "paulista", "03", {}, "CEP inválido - Não temos cobrador - Cobrador não Localizado"},
      {"paulista, occurrence 90", "paulista", "90", {}, "Abatimento Maior que Valor do Título"},
      {"paulista, occurrence 6", "paulista", "06", {}, ""},
      // The Banestes table is ABC's with changes, and Rendimento's is Banestes' with changes.
      {"banestes' table, own code", "industrial_brasil", "03", {{87, "DJ"}},
       "Estado do sacador/avalista inválido ou n informado"},
      {"banestes' table, ABC's code", "industrial_brasil", "16", {{87, "99"}}, "Ocorrência desconhecida na remessa"},
      {"sofisa's other text", "sofisa", "03", {{378, "42"}},
       "Título já existente em nossos registros. Nosso número não aceito "},
      {"abc's own text", "abc_brasil", "03", {{378, "42"}},
       "Título já existente em nossos registros. Nosso número não aceito"},
      {"rendimento, banestes' code", "rendimento", "03", {{378, "AE"}}, "Título não possui abatimento"},
      {"rendimento, own code", "rendimento", "03", {{378, "DM"}}, "Cliente sem Código de Flash cadastrado no cobrador"},
      {"rendimento, text changed back", "rendimento", "03", {{378, "42"}},
       "Título já existente em nossos registros. Nosso número não aceito"},
      // Factoring: Credit Partners' table without some codes, separator first.
      {"factoring, dropped code", "factoring_na", "03", {{319, "0136"}}, "CEP Inválido, "},
      {"factoring, occurrence 42 not kept", "factoring_na", "42", {{319, "56"}}, ""},
      {"credit partners keeps it", "creditpartners", "03", {{378, "36"}}, "Dados Fiscais Inválidos"},
      // Banco do Brasil: one code, lists for several occurrences.
      {"brasil, occurrence 15", "brasil", "15", {{87, "09"}}, "Liquidação em Cartório"},
      {"brasil, occurrence 20", "brasil", "20", {{87, "00"}}, "Solicitada pelo Cliente"},
      {"brasil, occurrence 4", "brasil", "04", {{87, "00"}}, ""},
      // Votorantim: two passes over 367–374, both separator first.
      {"votorantim, first pass", "votorantim", "03", {{367, "0304"}},
       "NÃO FOI POSSÍVEL ATRIBUIR A AGÊNCIA PELO CEP OU CEP INVÁLIDO, ESTADO SIGLA DO ESTADO INVÁLIDA, "},
      {"votorantim, second pass", "votorantim", "24", {{367, "13131610"}},
       "SOLICITA A PRORROGAÇÃO DO VENCIMENTO PARA:, DOCUMENTAÇÃO SOLICITADA AO CEDENTE"},
      {"votorantim, occurrence 57", "votorantim", "57", {{367, "11562261"}},
       "NÃO PROTESTAR, DISPENSAR JUROS/COMISSÃO DE PERMANÊNCIA"},
      // Flag fields.
      {"rural", "rural", "03", {{334, rural}},
       "CÓDIGO MOEDA INVÁLIDO, FALTA VENCIMENTO DESCONTO, DATA VENCIMENTO DESCONTO INVÁLIDA"},
      {"rural, position without text", "rural", "03", {{334, ruralBlank}}, ""},
      {"nordeste", "banconordeste", "02", {{280, nordeste}}, "Falta estado, Estado inválido"},
      // Code forms.
      {"caixa", "caixa", "02", {{80, "013"}},
       "Entrada Inválida para Cobrança Caucionada (Beneficiário não possui conta Caução)"},
      {"caixa, trimmed first", "caixav2", "02", {{80, " 01"}}, ""},
      {"sicredi, one-letter code", "sicredi", "06", {{319, "A C6"}}, "Aceito, Título já liquidado"},
      {"kobold, with its tab", "kobold", "03", {{302, "0003"}}, "\tCódigo de ocorrência inválido"},
      {"kobold, blank and tab", "kobold", "03", {{302, "0039"}}, " \tPedido de protesto não permitido para o título"},
      {"kobold, no tab", "kobold", "03", {{302, "0002"}}, "Código do registro de detalhe inválido"},
      {"kobold, closing blank", "kobold", "03", {{302, "9011"}}, "\tRegistro inválido * "},
      {"trend", "trend_bank", "27", {{302, "0000"}}, "Instrução Aprovada"},
      {"trend, other occurrence", "trend_bank", "02", {{302, "0000"}}, ""},
      // Trend compares the occurrence as written: " 3" is occurrence 3 but not "03".
      {"trend, occurrence written otherwise", "trend_bank", " 3", {{302, "0000"}}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(reasonOf(c.reader, c.occurrence, c.fields), c.text) << c.what;

  // Every flag set: the 77 texts in position order, nothing lost.
  const std::string all = reasonOf("banconordeste", "02", {{280, nordesteAll}});
  // The expected text is built from the table's own entries with adicionaMotivo instead of being
  // written out. This works because the table has one list whose entries stand in the order of the
  // flags.
  std::string want;
  for (const auto& e : nordesteReasons().passes[0].lists[0].entries) adicionaMotivo(want, e.text);
  EXPECT_EQ(all, want);
}

// Itaú's rejection of an instruction for a title the bank does not have is
// logged for the clerk, now that the text is the bank's own.
TEST_F(ReasonRecord, ItauInstructionForAnUnknownTitleIsLogged) {
  // The unlisted 00 comes first and leaves nothing, so the reason is exactly the text of 21, and
  // one error row is logged.
  EXPECT_EQ(reasonOf("itau_jan00", "16", {{378, "0021"}}), "TÍTULO NÃO REGISTRADO NO SISTEMA");
  ASSERT_EQ(last_->cdsErros.size(), 1u);
  EXPECT_EQ(last_->cdsErros.at(0, "MENSAGEM").asString(),
            "Instrução Rejeitada! Verifique se ela foi registrada no Banco e em caso afirmativo, corrija antes de "
            "Processar! ");
  // Here 00 comes second and adds a separator after the text. The row must still be logged, so the
  // check behind it cannot ask for an exact match with the text of 21.
  EXPECT_EQ(reasonOf("itau_jan00", "16", {{378, "2100"}}), "TÍTULO NÃO REGISTRADO NO SISTEMA, ");
  // One row, not two, because reasonOf began with a new screen.
  EXPECT_EQ(last_->cdsErros.size(), 1u);
  // When the text of 01 stands before that of 21, no error row is expected, although the text of
  // 21 is in the reason.
  EXPECT_EQ(reasonOf("itau_jan00", "16", {{378, "0121"}}),
            "INSTRUÇÃO/OCORRÊNCIA NÃO EXISTENTE, TÍTULO NÃO REGISTRADO NO SISTEMA");
  EXPECT_EQ(last_->cdsErros.size(), 0u);
}

TEST(ReasonTables, LengthLimitCountsCharacters) {
  // A table without passes is enough here, since finish() is given a text that is already joined.
  // The last value is the limit, five characters.
  const ReasonTable t{"x", ReasonJoin::replace, {}, 5};
  // In UTF-8 each of these letters takes two bytes, so the five kept are ten bytes long. A limit
  // counted in bytes would cut the third letter in half.
  EXPECT_EQ(t.finish("ÁÉÍÓÚÇ"), "ÁÉÍÓÚ");
  EXPECT_EQ(t.finish("ABC"), "ABC");
  // HSBC's own limit applied to plain ASCII, where characters and bytes are equal in number: 600
  // go in and 500 come out.
  EXPECT_EQ(hsbcReasons().finish(std::string(600, 'x')).size(), 500u);
}

// A derived table refuses a change it cannot place, so that it cannot
// silently differ from the table it is built from.
TEST(ReasonTables, DerivedTablesRefuseWhatTheirBaseLacks) {
  // The ABC table has lists for occurrences 3, 15 and 16, so a change for occurrence 4 has no list
  // to go into.
  EXPECT_THROW(changedTable(abcReasons(), "x", ReasonJoin::onMatch, {{4, "01", "y"}}), std::logic_error);
  // Here the occurrence does exist in the base, and it is the code 99 that its list lacks; a wrong
  // code is refused just as a wrong occurrence is.
  EXPECT_THROW(restrictedTable(creditPartnersReasons(), "x", ReasonJoin::onMatch, {{3, {"99"}}}), std::logic_error);
}

}  // namespace
}  // namespace cobranca::readers
