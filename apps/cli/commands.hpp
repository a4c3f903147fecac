#pragma once
// Each subsystem adds its commands to the command line here.
#include <CLI/CLI.hpp>

#include "context.hpp"

namespace cobranca::cli {

void addDbCommands(CLI::App& app, Context& ctx);
void addContaCommands(CLI::App& app, Context& ctx);
void addRemessaCommands(CLI::App& app, Context& ctx);
// remessa gerar, remessa escritores (after the remessa group exists).
void addGeracaoCommands(CLI::App& app, Context& ctx);
void addRetornoCommands(CLI::App& app, Context& ctx);
// remessa xml (after the remessa group exists).
void addXmlCommands(CLI::App& app, Context& ctx);

}  // namespace cobranca::cli
