// The nosso-número rules in C++, against the known-good table.
#include <gtest/gtest.h>

#include <map>

#include "nosso_numero_cases.hpp"
#include "session/nosso_numero.hpp"

namespace cobranca {
namespace {

using pkg_remessa::nossoNumeroRoutines;

// Returns a reference into the routine table, which must therefore outlive the call. An unknown
// bank throws, which fails the calling test with the bank's name.
const pkg_remessa::NossoNumeroRoutine& routine(const std::string& bank) {
  for (const auto& r : nossoNumeroRoutines())
    if (r.name == "orvex_fin.pkg_remessa.numero_titulo_" + bank) return r;
  throw std::runtime_error("no routine for " + bank);
}

TEST(NossoNumero, KnownGoodNumbersPerBank) {
  for (const auto& c : test::nossoNumeroCases()) {
    const auto& r = routine(c.routine);
    // An assert, because calling the rule with too few arguments would read past the list. The
    // views built next point into the static case table, so they stay valid.
    ASSERT_EQ(static_cast<std::size_t>(r.args), c.args.size()) << c.routine;
    const std::vector<std::string_view> args(c.args.begin(), c.args.end());
    EXPECT_EQ(r.fn(args), c.expected) << c.routine << " (" << c.source << ")";
  }
}

TEST(NossoNumero, EveryBankTheCallersNameHasARoutineAndACase) {
  const char* banks[] = {"brasil",   "banco_cef", "bradesco", "qi_quata", "uy3",      "industrial", "voiter",
                         "abc_brasil", "original", "fibra",    "bicbanco", "unibanco", "safra",      "rural",
                         "citibank", "santander", "hsbc",     "sicredi",  "sicoob",   "pine",       "banestes",
                         "itau",     "kobold"};
  // Indexing the map with a bank that has no case adds it with 0, which the check below reports.
  std::map<std::string, int> cases;
  for (const auto& c : test::nossoNumeroCases()) ++cases[c.routine];
  for (const char* b : banks) {
    EXPECT_NO_THROW(routine(b)) << b;
    EXPECT_GT(cases[b], 0) << b;
  }
  // With every listed name found above, equal sizes mean that no routine is left out of this list.
  // A new bank needs a routine, a case and an entry here.
  EXPECT_EQ(nossoNumeroRoutines().size(), std::size(banks));
}

TEST(NossoNumero, OnlyDigitsCountAndLongNumbersKeepTheirDigits) {
  using namespace pkg_remessa;
  EXPECT_EQ(numero_titulo_bradesco("09", "5135.000.000-4"), "51350000004P");
  EXPECT_EQ(numero_titulo_bradesco("09", ""), "000000000003");  // 9 x 7 = 63, remainder 8
  // A number wider than the bank's width is not cut: nothing is lost.
  EXPECT_EQ(numero_titulo_santander("566612457800"), "5666124578002");
  // The thirteen digits exceed the usual eleven; the check digit after them is left out of the
  // comparison.
  EXPECT_EQ(numero_titulo_citibank("1234567890123").substr(0, 13), "1234567890123");
}

// In "001905009" the weights 2 and 1 alternate from the right: 9 + 5 + 9 + 2 = 25, where the first
// 9 is 18 with its digits added, and 30 - 25 = 5.
TEST(NossoNumero, CheckDigitBlocks) {
  using pkg_remessa::dv::modulo10;
  using pkg_remessa::dv::somaModulo11;
  // FEBRABAN's bar-code field example: products above 9 add their digits.
  EXPECT_EQ(modulo10("001905009"), 5);
  EXPECT_EQ(modulo10(""), 0);
  // Weights run from 2 to 7 from the right and start again. 69 leaves 3 when divided by 11, and 11
  // - 3 = 8 is the digit the case table expects for carteira 19, number 2.
  EXPECT_EQ(somaModulo11("1900000000002", 7), 69);  // Bradesco manual: 2 + 63 + 4
}

}  // namespace
}  // namespace cobranca
