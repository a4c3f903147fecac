// cobranca boleto consultar --id ID [--id ID ...]: the state of boletos at the
// boleto web service, by their integration ids.
#include <iostream>

#include "commands.hpp"
#include "online/plugboleto.hpp"
#include "output.hpp"

namespace cobranca::cli {

void addBoletoCommands(CLI::App& app, Context& ctx) {
  auto* cmd = app.add_subcommand("boleto", "Boletos registrados no serviço PlugBoleto");
  cmd->require_subcommand(1);
  static std::vector<std::string> ids;
  auto* consultar = cmd->add_subcommand("consultar", "Situação dos boletos no serviço, pelo id de integração");
  consultar->add_option("--id", ids, "ID_INTEGRACAO_PLUGBOLETO (repita para vários)")->required();
  consultar->callback([&ctx] {
    // Nothing is recorded: the database is not needed.
    StderrUi ui;
    online::PlugBoleto cliente(globalLibrary(), ui, online::plugBoletoConfig());
    Dataset rows({"ID_INTEGRACAO_PLUGBOLETO", "SITUACAO"});
    for (const auto& e : cliente.ConsultaBoletos(ids)) rows.appendRow({e.idIntegracao, e.situacao});
    printRows(std::cout, rows, ctx.json);
  });
}

}  // namespace cobranca::cli
