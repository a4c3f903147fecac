// The controls that need no database: CPF/CNPJ checks, the data edit's
// number rule, the numeric edit, the list buttons and the SQL reading of
// lookups.
#include <gtest/gtest.h>

#include <memory>

#include "forms/data_edit.hpp"
#include "forms/document_check.hpp"
#include "forms/entry_grid.hpp"
#include "forms/num_edit.hpp"
#include "forms/sql_text.hpp"
#include "support/scripted_ui.hpp"

namespace cobranca::forms {
namespace {

// Each text goes through both checks, so a valid number of one kind must also fail the other.
// Blank text passes both, so neither check reports an empty field.
TEST(DocumentCheck, CnpjAndCpf) {
  struct Case {
    const char* text;
    bool cnpj, cpf;
  };
  // For CPF 529.982.247 the weights 10 down to 2 give 295, and 2950 mod 11 is 2. With that 2
  // appended, weights 11 down to 2 give 347, and 3470 mod 11 is 5. So -25 passes and -24 fails.
  // Eleven zeros sum to 0 and match the check digits 00.
  const Case cases[] = {
      {"", true, true},
      {"  ", true, true},
      {"11.222.333/0001-81", true, false},
      {"11222333000181", true, false},
      {"11.222.333/0001-82", false, false},  // second check digit wrong
      {"11.222.333/0001-91", false, false},  // first check digit wrong
      {"1122233300018", false, false},       // 13 digits
      {"529.982.247-25", false, true},
      {"52998224725", false, true},
      {"529.982.247-24", false, false},
      {"529/982.247-25", false, false},  // "/" is not CPF punctuation
      {"11.222.333/0001-8a", false, false},
      {"00000000000", false, true},  // zeros pass the modulo rule
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CnpjValido(c.text), c.cnpj) << c.text;
    EXPECT_EQ(CpfValido(c.text), c.cpf) << c.text;
  }
}

TEST(DataEdit, NumberRuleAndValidation) {
  DataEdit e;
  e.Number = true;
  for (char k : std::string("12a.3,4-5")) e.type(k);
  EXPECT_EQ(e.text, "12,345");  // "." became ",", the second separator and letters refused
  e.type(DataEdit::kBackspace);
  EXPECT_EQ(e.text, "12,34");
  EXPECT_TRUE(e.acceptKey(DataEdit::kEnter));

  // Collects the messages of the refused fields. It is detached at the end of the test, and the
  // EXPECT checks in between carry on after a failure, so that line is still reached.
  auto ui = std::make_shared<test::ScriptedUi>();
  setUi(ui);
  DataEdit cnpj;
  cnpj.Types = EditType::Cnpj;
  cnpj.text = "11.222.333/0001-82";
  EXPECT_TRUE(cnpj.leave());  // without Validate nothing is checked
  cnpj.Validate = true;
  EXPECT_FALSE(cnpj.leave());
  EXPECT_TRUE(cnpj.textSelected);
  DataEdit cpf;
  cpf.Types = EditType::Cpf;
  cpf.Validate = true;
  cpf.text = "529.982.247-25";
  EXPECT_TRUE(cpf.leave());
  cpf.text = "123";
  EXPECT_FALSE(cpf.leave());
  EXPECT_EQ(ui->texts(), (std::vector<std::string>{kCnpjInvalido, kCpfInvalido}));
  setUi(nullptr);
}

TEST(NumEdit, ShowsReadsAndRefuses) {
  NumEdit e;
  e.Decimals = 2;
  e.ShowSeparator = true;
  // The value is rounded to Decimals: Value() gives back 1234567.89, not the number passed in.
  e.setValue(1234567.891);
  EXPECT_EQ(e.text(), "1.234.567,89");
  EXPECT_DOUBLE_EQ(e.Value(), 1234567.89);
  e.setValue(-0.5);
  EXPECT_EQ(e.text(), "-0,50");

  e.ShowSeparator = false;
  e.setText("", 0);
  for (char k : std::string("12.345")) e.keyPress(k);
  EXPECT_EQ(e.text(), "12,34");  // the third decimal beeped
  EXPECT_EQ(e.beeps, 1);
  // The caret starts between 1 and 2. The comma adds no character and takes the caret to offset 3,
  // just after "12,"; the minus typed there still goes to the front.
  e.setText("12,34", 1);
  EXPECT_TRUE(e.keyPress(','));  // moves behind the separator already there
  EXPECT_EQ(e.caret(), 3u);
  EXPECT_TRUE(e.keyPress('-'));
  EXPECT_EQ(e.text(), "-12,34");
  EXPECT_DOUBLE_EQ(e.Value(), -12.34);
  EXPECT_FALSE(e.keyPress('x'));

  NumEdit r;
  r.Decimals = 0;
  r.MinValue = 1;
  r.MaxValue = 10;
  r.setValue(11);
  EXPECT_FALSE(r.leave());
  EXPECT_TRUE(r.selected());
  int events = 0;
  // The handler is told of the refusal but does not lift it, so leave() still returns false.
  r.OnOutOfRange = [&] { ++events; };
  EXPECT_FALSE(r.leave());
  EXPECT_EQ(events, 1);
  r.setValue(10);
  EXPECT_TRUE(r.leave());
  NumEdit noRange;
  noRange.setValue(-99);
  EXPECT_TRUE(noRange.leave());
}

TEST(ListButtons, RightsAndRows) {
  // Without rows there is nothing to change, delete or print, so novo stays enabled while those
  // three are off, though no right is refused.
  const ListButtons none = listButtons({}, false, false);
  EXPECT_TRUE(none.novo);
  EXPECT_FALSE(none.altera || none.exclui || none.imprime);
  EXPECT_FALSE(none.localizarVisible || none.limparFiltroVisible);

  const ListButtons noDelete = listButtons({false, false, true}, true, true);
  EXPECT_TRUE(noDelete.altera && noDelete.imprime && noDelete.localizarVisible);
  EXPECT_FALSE(noDelete.exclui);

  // The rights are refusals in the order insert, update, delete, so true switches a button off.
  const ListButtons readOnly = listButtons({true, true, false}, true, false);
  EXPECT_FALSE(readOnly.novo || readOnly.altera);
  EXPECT_TRUE(readOnly.exclui);
}

TEST(SqlText, CaptionsParamsAndCalls) {
  // Quotes inside the literal or the comment, the called function's name, the qualified e."Quoted"
  // and the comparison at the end add no caption. Parameters are matched without regard to case
  // and keep their first spelling, so :EMPRESA adds nothing to Empresa. The carriage return ends
  // the name banco.
  const std::string sql =
      "SELECT e.CODIGO \"Código\", e.NOME \"Descrição\", ROWID \"ROWID\", 'a \"x\" :nada' T, "
      "\"orvex.pkg_orvex.get_empresa\"() EMP, e.\"Quoted\" Q /* \"comentario\" :nada2 */\n"
      "FROM t e WHERE e.A = :Empresa AND e.B = :banco\r AND e.C IN (:EMPRESA,:outro) -- :nada3\n"
      "AND e.D = \"Código\"";
  EXPECT_EQ(captionsOf(sql), (std::vector<std::string>{"Código", "Descrição", "ROWID"}));
  EXPECT_EQ(collectParams(sql), (std::vector<std::string>{"Empresa", "banco", "outro"}));
  // A quoted name followed by a parenthesis is a call and has to survive, or the statement would
  // change its meaning.
  const std::string bare = withoutCaptions("SELECT A \"Código\", \"f\"(1) B FROM t");
  EXPECT_EQ(bare, "SELECT A , \"f\"(1) B FROM t");
  EXPECT_EQ(quoted("a\"b"), "\"a\"\"b\"");
  EXPECT_EQ(upperText("ação é"), "AÇÃO É");
  EXPECT_EQ(lowerText("AÇÃO É"), "ação é");
}

}  // namespace
}  // namespace cobranca::forms
