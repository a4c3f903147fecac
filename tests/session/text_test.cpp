// The shared text routines.
#include <gtest/gtest.h>

#include "session/text.hpp"

namespace cobranca {
namespace {

TEST(Text, Espacos) {
  EXPECT_EQ(Espacos(3), "   ");
  EXPECT_EQ(Espacos(0), "");
  EXPECT_EQ(Espacos(-2), "");
}

TEST(Text, SomenteNumeros) {
  EXPECT_EQ(SomenteNumeros("12.345.678/0001-95"), "12345678000195");
  EXPECT_EQ(SomenteNumeros("½²³ abc"), "");  // superscripts are not digits
}

TEST(Text, RemoveAcentosReplacesOneForOne) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"Ação", "Acao"},
      {"", ""},
      {"Ü ü × ´ ¨ « » “", "Ü ü × ´ ¨ « » “"},  // not in the table: kept
      {"D'Ávila \"Ltda\"", "D Avila  Ltda "},  // quotes become blanks
      {"ÀÁÂÃÄÅÆ àáâãäåæ¦ª", "AAAAAAA aaaaaaaaa"},
      {"Çç¢ Ð ÈÉÊË èéêë ÌÍÎÏ¡ ìíîï Ññ", "Ccc D EEEE eeee IIIII iiii Nn"},
      {"ÒÓÔÕÖØ òóôõöø§°º ÙÚÛ ùúûµ", "OOOOOO ooooooooo UUU uuuu"},
      {"ÝŸ ýÿ¥ ß ² ³ Œ œŠ Žž ƒ", "YY yyy b 2 3 R SS Zz f"},
      {"£¤©¬±¶¼½¾¿Þ÷þ”†‡", "                "},  // 16 blanks
      {"nº 12", "no 12"},
  };
  for (const auto& c : cases) EXPECT_EQ(RemoveAcentos(c.in), c.out) << c.in;
  // Bytes that are not UTF-8 pass through untouched.
  EXPECT_EQ(RemoveAcentos("a\xE9z\xC3"), "a\xE9z\xC3");
}

TEST(Text, TextoParaValor) {
  struct Case {
    const char* in;
    double out;
  };
  const Case cases[] = {
      {"1.234,56", 1234.56}, {"1234", 1234},   {" -2,5 ", -2.5}, {"0,1", 0.1},   {"1.000.000", 1000000},
      {"", -1},              {"abc", -1},      {"12a", -1},      {"1,2,3", -1},  {"inf", -1},
      {"nan", -1},           {"0x10", -1},     {"1.5", 15},      {",5", 0.5},    {"+3", 3},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(TextoParaValor(c.in, -1), c.out) << "'" << c.in << "'";
}

TEST(Text, ArredondaDecimaisTiesToEven) {
  EXPECT_EQ(ArredondaDecimais(2, 0.125), 0.12);
  EXPECT_EQ(ArredondaDecimais(0, 2.5), 2.0);
  EXPECT_EQ(ArredondaDecimais(0, 3.5), 4.0);
  EXPECT_EQ(ArredondaDecimais(0, -2.5), -2.0);
  EXPECT_EQ(ArredondaDecimais(2, 10.0 / 30), 0.33);
  EXPECT_EQ(ArredondaDecimais(2, 1.005), 1.0);  // 1.005 is 1.00499... in binary
  // Far past what 64 bits hold: the value comes back, not garbage.
  EXPECT_EQ(ArredondaDecimais(255, 1.5), 1.5);
  EXPECT_EQ(ArredondaDecimais(2, 1e300), 1e300);
  EXPECT_THROW(ArredondaDecimais(-1, 1), std::invalid_argument);
  EXPECT_THROW(ArredondaDecimais(256, 1), std::invalid_argument);
}

TEST(Text, ApagaTrechoCountsCharacters) {
  EXPECT_EQ(ApagaTrecho("abcdef", 2, 3), "aef");
  EXPECT_EQ(ApagaTrecho("abcdef", 5, 10), "abcd");
  EXPECT_EQ(ApagaTrecho("abcdef", 7, 1), "abcdef");
  EXPECT_EQ(ApagaTrecho("abcdef", 0, 2), "abcdef");
  EXPECT_EQ(ApagaTrecho("abcdef", 1, 0), "abcdef");
  EXPECT_EQ(ApagaTrecho("ação", 2, 2), "ao");
}

TEST(Text, SeparaPorCaractere) {
  std::vector<std::string> list{"old"};
  SeparaPorCaractere(U'*', " ab *cd* ef ", list);
  EXPECT_EQ(list, (std::vector<std::string>{"ab ", "cd", " ef "}));
  SeparaPorCaractere(U'*', "", list);
  EXPECT_EQ(list, (std::vector<std::string>{""}));
  SeparaPorCaractere(U'*', "  sem estrela ", list);
  EXPECT_EQ(list, (std::vector<std::string>{"  sem estrela "}));
  SeparaPorCaractere(U'*', "a** *b*", list);  // empty pieces dropped
  EXPECT_EQ(list, (std::vector<std::string>{"a", "b"}));
}

TEST(Text, SubstituiTodos) {
  EXPECT_EQ(SubstituiTodos("1.234,56", ".", ""), "1234,56");
  EXPECT_EQ(SubstituiTodos("aaa", "a", "aa"), "aaaaaa");  // replacements are not rescanned
  EXPECT_EQ(SubstituiTodos("abab", "ab", "x"), "xx");
  EXPECT_EQ(SubstituiTodos("abc", "", "x"), "abc");
  EXPECT_EQ(SubstituiTodos("", "a", "x"), "");
}

TEST(Text, SeparaValores) {
  using V = std::vector<std::string>;
  EXPECT_EQ(SeparaValores("a||b", "|"), (V{"a", "", "b"}));
  EXPECT_EQ(SeparaValores("", "|"), V{});
  EXPECT_EQ(SeparaValores("\r\n", "|"), V{});
  EXPECT_EQ(SeparaValores("a|b\r\nc|d\re\nf", "|"), (V{"a", "bc", "def"}));
  EXPECT_EQ(SeparaValores("a|b;c|", "|;"), (V{"a", "b", "c", ""}));
  EXPECT_EQ(SeparaValores("ação§x", "§"), (V{"ação", "x"}));
}

TEST(Text, Utf16RoundTrip) {
  const std::string s = "aç€😀";
  EXPECT_EQ(utf8::toUtf16(s).size(), 5u);
  EXPECT_EQ(utf8::fromUtf16(utf8::toUtf16(s)), s);
  EXPECT_EQ(utf8::decode("a\xFF"), U"a\uFFFD");
}

}  // namespace
}  // namespace cobranca
