#pragma once
// The batch list (TF_ArquivoRemessa, "Arquivo de Remessa"): the user picks a
// company and a bank account, sees the account's batches, creates a batch,
// opens one in the detail screen, deletes an empty one or prints a report.
// While it exists it is reachable library-wide (F_ArquivoRemessa()): the
// detail screen, generation and the writers read the current batch through
// it.
#include <functional>
#include <memory>
#include <string>

#include "forms/data_control.hpp"
#include "forms/entry_grid.hpp"
#include "forms/filter_panel.hpp"
#include "forms/screen.hpp"
#include "session/global_library.hpp"

namespace cobranca::remessa {

class ArquivoRemessaDetalhe;

// Texts of the account's TIPO_REMESSA.
std::string descTipoRemessaLista(std::string_view tipo);     // "Tellwind (Manual)" ...
std::string descTipoRemessaPesquisa(std::string_view tipo);  // "Tellwind Manual" ...

// Messages of the screen.
inline constexpr const char* kContaNaoEncontrada = "Conta não encontrada! Por favor, verifique!";
inline constexpr const char* kContaNaoPertence =
    "Conta não encontrada ou não pertence a esta empresa, ou não está homologada! Por favor, verifique!";
inline constexpr const char* kMaisDeUmaConta = "Existe mais de uma conta com esse número, por favor, use a pesquisa.";
inline constexpr const char* kNaoExisteConta = "Não existe uma conta com esse número, por favor, verifique!";
inline constexpr const char* kInformeConta = "Informe uma conta corrente!";
inline constexpr const char* kObrigatorioConta = "É Obrigatório informar a conta corrente para gerar uma nova remessa.";
inline constexpr const char* kContaInvalidaBanco = "Conta Corrente não informada ou inválida para o banco informado !";
inline constexpr const char* kRemessaComInstrucoes =
    "Não é possível excluir esta Remessa pois existem instruções adicionadas.\nExclua as instruções para continuar.";
inline constexpr const char* kAtencao = "Atenção";

// An empty batch of today is dropped by the listing only once it is this
// many minutes old (by the server's clock): a batch just created, by this
// session or another, is about to be filled.
inline constexpr int kMinutosRemessaAbandonada = 30;

// The SQL of the list rows (Main_QRY) and of the batch report rows.
extern const char* const kMainQry;

class ArquivoRemessa : public Screen, public forms::EntryGrid {
 public:
  explicit ArquivoRemessa(GlobalLibrary& lib = globalLibrary());
  ~ArquivoRemessa() override;
  std::string_view caption() const override { return "Arquivo de Remessa"; }

  GlobalLibrary& lib() { return lib_; }
  Db& db() { return lib_.db(); }

  // The list rows (Main_CDS) and the controller of its buttons.
  forms::ClientDataset Main;
  forms::DataControl control;
  forms::FilterPanel filtro;

  // Showing the screen: open the (empty) list, load the companies and
  // select the session's working company.
  void show();
  void onShow() override { show(); }
  bool visible = false;

  // DBKLP_Empresa ("Empresa"): CODIGO_EMPRESA and "(" code ") " RAZAO_SOCIAL.
  Dataset empresas;
  double empresa = 0;  // the selected company
  void selecionarEmpresa(double codigo);  // close-up

  // EDT_ContaCorrente ("Conta Corrente") and its labels.
  const std::string& contaCorrente() const { return EDT_ContaCorrente; }
  void digitarConta(std::string text);  // change
  void sairConta();                     // leave: the account lookup
  void clicarConta();                   // a text of blanks only is emptied
  // B_Conta / F3: the account search (TF_PesquisaGlobal7). True when an
  // account was chosen.
  bool pesquisarConta();
  std::string EDT_ContaCorrente;
  std::string LBL_NomeBanco = "-";
  std::string LBL_DescBanco = "-";
  std::string LBL_DescAgencia = "-";

  // State of the screen
  double Sequencial_CT_Corrente = 0;
  double Codigo_Banco = 0;
  std::string DescricaoContaBanco;
  std::string FNomeConta;
  double Numero_Remessa = 0;
  bool FContaDuplicada = false;
  bool V_PesquisarConta = false;

  // Opens the list of a known batch's account on that batch, as a host that
  // was handed the batch key does (the account lookup without the listing's
  // clean-up of empty batches, which would drop a batch just created).
  // False when the batch does not exist for an allowed company.
  bool abrirRemessa(double sequencialRemessa);

  // B_Localiza: list the account's batches.
  void localizar();
  void VerificaEDeletaRemessasZeradas();
  // B_Novo: the screen's rule, then the framework inserts a row and shows
  // the detail screen.
  void novo();
  // Change (double click): the detail screen for the current row.
  void alterar();
  // Delete: asks, guards and deletes in a transaction.
  bool excluir();

  // B_XML ("&XML", hint "Enviar XML"): e-mails the NF-e XML files of the
  // current batch (the action the online subsystem installs). True when the
  // e-mail was queued.
  bool xml();

  // Operations used by the other screens.
  double PesquisaSequencialCC(const std::string& numeroConta);
  std::string TipoParametrizacaoBoleto();

  // The rows of the batch report for a batch.
  Dataset relatorioRemessa(double sequencialRemessa);

  // The detail screen (created on first use; one object serves every batch).
  ArquivoRemessaDetalhe* detalhe();

  // Whether "new" and "change" are enabled (framework states and the
  // account rules together).
  bool novoHabilitado() const { return buttons().novo && novoConta_; }
  bool alteraHabilitado() const { return buttons().altera && alteraConta_; }

  // How the number of the row being inserted was proposed, so that the save
  // can take it again under the account lock when two users race.
  struct Proposta {
    bool anual = false;
    double conta = 0;
    long long numero = 0;
  };
  Proposta proposta;

 private:
  void lerConta(double sequencial, const std::string& numeroDigitado);
  void limparSelecao();
  void listar(double contaKey);
  void novoRegra();
  void onNewRecord(forms::ClientDataset& ds);
  void beforePost(forms::ClientDataset& ds);
  void beforeDelete(forms::ClientDataset& ds);
  void afterOpen(forms::ClientDataset& ds);

  GlobalLibrary& lib_;
  bool novoConta_ = false;
  bool alteraConta_ = true;
};

// The library-wide reference to the open batch list (null when none).
ArquivoRemessa* F_ArquivoRemessa();
void setF_ArquivoRemessa(ArquivoRemessa* screen);

// The PlugBoleto wizard ("Adicionar Instruções na Remessa") that "new"
// opens for PlugBoleto accounts; installed by the online subsystem.
using PlugBoletoWizard = std::function<void(ArquivoRemessa&)>;
void setPlugBoletoWizard(PlugBoletoWizard wizard);
void runPlugBoletoWizard(ArquivoRemessa& lista);

// The NF-e XML bundle that "&XML" runs; installed by the online subsystem.
using XmlRemessaAction = std::function<bool(ArquivoRemessa&)>;
void setXmlRemessaAction(XmlRemessaAction action);

// Ex_F_ArquivoRemessa's screen: a new batch list, shown modally (and
// released) or left open.
void runBatchList(bool modal);

}  // namespace cobranca::remessa
