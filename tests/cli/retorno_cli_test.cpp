// Real return files read from the command line: the rows a clerk reviews
// carry the bank's reason codes in words, in the table and in --json.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "support/run_command.hpp"
#include "support/fixtures.hpp"

namespace cobranca {
namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = fs::path(COBRANCA_SHARED_DIR) / "fixtures" / "retorno" / "cnab400";

std::string repeated(const std::string& text, int times) {
  std::string out = text;
  for (int i = 1; i < times; ++i) out += ", " + text;
  return out;
}

struct Expected {
  std::size_t row;
  std::string reason;
};

struct FileReasons {
  std::string file, reader;
  std::vector<Expected> rows;
};

TEST(RetornoCli, RealFilesShowTheReasonTexts) {
  COBRANCA_REQUIRE_FIXTURE(kFixtures);
  const std::vector<FileReasons> files = {
      // Occurrence 02 with five "00" pairs; occurrence 10 likewise.
      {"237-bradesco-a.ret", "bradesco",
       {{0, repeated("Ocorrência aceita", 5)}, {4, repeated("Ocorrência aceita", 5)},
        {5, repeated("Baixa Comandada", 5)}}},
      // Occurrence 06 has no list (no text, no separator); occurrence 02 has four "00" pairs.
      {"237-bradesco-b.ret", "bradesco", {{0, ""}, {5, repeated("Ocorrência aceita", 4)}}},
      {"001-brasil-a.ret", "brasil", {{0, "Liquidação Normal"}}},
      {"748-sicredi-a.ret", "sicredi",
       {{0, "Recebimento de liquidação fora da rede Sicredi – VLB Inferior – Via Compensação"}}},
      // The flag field of the liquidations holds one "1", at position 21.
      {"004-nordeste-a.ret", "banconordeste", {{0, ""}, {3, "Data desconto inválida"}}},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.file);
    const std::string args =
        "retorno importar --leitor " + f.reader + " --arquivo '" + (kFixtures / f.file).string() + "' --sem-consultas";
    const test::CommandResult json = test::runCli("--json " + args);
    ASSERT_EQ(json.status, 0) << json.err;
    const auto out = nlohmann::json::parse(json.out);
    const auto& rows = out.at("linhas");
    for (const auto& e : f.rows) {
      ASSERT_LT(e.row, rows.size());
      EXPECT_EQ(rows[e.row].at("MOTIVO_REJEICAO").get<std::string>(), e.reason) << "row " << e.row;
    }
    const test::CommandResult table = test::runCli(args);
    ASSERT_EQ(table.status, 0) << table.err;
    EXPECT_NE(table.out.find("MOTIVO_REJEICAO"), std::string::npos);
    for (const auto& e : f.rows) {
      if (!e.reason.empty()) {
        EXPECT_NE(table.out.find(e.reason), std::string::npos) << e.reason;
      }
    }
  }
}

}  // namespace
}  // namespace cobranca
