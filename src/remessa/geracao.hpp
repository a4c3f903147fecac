#pragma once
// Generation of a batch's remittance file ("Gerar Arquivo"): the checks,
// the row set, the file name and place, the homologation check, the bank's
// writer found by name, the recording of the batch and the titles'
// remittance type.
//
// The batch detail screen fills the inputs from its own queries; load()
// fills them from the database for a batch key (command line, tests).
#include <functional>
#include <string>

#include "forms/ui.hpp"
#include "session/dataset.hpp"
#include "session/db.hpp"
#include "writers/writer_context.hpp"

namespace cobranca::remessa {

// The messages of generation, as the users know them.
namespace msg {
inline constexpr const char* kConcluido = "Processo de Geração do Arquivo concluído!";
inline constexpr const char* kNaoGerado = "Não foi possível gerar o arquivo de remessa!";
inline constexpr const char* kDiretorioInvalido =
    "Diretório Inválido! Por favor Verifique no Cadastro de Conta Corrente";
inline constexpr const char* kChaveInvalida =
    "Chave inválida! Não é possível gerar a remessa porque a parametrização homologada foi alterada!";
inline constexpr const char* kPlugBoletoIndisponivel =
    "O envio de remessas pelo serviço PlugBoleto ainda não está disponível nesta versão. A remessa não foi "
    "enviada.";
inline constexpr const char* kAdvertencia = "Advertência";
}  // namespace msg

class GeracaoRemessa {
 public:
  GeracaoRemessa(Db& db, Ui& ui) : db_(db), ui_(ui) {}

  // Inputs ----------------------------------------------------------------
  // The batch row of the list (one row): SEQUENCIAL_REMESSA, DATA,
  // CODIGO_BANCO, SEQUENCIAL_CONTA_CORRENTE, NOME_ARQUIVO,
  // IDENTIFICADOR_REMESSA, IDENTIFICADOR_REMESSA_SEM_EXT, CODIGO_EMPRESA,
  // USUARIO, DATA_ENVIO.
  Dataset lote;
  // The loaded instruction rows (SITUACAO is marked "Advertência" by the checks).
  Dataset instrucoes;
  // The bank/account settings (account values over the bank's) and the
  // company parameters.
  Dataset Q_Banco, Q_Parametros;
  int rgLayout = 1;
  // Applies the edited batch row to the table (the list's save rules);
  // by default an UPDATE of the recorded columns.
  std::function<void(Dataset& lote)> gravaLote;
  // Shows the divergence report (its rows) after a refused homologation key.
  std::function<void(const Dataset& divergencias)> Pr_ImprimeDivergenciaHomologacao;

  // State of the detail screen kept between generations, and outputs.
  std::string nome_arquivo;
  Dataset qryRemessaCNAB400;
  // The working copy generation itself reads: the same rows (not copied).
  const Dataset& Q_Remessa() const { return qryRemessaCNAB400; }
  long registros = 0;  // records of the file written
  bool gerado = false;  // the file was written and the batch recorded

  // Loads every input for a batch key.
  void load(double sequencialRemessa);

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
  void GeraArquivoRotinaBanco();
  void GeraArquivoCobreBemX();
  void AtualizaTipoRemessaTitulos();

 private:
  // Step 6: file name and place; true when the person confirmed.
  bool escolheArquivo(bool& semDiretorioConta);
  void abreLinhasRemessa();
  void grava(bool semDiretorioConta);
  Db& db_;
  Ui& ui_;
  writers::WriterContext writer_;
};

}  // namespace cobranca::remessa
