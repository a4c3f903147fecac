// retorno importar on damaged files, as a person at a terminal meets them:
// every line of the file is in the summary, a file that is not what its
// layout says never ends as a success, and the answer in --json is valid
// UTF-8 whatever the file's encoding.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/bradesco_return.hpp"
#include "support/run_command.hpp"
#include "support/test_db.hpp"

namespace cobranca {
namespace {

namespace fs = std::filesystem;
using test::joined;
using test::runCli;

struct TempDir {
  fs::path path;
  TempDir() {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    path = fs::temp_directory_path() / ("cobranca_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
                                        std::to_string(::getpid()));
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
  fs::path write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path / name, std::ios::binary) << bytes;
    return path / name;
  }
};

// The summary the command prints after the rows (from "Leitor:" on).
std::vector<std::string> summaryOf(const std::string& out) {
  std::vector<std::string> lines;
  const auto at = out.find("Leitor: ");
  if (at == std::string::npos) return lines;
  std::string rest = out.substr(at), line;
  std::istringstream in(rest);
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

std::string shellQuoted(const fs::path& p) { return "'" + p.string() + "'"; }

const std::vector<std::string> kSoundHead = {"Leitor: ex_importa_retorno_cobranca_bradesco", "Codificação: Windows-1252"};

std::vector<std::string> with(std::vector<std::string> head, const std::vector<std::string>& rest) {
  head.insert(head.end(), rest.begin(), rest.end());
  return head;
}

TEST(RetornoCli, DamagedFilesAreAccountedForLineByLine) {
  using V = std::vector<std::string>;
  const V sound = test::bradescoFile(3);  // header, 3 details (lines 2-4), trailer (sequence 5)
  auto changed = [&](std::size_t i, const std::string& line) {
    V v = sound;
    v[i] = line;
    return v;
  };
  V merged = sound;
  merged[1] += merged[2];
  merged.erase(merged.begin() + 2);
  V missing = sound;
  missing.erase(missing.begin() + 2);
  V noTrailer = sound;
  noTrailer.pop_back();
  const std::string detail2 = sound[2];
  std::string typeBlank = detail2, type9 = detail2, type0 = detail2;
  typeBlank[0] = ' ';
  type9[0] = '9';
  type0[0] = '0';

  struct Case {
    std::string name, bytes;
    int status;
    V summary;
  };
  const V read3 = {"Registros de detalhe lidos: 3", "Linhas de retorno incluídas: 3",
                   "Títulos encontrados: 0; não encontrados: 3", "Registros descartados: 0"};
  const V read2 = {"Registros de detalhe lidos: 2", "Linhas de retorno incluídas: 2",
                   "Títulos encontrados: 0; não encontrados: 2"};
  const Case cases[] = {
      {"sound file", joined(sound), 0,
       with(kSoundHead, with({"Linhas do arquivo: 5", "Header: linha 1; trailer: linha 5"}, read3))},
      {"CR-only line ends", joined(sound, "\r"), 0,
       with(kSoundHead, with({"Linhas do arquivo: 5", "Header: linha 1; trailer: linha 5"}, read3))},
      {"LF line ends, no final break", joined(sound, "\n").substr(0, joined(sound, "\n").size() - 1), 0,
       with(kSoundHead, with({"Linhas do arquivo: 5", "Header: linha 1; trailer: linha 5"}, read3))},
      {"two records on one line", joined(merged), 1,
       with(kSoundHead,
            with({"Linhas do arquivo: 4", "Header: linha 1; trailer: linha 4"},
                 with(read3, {"Linhas fora do leiaute: 1",
                              "  linha 2: 2 registros de 400 caracteres na mesma linha (falta a quebra de linha entre "
                              "eles): lidos um a um"})))},
      {"a line of 401 characters", joined(changed(2, detail2 + "X")), 1,
       with(kSoundHead, {"Linhas do arquivo: 5", "Header: linha 1; trailer: linha 5", "Registros de detalhe lidos: 3",
                         "Linhas de retorno incluídas: 2", "Títulos encontrados: 0; não encontrados: 2",
                         "Registros descartados: 1",
                         "  linha 3: registro de detalhe: linha de 401 caracteres, mais que os 400 de um registro: "
                         "não foi lida"})},
      {"a line of 5000 characters", joined(changed(2, "1" + std::string(4999, '7'))), 1,
       with(kSoundHead, {"Linhas do arquivo: 5", "Header: linha 1; trailer: linha 5", "Registros de detalhe lidos: 3",
                         "Linhas de retorno incluídas: 2", "Títulos encontrados: 0; não encontrados: 2",
                         "Registros descartados: 1",
                         "  linha 3: registro de detalhe: linha de 5000 caracteres, mais que os 400 de um registro: "
                         "não foi lida"})},
      {"a short line", joined(changed(2, detail2.substr(0, 250))), 1,
       with(kSoundHead, {"Linhas do arquivo: 5", "Header: linha 1; trailer: linha 5", "Registros de detalhe lidos: 3",
                         "Linhas de retorno incluídas: 2", "Títulos encontrados: 0; não encontrados: 2",
                         "Registros descartados: 1",
                         "  linha 3: registro de detalhe com 250 caracteres, curto demais: o leitor lê até a posição "
                         "400"})},
      {"type changed to 0 mid-file", joined(changed(2, type0)), 1,
       with(kSoundHead,
            with({"Linhas do arquivo: 5", "Header: linha 1; trailer: linha 5"},
                 with(read2, {"Registros descartados: 0", "Linhas fora do leiaute: 1",
                              "  linha 3: registro de header (tipo \"0\") no meio do arquivo: não foi lido"})))},
      {"type changed to 9 mid-file", joined(changed(2, type9)), 1,
       with(kSoundHead,
            with({"Linhas do arquivo: 5", "Header: linha 1; trailer: linha 5"},
                 with(read2, {"Registros descartados: 0", "Linhas fora do leiaute: 1",
                              "  linha 3: registro de trailer (tipo \"9\") no meio do arquivo: não foi lido"})))},
      {"type changed to blank mid-file", joined(changed(2, typeBlank)), 1,
       with(kSoundHead,
            with({"Linhas do arquivo: 5", "Header: linha 1; trailer: linha 5"},
                 with(read2, {"Registros descartados: 0", "Linhas fora do leiaute: 1",
                              "  linha 3: tipo de registro \" \" desconhecido: a linha não foi lida"})))},
      {"a record missing: the trailer's count disagrees", joined(missing), 1,
       with(kSoundHead,
            with({"Linhas do arquivo: 4", "Header: linha 1; trailer: linha 4"},
                 with(read2, {"Registros descartados: 0",
                              "O trailer (linha 4) conta 5 registros no arquivo; foram encontrados 4: faltam "
                              "registros."})))},
      {"cut short: no trailer", joined(noTrailer), 1,
       with(kSoundHead,
            with({"Linhas do arquivo: 4", "Header: linha 1; trailer: nenhum"},
                 with(read3, {"O arquivo não termina num trailer (registro do tipo \"9\"): pode estar incompleto."})))},
      {"UTF-8 with BOM", "\xEF\xBB\xBF" + joined(sound), 0,
       with({"Leitor: ex_importa_retorno_cobranca_bradesco", "Codificação: UTF-8 com BOM"},
            with({"Linhas do arquivo: 5", "Header: linha 1; trailer: linha 5"}, read3))},
      {"empty file", "", 1,
       with(kSoundHead, {"Linhas do arquivo: 0", "Header: nenhum; trailer: nenhum", "Registros de detalhe lidos: 0",
                         "Linhas de retorno incluídas: 0", "Títulos encontrados: 0; não encontrados: 0",
                         "Registros descartados: 0", "O arquivo não tem nenhum registro: está vazio.",
                         "O arquivo não tem registros de detalhe do tipo \"1\"."})},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = dir.write("CB150525.RET", c.bytes);
    const auto r = runCli("retorno importar --leitor bradesco --sem-consultas --arquivo " + shellQuoted(file));
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(summaryOf(r.out), c.summary) << r.out;
  }

  // A pipe is refused at once (no writer would ever come), as is a device.
  const fs::path fifo = dir.path / "pipe.ret";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {fifo.string(), std::string("/dev/zero")}) {
    SCOPED_TRACE(path);
    const auto r = runCli("retorno importar --leitor bradesco --sem-consultas --arquivo " + shellQuoted(path));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("\" é um " + std::string(path == fifo.string() ? "pipe (FIFO)" : "dispositivo") +
                         ", não um arquivo: não foi lido."),
              std::string::npos)
        << r.err;
  }
}

// Windows-1252 as banks write, UTF-8 with or without BOM, and a stray high
// byte at the start of a line: the answer parses, the seu número reads as
// written, and the positions after an accent do not move.
TEST(RetornoCli, EncodingsInJson) {
  struct Case {
    std::string name, encoding, accent;
    bool bom;
  };
  const Case cases[] = {
      {"Windows-1252", "Windows-1252", "\xC9", false},
      {"UTF-8", "UTF-8", "\xC3\x89", false},
      {"UTF-8 with BOM", "UTF-8 com BOM", "\xC3\x89", true},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> lines = test::bradescoFile(1);
    // "JOSÉ-1" in the seu número: one character, one or two bytes.
    // The line still holds 400 characters, 401 bytes in UTF-8.
    lines[1].replace(37, 7, "JOS" + c.accent + "-1 ");
    const fs::path file = dir.write("r.ret", (c.bom ? "\xEF\xBB\xBF" : "") + joined(lines));
    const auto r = runCli("--json retorno importar --leitor bradesco --sem-consultas --arquivo " + shellQuoted(file));
    EXPECT_EQ(r.status, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["resumo"]["codificacao"], c.encoding);
    ASSERT_EQ(j["linhas"].size(), 1u);
    EXPECT_EQ(j["linhas"][0]["SEU_NUMERO"], "JOSÉ-1");
    EXPECT_EQ(j["linhas"][0]["NOSSO_NUMERO"], "00000000001");
    EXPECT_TRUE(j["resumo"]["fora_do_leiaute"].empty());
  }

  // A byte no encoding expects, at the start of a line: named, and the answer is still JSON.
  std::vector<std::string> lines = test::bradescoFile(1);
  lines.insert(lines.begin() + 1, "\x80" + lines[1].substr(1));
  const fs::path file = dir.write("r.ret", joined(lines));
  const auto r = runCli("--json retorno importar --leitor bradesco --sem-consultas --arquivo " + shellQuoted(file));
  EXPECT_EQ(r.status, 1) << r.err;
  const auto j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["resumo"]["codificacao"], "Windows-1252");
  ASSERT_EQ(j["resumo"]["fora_do_leiaute"].size(), 1u);
  EXPECT_EQ(j["resumo"]["fora_do_leiaute"][0]["linha"], 2);
  EXPECT_EQ(j["resumo"]["fora_do_leiaute"][0]["problema"], "tipo de registro 0x80 desconhecido: a linha não foi lida");
}

// The rows of the answer are written cell by cell, not by the JSON library:
// quotes, backslashes, control characters and accents in a bank's text come
// out exactly as the library would print the whole answer.
TEST(RetornoCli, JsonAnswerIsPrintedAsTheJsonLibraryPrintsIt) {
  const std::string texts[] = {"A\"B\\C", "TAB\tCR\x01\x1f", "A\x7f", "A\xC7\xC3O", "\x80\x9F", "/*"};
  TempDir dir;
  // Enough rows for the answer to be written in many pieces, each text
  // coming back every few rows.
  const int records = 2500;
  std::vector<std::string> lines = test::bradescoFile(records);
  for (int i = 0; i < records; ++i)
    lines[static_cast<std::size_t>(i) + 1].replace(
        37, 25, (texts[static_cast<std::size_t>(i) % std::size(texts)] + std::string(25, ' ')).substr(0, 25));
  const fs::path file = dir.write("r.ret", joined(lines));
  const auto r = runCli("--json retorno importar --leitor bradesco --sem-consultas --arquivo " + shellQuoted(file));
  ASSERT_EQ(r.status, 0) << r.err;
  const auto j = nlohmann::json::parse(r.out);
  ASSERT_EQ(j["linhas"].size(), static_cast<std::size_t>(records));
  EXPECT_EQ(j["linhas"][0]["SEU_NUMERO"], "A\"B\\C");
  EXPECT_EQ(j["linhas"][3]["SEU_NUMERO"], "A\u00C7\u00C3O");
  EXPECT_EQ(j["linhas"][records - 1]["LINHA"], records + 1);  // the last line before the trailer
  std::string printed = r.out;
  while (!printed.empty() && printed.back() == '\n') printed.pop_back();
  EXPECT_EQ(printed, j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace));
}

// Storing a return: the same file for the same account is stored once
// unless the user asks again with --forcar; a damaged or empty file is not
// stored without it either; nothing is half stored.
class RetornoCliDb : public test::DbTest {
 protected:
  void SetUp() override {
    withDemo_ = true;
    DbTest::SetUp();
    lib().disconnect();  // the command line opens its own session
  }
  std::string importing(const fs::path& file, const std::string& more = "") const {
    return "--db '" + scratch_->server() + "' --json retorno importar --leitor bradesco --conta 2 --gravar --arquivo " +
           shellQuoted(file) + more;
  }
  long long stored() {
    auto g = secondSession();
    return g->db().scalar("SELECT COUNT(*) FROM orvex_fin.retorno").asInt();
  }
};

TEST_P(RetornoCliDb, AReturnIsStoredOnceUnlessForced) {
  TempDir dir;
  const fs::path file = dir.write("CB150525.RET", joined(test::bradescoFile(2)));
  auto r = runCli(importing(file));
  ASSERT_EQ(r.status, 0) << r.err;
  const auto first = nlohmann::json::parse(r.out);
  EXPECT_EQ(first["gravado"]["linhas"], 2);
  EXPECT_EQ(first["resumo"]["sha256"].get<std::string>().size(), 64u);
  EXPECT_EQ(stored(), 1);

  // The same bytes under another name: refused, nothing stored.
  const fs::path copy = dir.write("CB150525-copia.RET", joined(test::bradescoFile(2)));
  r = runCli(importing(copy));
  EXPECT_EQ(r.status, 1);
  const auto again = nlohmann::json::parse(r.out);
  EXPECT_FALSE(again.contains("gravado"));
  const std::string refusal = "Este arquivo (o mesmo conteúdo, para a mesma conta) já foi gravado no retorno " +
                              Value(first["gravado"]["sequencial_retorno"].get<double>()).display() +
                              ": nada foi gravado. Use --forcar para gravá-lo de novo.";
  EXPECT_EQ(again["nao_gravado"], refusal);
  EXPECT_EQ(r.err, "cobranca: " + refusal + "\n");
  EXPECT_EQ(stored(), 1);

  // Asked for: stored a second time.
  r = runCli(importing(copy, " --forcar"));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(stored(), 2);

  // Another file is a new return.
  r = runCli(importing(dir.write("CB160525.RET", joined(test::bradescoFile(3)))));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(stored(), 3);
}

TEST_P(RetornoCliDb, ADamagedOrEmptyFileIsNotStoredWithoutForcar) {
  TempDir dir;
  std::vector<std::string> lines = test::bradescoFile(3);
  lines[1] += lines[2];  // a lost line break
  lines.erase(lines.begin() + 2);
  const std::string damaged = "O arquivo de retorno não está como o leiaute diz (veja \"Linhas fora do leiaute\" e as "
                              "divergências no resumo): nada foi gravado. Corrija o arquivo, ou use --forcar para "
                              "gravá-lo assim mesmo.";
  for (const std::string& bytes : {joined(lines, "\r\n"), std::string()}) {
    const fs::path file = dir.write("CB150525.RET", bytes);
    auto r = runCli(importing(file));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(nlohmann::json::parse(r.out)["nao_gravado"], damaged);
    EXPECT_EQ(stored(), 0);
  }
  const fs::path file = dir.write("CB150525.RET", joined(lines, "\r\n"));
  auto r = runCli(importing(file, " --forcar"));
  EXPECT_EQ(r.status, 1);  // stored, and still not a success: the file is damaged
  EXPECT_EQ(nlohmann::json::parse(r.out)["gravado"]["linhas"], 3);
  EXPECT_EQ(stored(), 1);
}

COBRANCA_DB_TEST_SUITE(RetornoCliDb);

}  // namespace
}  // namespace cobranca
