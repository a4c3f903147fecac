#pragma once
// The remittance wizard of online accounts ("PM", "PA"): "Novo" on the
// batch list or the batch detail opens it instead of an empty batch.
//
// Step one ("Adicionar Instruções na Remessa", TF_RemessaPlugBoleto) picks
// the account's pending instructions by one of five modes and splits them
// into one new batch per PlugBoleto instruction code, because the service
// takes one kind of operation per request. Step two ("Remessas Geradas",
// TF_RemessaPlugBoleto_Detalhe) lists the batches created. "Concluir" keeps
// them; "&Cancela" on step one detaches every instruction and deletes every
// batch of this wizard run.
//
// The batches created are listed under IN-list key 99 (keys) and 77
// (numbers); the wizard is modal, so no other screen uses those keys while
// it runs.
#include <optional>
#include <string>

#include "forms/screen.hpp"
#include "remessa/arquivo_remessa.hpp"
#include "remessa/selecao_titulos.hpp"
#include "session/dataset.hpp"

namespace cobranca::online {

namespace msg {
inline constexpr const char* kAtencaoWizard = "Atenção";
inline constexpr const char* kAtencaoGrade = ".::Atenção::.";
inline constexpr const char* kInformeDatas = "É necessário informar a data Inicial e Final.";
inline constexpr const char* kDataInicialMaior = "A Data Inicial não pode ser maior que a final.";
inline constexpr const char* kInformeTitulo = "É necessário informar o título Avulso para continuar.";
inline constexpr const char* kInformeBordero = "É necessário informar o título Bordero para continuar.";
inline constexpr const char* kInformeEspecie = "É necessário informar a Espécie para continuar.";
inline constexpr const char* kAdicionando = "Adicionando os Títulos à Remessa. Por favor, aguarde...";
inline constexpr const char* kSemTitulosRemover = "Não existem títulos para serem removidos.";
inline constexpr const char* kDesejaRemover = "Deseja remover o(s) registro(s) selecionado(s) ?";
inline constexpr const char* kSemTitulosGerar = "Não existem títulos para gerar essa remessa. Por Favor, Verifique.";
}  // namespace msg

class RemessaPlugBoleto;

// Step two: the batches of this run dated today.
class RemessaPlugBoletoDetalhe : public Screen {
 public:
  explicit RemessaPlugBoletoDetalhe(RemessaPlugBoleto& anterior);
  std::string_view caption() const override { return "Remessas Geradas"; }
  RemessaPlugBoleto& FormularioAnterior;

  void show();
  void onShow() override { show(); }
  // "Número Remessa", "Tipo Remessa", "Títulos", "Valor".
  Dataset Q_Remessas;
  DateTime dataRemessa;
  std::string contaLabel;
  // "Voltar" (also when the screen is closed otherwise): back to step one.
  void voltar();
  // "Concluir": the batches are kept and the wizard ends.
  void concluir();
};

class RemessaPlugBoleto : public Screen {
 public:
  // Creation empties keys 77 and 99 and clears ConcluiuWizard.
  explicit RemessaPlugBoleto(remessa::ArquivoRemessa& lista);
  std::string_view caption() const override { return "Adicionar Instruções na Remessa"; }

  remessa::ArquivoRemessa& lista;

  // Shown: keys 1 (bank) and 2 (company) filled, the date of today.
  void show();
  void onShow() override { show(); }

  // The selection mode and its inputs. Choosing a mode enables only its
  // inputs: "Instruções geradas em" fills both dates with today, the others
  // clear them; "Título Avulso" and "Borderô" turn the species box off.
  using Modo = remessa::ModoSelecao;
  Modo modo() const { return modo_; }
  void setModo(Modo modo);
  std::optional<DateTime> dataInicial, dataFinal;
  std::string tituloAvulso;
  std::string bordero;
  bool especie = false;  // "Espécie"
  std::string codigoEspecie;
  void setEspecie(bool marcado);
  bool especieHabilitada() const { return modo_ != Modo::tituloAvulso && modo_ != Modo::bordero; }

  DateTime dataRemessa;    // "Data Remessa": today
  std::string contaLabel;  // the account's description
  std::string aviso;       // the notice shown while adding

  // The instructions of the batches created so far ("Excluir" = SELECIONA).
  Dataset Q_Instrucoes;
  void recarregaInstrucoes();
  void marcar(std::size_t linha, bool marcado);
  void selecionarTodos();
  void desmarcarTodos();
  void inverterSelecao();

  // "Adiciona": ValidaFiltros, then AdicionaInstrucoesPlugBoleto; the
  // grid is reloaded.
  void adiciona();
  void ValidaFiltros();
  void AdicionaInstrucoesPlugBoleto();
  // "Remove": detaches the marked instructions.
  void remove();
  // "Próximo": step two, modally; true when the wizard was concluded.
  bool proximo();
  // "&Cancela": undoes this run's batches and closes.
  void cancela();

  bool RemessaPossuiInstrucoes(double sequencialRemessa);
  void ExcluiRemessa(double sequencialRemessa);
  void VerificaRemessaEnviada(double sequencialRemessa, double sequencialInstrucao);
  void DesfazRemessas();

  bool ConcluiuWizard = false;
  // Keys of the batches created by this run (as under key 99).
  std::vector<double> remessasCriadas() const;

 private:
  GlobalLibrary& lib_;
  Db& db_;
  Modo modo_ = Modo::todas;
};

// Puts the wizard behind "Novo" of the batch list and the batch detail for
// online accounts, and makes generation send those accounts' batches to
// the service (EnviaRemessaPlugBoleto).
void instalaWizardPlugBoleto();

}  // namespace cobranca::online
