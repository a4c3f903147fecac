#pragma once
// A batch of every pending instruction of one account, made and generated
// from the command line as a clerk would ("remessa nova", "remessa incluir
// --modo todas", "remessa gerar"), and its file read back through the
// shared remittance check. A failing "nova" or "incluir" is a test failure
// that names the step; a refused "gerar" is the caller's to judge.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/remittance_check.hpp"
#include "support/run_command.hpp"

namespace cobranca::test {

struct CliBatch {
  bool generated = false;           // every step exited 0
  CommandResult gerar;              // "remessa gerar --json"
  std::string arquivo;              // the file generation wrote
  long registros = -1;              // the record count generation reported
  std::vector<std::string> lines;   // the file's records
  std::vector<std::string> faults;  // what the shared check found
};

// cli: the leading options (database, company).
inline CliBatch generateBatchFromCli(const std::string& cli, const std::string& conta,
                                     const RemittanceCheck& check = {{400}}) {
  CliBatch b;
  auto r = runCli(cli + "remessa nova --conta " + conta + " --sim --json");
  EXPECT_EQ(r.status, 0) << "remessa nova: " << r.err << r.out;
  if (r.status != 0) return b;
  const std::string lote = nlohmann::json::parse(r.out)["SEQUENCIAL_REMESSA"].dump();
  r = runCli(cli + "remessa incluir " + lote + " --modo todas --sim");
  EXPECT_EQ(r.status, 0) << "remessa incluir: " << r.err;
  if (r.status != 0) return b;
  b.gerar = runCli(cli + "remessa gerar " + lote + " --sim --json");
  if (b.gerar.status != 0) return b;
  const auto gerado = nlohmann::json::parse(b.gerar.out);
  b.arquivo = gerado["arquivo"];
  b.registros = gerado["registros"].get<long>();
  b.faults = checkRemittanceFile(b.arquivo, check, &b.lines);
  b.generated = true;
  return b;
}

}  // namespace cobranca::test
