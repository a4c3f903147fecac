#pragma once
// The two windows of the homologation subsystem that the batch screens
// open: the failure list of a batch and the preview of the divergence
// report. Both only show rows; they are run modally through the UI port,
// which renders the rows (dialogs on the desktop, a table on the command
// line).
#include <string>
#include <string_view>

#include "forms/screen.hpp"
#include "session/dataset.hpp"
#include "session/db.hpp"

namespace cobranca::remessa {

// "Relação de Falhas - Remessa": the batch's PlugBoleto errors, read-only,
// one row per error in the single column "Mensagem".
class TF_RelacaoFalhas : public Screen {
 public:
  TF_RelacaoFalhas(Db& db, long long sequencialRemessa);
  std::string_view caption() const override { return "Relação de Falhas - Remessa"; }
  Dataset falhas;
};

// MostraErros: the failure list of a batch, shown modally.
void MostraErros(Db& db, long long sequencialRemessa);

// The divergence report of a refused homologation key in its preview: the
// divergence rows (ordered by the changed field) and the user named in the
// footer.
class TF_Rel_DivergenciaHomologacaoRemessa : public Screen {
 public:
  explicit TF_Rel_DivergenciaHomologacaoRemessa(Db& db) : db_(db) {}
  std::string_view caption() const override { return "Divergências Homologação Remessa/Retorno"; }
  Dataset Q_DivergenciaHomologacaoBoleto;
  std::string usuario;
  // Reads the rows and shows the preview modally.
  void Pr_ImprimeDivergenciaHomologacao();

 private:
  Db& db_;
};

}  // namespace cobranca::remessa
