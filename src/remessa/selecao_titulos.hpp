#pragma once
// Title selection for a batch (TF_ArquivoRemessaDetalheAdiciona, "Adicionar
// Instruções na Remessa"): the user picks one of five modes, optionally a
// title species, and confirms; one UPDATE then claims every eligible pending
// instruction for the batch. The claim runs in a transaction that holds the
// account lock, so two sessions filling batches of the same account queue,
// and it only takes instructions that are in no batch, so no instruction is
// ever claimed twice.
#include <optional>
#include <string>

#include "forms/lookup.hpp"
#include "forms/screen.hpp"
#include "session/db.hpp"

namespace cobranca::remessa {

class ArquivoRemessaDetalhe;

enum class ModoSelecao {
  todas = 1,       // "Todas instruções não enviadas"
  geradasEm,       // "Instruções geradas em"
  tituloAvulso,    // "Título Avulso"
  pastasFechadas,  // "Todos os Títulos de Pastas Fechadas"
  bordero          // "Borderô"
};

inline constexpr const char* kEspecieInexistente = "Espécie inexistente !";
inline constexpr const char* kBorderoNaoInformado = "Borderô não informado!";
inline constexpr const char* kContaDiferente = "A conta da instrução a ser inserida é diferente das que já foram inseridas !";

// What the claim needs of the batch, the list and the detail screen.
struct ContextoSelecao {
  double sequencialRemessa = 0;
  double codigoBanco = 0;
  double codigoEmpresa = 0;      // the batch's company
  double empresaSelecionada = 0; // the list's selected company
  double contaCorrente = 0;      // the batch's account
  DateTime dataRemessa;          // the batch date, cut to the day
  std::string tipoRemessa;       // the account's TIPO_REMESSA
  bool possuiInstrucoes = false; // the detail screen has loaded rows
  std::string instrucaoAtual;    // CODIGO_INSTRUCAO_COBRANCA of its current row
};

// The claiming statement for a mode (program text only; every value is a
// bound parameter). `especie`: rule of the species box; `plugBoleto`: the
// batch holds one instruction type.
std::string sqlClaim(ModoSelecao modo, bool especie, bool plugBoleto);

class ArquivoRemessaDetalheAdiciona : public Screen {
 public:
  explicit ArquivoRemessaDetalheAdiciona(ArquivoRemessaDetalhe& detalhe);
  // Without a detail screen (tests, the command line drive it directly).
  ArquivoRemessaDetalheAdiciona(Db& db, ContextoSelecao contexto);
  std::string_view caption() const override { return "Adicionar Instruções na Remessa"; }

  // Shown: IN-list key 1 = the batch's bank, key 2 = the selected company;
  // both dates today; mode 1.
  void show();
  void onShow() override { show(); }

  ModoSelecao modo() const { return modo_; }
  void setModo(ModoSelecao modo);
  // cxDateEdit1 / cxDateEdit2, Edit2 (title number), Edit3 (borderô).
  DateTime dataInicial, dataFinal;
  std::string Edit2;
  std::string Edit3;
  // The species box: CheckBox1 with Edit1 (code) and Label1 (description).
  bool CheckBox1 = false;
  std::string Edit1;
  std::string Label1;
  void setEspecie(bool checked);

  // Which controls are enabled.
  bool datasHabilitadas() const { return modo_ == ModoSelecao::geradasEm; }
  bool tituloHabilitado() const { return modo_ == ModoSelecao::tituloAvulso; }
  bool borderoHabilitado() const { return modo_ == ModoSelecao::bordero; }
  bool especieHabilitada() const {
    return modo_ != ModoSelecao::tituloAvulso && modo_ != ModoSelecao::bordero;
  }
  bool campoEspecieHabilitado() const { return especieHabilitada() && CheckBox1; }

  // The searches: titles, species, borderôs.
  forms::Lookup sgPesquisa1, sgPesquisa2, sgPesquisa3;

  // OK: checks, claims, closes. Returns how many instructions were claimed;
  // a refusal shows its message and ends with Abort (the screen stays).
  long long confirmar();
  const ContextoSelecao& contexto() const { return ctx_; }

 private:
  void contaDiferente();
  Params parametros(bool plugBoleto) const;

  Db& db_;
  ContextoSelecao ctx_;
  ModoSelecao modo_ = ModoSelecao::todas;
};

}  // namespace cobranca::remessa
