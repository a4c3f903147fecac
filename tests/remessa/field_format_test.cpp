// The padding helpers every writer uses, and the message box by kind.
#include <gtest/gtest.h>

#include <memory>

#include "remessa/field_format.hpp"
#include "remessa/mensagem.hpp"
#include "support/scripted_ui.hpp"

namespace cobranca::remessa {
namespace {

// The width is a minimum: RetSpace fills on the right, RetZero on the left, and text already that
// long comes back whole.
TEST(FieldFormat, PadNeverCutsOrTrims) {
  EXPECT_EQ(RetSpace("ABC", 5), "ABC  ");
  EXPECT_EQ(RetSpace("ABC", 2), "ABC");
  // Spaces in the input count towards the width, so three characters gain just one.
  EXPECT_EQ(RetSpace(" A ", 4), " A  ");
  EXPECT_EQ(RetZero("12", 5), "00012");
  EXPECT_EQ(RetZero("123456", 5), "123456");
  EXPECT_EQ(RetZero("", 3), "000");
  // A negative width counts as already met.
  EXPECT_EQ(RetZero("1", -1), "1");
  // Widths count characters: "JOÃO" is four of them.
  EXPECT_EQ(RetSpace("JOÃO", 6), "JOÃO  ");
}

TEST(FieldFormat, FormataCampoTrimsPadsAndCuts) {
  struct Case {
    const char* dado;
    char tipo;
    int qtd;
    // When false, a value longer than qtd stays whole.
    bool cortar;
    const char* expected;
  };
  // Trimming precedes padding: " 12 " becomes "12", then gains three zeros. Cutting keeps the
  // leading characters, and type 'X' gets no padding.
  const Case cases[] = {
      {" 12 ", 'N', 5, true, "00012"},
      {"ABCDEF", 'A', 3, true, "ABC"},
      {"ABCDEF", 'A', 3, false, "ABCDEF"},
      {"7", 'X', 3, false, "7"},
      {"7", 'X', 3, true, "7"},
      {"\t x\r\n", 'A', 3, false, "x  "},
      {"AÇÚCAR", 'A', 3, true, "AÇÚ"},
      {"AÇ", 'A', 4, true, "AÇ  "},
      {"123", 'N', 0, true, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormataCampo(c.dado, c.tipo, c.qtd, c.cortar), c.expected) << c.dado << " " << c.tipo << c.qtd;
}

TEST(Mensagem, CaptionAndButtonsFollowTheKind) {
  auto ui = std::make_shared<test::ScriptedUi>();
  setUi(ui);
  // Only the confirmation has a scripted answer; the error box still returns ok.
  ui->answers = {Answer::no};
  EXPECT_EQ(ExibeMensagem("Continuar?", MessageKind::confirmacao), Answer::no);
  EXPECT_EQ(ExibeMensagem("Falhou", MessageKind::erro), Answer::ok);
  // The box is shown before Abort is thrown, hence the third entry below.
  EXPECT_THROW(ExibeMensagemEAborta("Pare", MessageKind::alerta), Abort);
  // Fatal on mismatch, because the lines below index into shown.
  ASSERT_EQ(ui->shown.size(), 3u);
  EXPECT_EQ(ui->shown[0].caption, ".:: Confirmação ::.");
  EXPECT_EQ(ui->shown[1].caption, ".:: Erro ::.");
  EXPECT_EQ(ui->shown[2].caption, ".:: Advertência ::.");
  EXPECT_EQ(ui->shown[2].text, "Pare");
  setUi(nullptr);
}

}  // namespace
}  // namespace cobranca::remessa
