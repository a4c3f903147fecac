// Generation's online route: which request a batch needs, and the ids it
// carries.
#include <functional>
#include <set>

#include "online/plugboleto.hpp"

namespace cobranca::online {

namespace {

[[noreturn]] void recusa(Ui& ui, const std::string& texto) {
  ui.message(MessageKind::alerta, texto);
  throw Abort{};
}

}  // namespace

void EnviaRemessaPlugBoleto(GlobalLibrary& lib, Ui& ui, const Dataset& instrucoes, long long sequencialRemessa,
                            long long codigoEmpresa, bool automatico) {
  Db& db = lib.db();
  if (instrucoes.empty()) recusa(ui, msg::kRemessaVazia);

  // The occurrence code of the batch's instruction type (OcorrenciaPlugBoleto).
  // A batch of mixed types would send every title as the first one's
  // operation: such a batch is refused.
  std::set<long long> codigos;
  for (std::size_t i = 0; i < instrucoes.size(); ++i)
    codigos.insert(instrucoes.at(i, "CODIGO_INSTRUCAO_COBRANCA").asInt());
  std::set<std::string> ocorrencias;
  Value ocorrencia;
  for (long long codigo : codigos) {
    ocorrencia = db.scalar(
        "SELECT OCORRENCIA_PLUGBOLETO FROM orvex_fin.instrucao_cobranca WHERE CODIGO_INSTRUCAO_COBRANCA = :CODIGO",
        {{"CODIGO", codigo}});
    ocorrencias.insert(ocorrencia.isNull() ? std::string() : ocorrencia.display());
  }
  if (ocorrencias.size() > 1) recusa(ui, msg::kTiposMisturados);
  const bool cadastrada =
      !ocorrencia.isNull() &&
      db.scalar("SELECT COUNT(*) FROM orvex_fin.v_tipo_instrucao_plugboleto WHERE OCORRENCIA_PLUGBOLETO = :OCORRENCIA",
                {{"OCORRENCIA", ocorrencia.asInt()}})
              .asInt() > 0;
  if (!cadastrada) recusa(ui, msg::kTipoNaoCadastrado);
  const int codigo = static_cast<int>(ocorrencia.asInt());

  const PlugBoletoConfig config = plugBoletoConfig();
  if (!config.completa()) {
    ui.message(MessageKind::erro, msg::kSemConfiguracao);
    throw Abort{};
  }
  PlugBoleto cliente(lib, ui, config);
  // The service unreachable, slow, answering an error or something that is
  // not its JSON: one error message, and the batch stays as it was.
  auto chama = [&](const std::function<void()>& pedido) {
    try {
      pedido();
    } catch (const HttpError& e) {
      ui.message(MessageKind::erro, e.what());
      throw Abort{};
    } catch (const HttpStatusError& e) {
      ui.message(MessageKind::erro, e.what());
      throw Abort{};
    } catch (const RespostaInvalida& e) {
      ui.message(MessageKind::erro, e.what());
      throw Abort{};
    }
  };
  if (codigo != 98 && codigo != 99) {
    chama([&] { cliente.EnviaAlteracaoLote(instrucoes, codigo, automatico); });
    return;
  }

  // Remittance or write-off: the integration id of each title of the batch,
  // once, in the order of the rows. A title the service does not know
  // cannot be sent: it is named before anything goes out.
  std::vector<std::string> ids;
  std::set<long long> titulos;
  std::string semId;
  for (std::size_t i = 0; i < instrucoes.size(); ++i) {
    const long long titulo = instrucoes.at(i, "SEQUENCIAL_TITULO_RECEBER").asInt();
    if (!titulos.insert(titulo).second) continue;
    const std::string id =
        db.scalar("SELECT ID_INTEGRACAO_PLUGBOLETO FROM orvex_fin.titulo_receber WHERE SEQUENCIAL_TITULO_RECEBER = :T",
                  {{"T", titulo}})
            .asString();
    if (id.find_first_not_of(' ') == std::string::npos) {
      semId += (semId.empty() ? "" : ", ") + instrucoes.at(i, "NUMERO_TITULO").asString();
      continue;
    }
    ids.push_back(id);
  }
  if (!semId.empty())
    recusa(ui, "Título(s) sem identificação de integração com o PlugBoleto: " + semId +
                   ". Transmita-os ao PlugBoleto antes de enviar a remessa.");
  chama([&] {
    if (codigo == 98) cliente.EnviaBaixaLote(ids, sequencialRemessa, automatico, codigoEmpresa);
    else cliente.EnviaRemessaLote(ids, sequencialRemessa, automatico, codigoEmpresa);
  });
}

}  // namespace cobranca::online
