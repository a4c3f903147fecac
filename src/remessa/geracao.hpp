#pragma once
// Generation of a batch's remittance file ("Gerar Arquivo" of the batch
// detail): the checks, the row sets, the file name and place, the
// homologation check, the bank's writer found by name, the recording of the
// batch and the titles' remittance type.
//
// Generation works on the detail screen it was started from: it reads the
// list's batch row, the loaded instruction rows and the layout choice, it
// reopens the screen's Q_Banco and Q_Parametros and row sets, and it
// records the result in the list's batch row, as the screen's own
// operations would.
#include <functional>
#include <vector>
#include <string>
#include <string_view>

#include "forms/ui.hpp"
#include "session/dataset.hpp"
#include "session/db.hpp"
#include "writers/writer_context.hpp"

namespace cobranca::remessa {

class ArquivoRemessaDetalhe;

// Generation's route for the batches of online accounts ("PM", "PA"): the
// batch goes to the boleto web service instead of a file. Installed by the
// online subsystem (which sits above this one); without it generation of
// such a batch is refused with kEnvioOnlineIndisponivel.
using EnvioOnline = std::function<void(Ui& ui, const Dataset& instrucoes, long long sequencialRemessa,
                                       long long codigoEmpresa, bool automatico)>;
void setEnvioOnline(EnvioOnline envio);

// The messages of generation, as the users know them.
namespace msg {
inline constexpr const char* kConcluido = "Processo de Geração do Arquivo concluído!";
inline constexpr const char* kNaoGerado = "Não foi possível gerar o arquivo de remessa!";
inline constexpr const char* kDiretorioInvalido =
    "Diretório Inválido! Por favor Verifique no Cadastro de Conta Corrente";
inline constexpr const char* kChaveInvalida =
    "Chave inválida! Não é possível gerar a remessa porque a parametrização homologada foi alterada!";
inline constexpr const char* kCobreBemXIndisponivel =
    "Não foi possível gerar o arquivo de remessa!\rA conta gera a remessa pelo componente CobreBemX, que não está "
    "disponível nesta plataforma. Desmarque o uso do CobreBemX no Cadastro de Conta Corrente para gerar o arquivo "
    "pelo leiaute do banco.";
inline constexpr const char* kEnvioOnlineIndisponivel =
    "Não foi possível enviar a remessa: o envio ao serviço de boletos online não está disponível.";
inline constexpr const char* kRemessaOcupada =
    "Esta remessa está sendo gerada em outra sessão. Nenhum arquivo foi gerado por esta; confira a remessa em "
    "instantes.";
inline constexpr const char* kRemessaExcluida = "A remessa foi excluída por outra sessão. Nenhum arquivo foi gerado.";
inline constexpr const char* kRemessaJaGerada =
    "A remessa já foi gerada por outra sessão; nenhum arquivo foi gerado por esta. Arquivo da remessa: ";
inline constexpr const char* kAdvertencia = "Advertência";
inline constexpr const char* kAguarde = "Gerando o Arquivo de Remessa. Por Favor, Aguarde...";
}  // namespace msg

class GeracaoRemessa {
 public:
  explicit GeracaoRemessa(ArquivoRemessaDetalhe& tela);

  // b_Enviar: the whole generation. Every refusal shows its message and
  // ends with Abort; nothing is recorded then.
  void b_Enviar();

  // Operations of the detail screen used by generation.
  bool VerificaInstrucoesDePara();
  bool VerificaEspecieHomologada();
  std::string SubstituiVariaveisNome(std::string_view modelo, const DateTime& data, double sequencialRemessa);
  int NumeradorRemessa(double sequencialRemessa);
  std::string DiretorioRemessaConta();
  static std::string MontaCaminhoArquivo(const std::string& diretorio, const std::string& nome);
  std::string NomeArquivoProposto();
  // Step 5: the row sets of the batch, read afresh.
  void AbreLinhasRemessa();
  // The bank's writer; `antesDoBanco` runs before the writer reaches the
  // database or the user.
  void GeraArquivoRotinaBanco(const std::function<void()>& antesDoBanco = {});
  void GeraArquivoCobreBemX();
  void AtualizaTipoRemessaTitulos();

 private:
  // A field of the list's batch row.
  const Value& lote(std::string_view campo) const;
  // Step 6: file name and place; true when the person confirmed.
  bool escolheArquivo(bool& semDiretorioConta);
  void grava(bool semDiretorioConta);
  void marcaAdvertencias(const std::vector<double>& sequenciaisInstrucao);

  ArquivoRemessaDetalhe& tela_;
  Db& db_;
  Ui& ui_;
  writers::WriterContext writer_;
};

}  // namespace cobranca::remessa
