// cobranca: the command-line host.
#include <iostream>

#include "commands.hpp"
#include "forms/ui.hpp"
#include "online/remessa_plugboleto.hpp"
#include "output.hpp"

int main(int argc, char** argv) {
  using namespace cobranca::cli;
  // The options and callbacks hold references to this object, so it must outlive the parse.
  Context ctx;
  CLI::App app{"cobranca: remessas e retornos de cobrança bancária"};
  // Lets global options follow the subcommand, as in "remessa xml 12 --json". Subcommands inherit
  // the setting when they are created, so it must precede the add calls.
  app.fallthrough();
  app.require_subcommand(1);
  app.add_option("--db", ctx.db, "Banco: caminho ou sqlite:CAMINHO, ou postgresql://... (padrão: $COBRANCA_DB)");
  app.add_option("--usuario", ctx.user, "Usuário do banco");
  app.add_option("--empresa", ctx.empresa, "Empresa de trabalho (padrão 1)");
  app.add_flag("--json", ctx.json, "Saída em JSON");
  app.add_flag("--sim", ctx.yes, "Responde sim às confirmações");

  addDbCommands(app, ctx);
  addContaCommands(app, ctx);
  // Goes before the XML commands, whose get_subcommand("remessa") throws when the group is absent.
  addRemessaCommands(app, ctx);
  addGeracaoCommands(app, ctx);
  addXmlCommands(app, ctx);
  addRetornoCommands(app, ctx);
  addBoletoCommands(app, ctx);
  // "Novo" on an online account opens the boleto service's wizard.
  cobranca::online::instalaWizardPlugBoleto();

  try {
    // Command callbacks run inside this call, so their exceptions land in the handlers below.
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // A request for help also arrives here as a ParseError, and exit() returns 0 for it.
    return app.exit(e);
  } catch (const CliError& e) {
    std::cerr << "cobranca: " << forTerminal(e.what(), true) << '\n';
    return 1;
  } catch (const cobranca::Abort&) {
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "cobranca: " << forTerminal(e.what(), true) << '\n';
    return 1;
  }
  return 0;
}
