/*
 * Runs a command line through the shell with its output sent to two temporary files, then returns
 * their text with the exit status and deletes them.
 */
#include "support/run_command.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace cobranca::test {

CommandResult runCommand(const std::string& commandLine) {
  namespace fs = std::filesystem;
  static int n = 0;
  // Process id and counter keep parallel test programs and successive calls apart.
  const fs::path base = fs::temp_directory_path() / ("cobranca_cmd_" + std::to_string(::getpid()) + "_" + std::to_string(n++));
  const std::string out = base.string() + ".out", err = base.string() + ".err";
  // Input from /dev/null means a command that prompts meets end of file instead of hanging.
  const int raw = std::system((commandLine + " >" + out + " 2>" + err + " </dev/null").c_str());
  CommandResult r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  auto slurp = [](const std::string& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  };
  r.out = slurp(out);
  r.err = slurp(err);
  fs::remove(out);
  fs::remove(err);
  return r;
}

CommandResult runCli(const std::string& args) { return runCommand(std::string(COBRANCA_CLI_PATH) + " " + args); }

}  // namespace cobranca::test
