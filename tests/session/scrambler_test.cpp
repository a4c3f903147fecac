// The reversible scrambler of short texts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "session/scrambler.hpp"
#include "session/text.hpp"

namespace cobranca {
namespace {

// A key of the settings' shape (47 characters); tests pass it explicitly.
const std::string kKey = "Q7#kd2P!x9Lm$Zr4vT&bN8wq%Hc1Yj@F6s+Eg0Ua=Ko5Ri?";

TEST(Scrambler, RoundTripsWhateverTheStart) {
  ASSERT_EQ(kKey.size(), 47u);
  const std::string texts[] = {"a", "Z", "1|2024|0001|12345-6|Ação", std::string(120, 'x'), "~"};
  for (const auto& t : texts) {
    std::set<std::string> starts;
    for (int i = 0; i < 40; ++i) {
      const std::string e = CriptografaTexto("E", t, "", kKey);
      ASSERT_EQ(e.size(), 2 + 2 * utf8::toUtf16(t).size());
      starts.insert(e.substr(0, 2));
      EXPECT_EQ(CriptografaTexto("D", e, "", kKey), t);
    }
    EXPECT_GT(starts.size(), 1u) << "the start value is random";
  }
}

TEST(Scrambler, FormatAndKeyUse) {
  const std::string e = CriptografaTexto("E", "ab", "", kKey);
  ASSERT_EQ(e.size(), 6u);
  EXPECT_EQ(e.find_first_not_of("0123456789ABCDEF"), std::string::npos);
  // Worked out by hand: start 0x10, key 'Q' (0x51) then '7' (0x37):
  // ((0x10 + 0x61) mod 255) ^ 0x51 = 0x20; ((0x20 + 0x62) mod 255) ^ 0x37 = 0xB5.
  EXPECT_EQ(CriptografaTexto("D", "1020B5", "", kKey), "ab");
  // The extra key comes first; the wrong one reads something else.
  const std::string withExtra = CriptografaTexto("E", "segredo", "extra", kKey);
  EXPECT_EQ(CriptografaTexto("D", withExtra, "extra", kKey), "segredo");
  EXPECT_NE(CriptografaTexto("D", withExtra, "", kKey), "segredo");
  // The key wraps around after its last character.
  const std::string longText(200, 'k');
  EXPECT_EQ(CriptografaTexto("D", CriptografaTexto("E", longText, "", kKey), "", kKey), longText);
}

TEST(Scrambler, ModesAndMalformedTexts) {
  EXPECT_EQ(CriptografaTexto("e", "abc", "", kKey), "");
  EXPECT_EQ(CriptografaTexto("X", "abc", "", kKey), "");
  EXPECT_EQ(CriptografaTexto("d", "1020B5", "", kKey), "");
  EXPECT_EQ(CriptografaTexto("E", "", "", kKey).size(), 2u);
  for (const char* bad : {"", "1A", "1A2", "1A2G", "zz00"})
    EXPECT_THROW(CriptografaTexto("D", bad, "", kKey), ScramblerError) << bad;
}

TEST(Scrambler, RefusesWhatCouldNotBeReadBack) {
  // Codes 0 and above 254 would unscramble to other characters.
  EXPECT_THROW(CriptografaTexto("E", "preço €", "", kKey), ScramblerError);
  EXPECT_THROW(CriptografaTexto("E", std::string("a\0b", 3), "", kKey), ScramblerError);
  EXPECT_THROW(CriptografaTexto("E", "a", "", ""), ScramblerError);
  EXPECT_THROW(CriptografaTexto("E", "a", "€", kKey), ScramblerError);
}

TEST(Scrambler, UsesTheKeyOfTheSettings) {
  ::setenv("COBRANCA_SCRAMBLER_KEY", kKey.c_str(), 1);
  EXPECT_EQ(CriptografaTexto("D", "1020B5", ""), "ab");
  EXPECT_EQ(CriptografaTexto("D", CriptografaTexto("E", "chave", "x"), "x", kKey), "chave");
  ::unsetenv("COBRANCA_SCRAMBLER_KEY");
}

}  // namespace
}  // namespace cobranca
