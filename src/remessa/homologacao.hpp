#pragma once
// The homologation key: a fingerprint of the account and layout parameters
// a bank certified for an account and charging species. While the pair is
// being certified every generation stores the key (scrambled) and a history
// row; once certified, the key is compared before a file is generated and
// every parameter that changed becomes a divergence row, which refuses the
// batch.
#include <string>
#include <vector>

#include "forms/ui.hpp"
#include "session/dataset.hpp"
#include "session/db.hpp"

namespace cobranca::remessa {

// One homologation record (orvex_fin.homologacao_boleto) in memory.
struct THomologacaoBoleto {
  double Id_homologacao_boleto = 0;
  std::string Homologado;  // "0" or empty: in homologation; anything else: certified
  std::string Chave_remessa;
  std::string Data_chave_remessa;
  std::string Usuario_chave_remessa;
  std::string Versao_chave_remessa;
  std::string Descricao_conta;
  double Sequencial_titulo_receber = 0;
  double Id_especie_cobranca = 0;
  double Sequencial_conta_corrente = 0;
  double Sequencial_remessa = 0;
};

// The 76 values of key version 1, in order: {column, from the bank
// parameters (Q_Banco) rather than the remittance row, label}.
struct CampoChave {
  const char* coluna;
  bool doBanco;
  const char* rotulo;
};
const std::vector<CampoChave>& camposChaveHomologacao();

inline constexpr const char* kRotuloQuantidade = "ALTERAÇÃO NA QUANTIDADE DE REGISTRO QUE COMPÕEM A CHAVE";

class ValidacaoHomologacaoRemessa {
 public:
  ValidacaoHomologacaoRemessa(Db& db, Ui& ui) : db_(db), ui_(ui) {}

  // Checks every account and species pair of the rows (each run of rows of
  // one pair once, on its first row); leaves the row set on its first row.
  // A pair without a homologation record is skipped: the pairs after it are
  // still checked.
  void VerificaHomologacao(Dataset& qryRemessaCNAB400, const Dataset& Q_Banco);
  bool ExisteDivergencia();

  std::string MontaChaveHomologacao(const Dataset& rows, const Dataset& Q_Banco) const;
  THomologacaoBoleto CarregaHomologacao(double conta, double especie);
  void LimpaDivergencias();
  void GravaDivergencia(const std::string& campo, const std::string& antigo, const std::string& novo);
  void ComparaChaves(const std::vector<std::string>& armazenados, const std::vector<std::string>& atuais);
  void ConfereChave(const std::string& chaveAtual);
  void AtualizaChave(const std::string& chaveCriptografada);

  const THomologacaoBoleto& atual() const { return atual_; }

 private:
  Db& db_;
  Ui& ui_;
  THomologacaoBoleto atual_;
};

// Rows of the divergence report (Q_DivergenciaHomologacaoBoleto), ordered
// by the changed field; the desktop host renders them under the title
// "Divergências Homologação Remessa/Retorno".
Dataset divergenciasHomologacao(Db& db);

// The failure list of a batch: the PlugBoleto errors recorded for it, one
// row per error with the single column "Mensagem".
Dataset relacaoFalhas(Db& db, double sequencialRemessa);

}  // namespace cobranca::remessa
