// A real CNAB 240 return read from the command line by the generic reader,
// with the bank given on the command line (../shared/fixtures, see its README
// for the file's origin).
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "support/fixtures.hpp"
#include "support/run_command.hpp"

namespace cobranca {
namespace {

namespace fs = std::filesystem;

TEST(RetornoCli, Cnab240ReaderWithTheBankGiven) {
  const fs::path file = fs::path(COBRANCA_SHARED_DIR) / "fixtures" / "retorno" / "cnab240" / "104-caixa-a.ret";
  COBRANCA_REQUIRE_FIXTURE(file);
  const test::CommandResult r = test::runCli("--json retorno importar --leitor cnab240 --layout 0 --banco 104 --arquivo '" +
                                             file.string() + "' --sem-consultas");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto out = nlohmann::json::parse(r.out);
  const auto& rows = out.at("linhas");
  ASSERT_EQ(rows.size(), 9u);  // nine titles, each a T and a U segment
  EXPECT_EQ(rows[0].at("NOSSO_NUMERO").get<std::string>(), "240000000111369979");
  EXPECT_EQ(rows[7].at("NOSSO_NUMERO").get<std::string>(), "240000000000319990");
}

}  // namespace
}  // namespace cobranca
