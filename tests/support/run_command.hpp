#pragma once
// Runs a command line and keeps its exit status and output, for tests that
// drive the command-line host or the C host as a person or a script would.
#include <string>

namespace cobranca::test {

struct CommandResult {
  int status = -1;
  std::string out;
  std::string err;
};

CommandResult runCommand(const std::string& commandLine);
// The command-line host with its arguments (shell-quoted by the caller).
CommandResult runCli(const std::string& args);

}  // namespace cobranca::test
