#pragma once
// The batch detail (TF_ArquivoRemessaDetalhe, "Arquivo de Remessa
// Detalhe"): one batch, the current row of the batch list, with its
// instructions, their summary per instruction and its PlugBoleto situation.
// From here the user adds instructions (title selection), removes them,
// undoes a generated batch, opens the generated file and generates it.
//
// This object is also the WRITER CONTEXT: generation hands a writer the
// address of a variable holding a pointer to it, and the writer reads the
// members documented as such below (nome_arquivo, qryRemessaCNAB400,
// rgLayout, Q_ArquivoItau, Q_ArquivoReal, Q_BradescoRegistro7, Q_Banco,
// Q_Parametros) and calls RetZero, RetSpace, FormataCampo and ExibeMensagem.
#include <functional>
#include <vector>
#include <string>

#include "forms/lookup.hpp"
#include "forms/screen.hpp"
#include "remessa/arquivo_remessa.hpp"
#include "remessa/field_format.hpp"
#include "remessa/mensagem.hpp"

namespace cobranca::remessa {

inline constexpr const char* kConfigurarRemessaBanco = "É necessário configurar a Remessa no Cadastro de Bancos!";
inline constexpr const char* kVariasContas =
    "Existem várias contas correntes com o número informado..\r Informe a conta corrente desejada clicando no "
    "botão de Pesquisa!";
inline constexpr const char* kDesejaRemoverSelecionados = "Deseja remover o(s) registro(s) selecionado(s) ?";
inline constexpr const char* kDesejaRemoverTodos = "Deseja remover todos os títulos dessa remessa ?";
inline constexpr const char* kDesejaDesfazer = "Deseja desfazer essa remessa ?";
inline constexpr const char* kInstrucoesRelacionadas =
    "Não é permitido excluir a instrução pois existem outras relacionadas nesta remessa. Por favor verifique!";
inline constexpr const char* kArquivoInexistente = "Arquivo Inexistente ou";
inline constexpr const char* kSituacaoNaoEnvio = "Não Envio  ";  // two trailing blanks
inline constexpr const char* kSituacaoEnviado = "Enviado";
inline constexpr const char* kLayouts[] = {"CNAB240 Febraban", "CNAB 400", "CNAB 444", "CNAB240 Autbank"};

class ArquivoRemessaDetalhe : public Screen {
 public:
  explicit ArquivoRemessaDetalhe(ArquivoRemessa& lista);
  std::string_view caption() const override { return "Arquivo de Remessa Detalhe"; }

  ArquivoRemessa& lista;
  // The batch row: the list's current row, edited in place.
  forms::ClientDataset& remessa() { return lista.Main; }
  Db& db() { return lista.db(); }

  // ---- Writer context -----------------------------------------------
  // Full path of the file of the most recent generation on this object.
  std::string nome_arquivo;
  // Layout choice (rgLayout, " Layout do Arquivo  "): the account's
  // LAYOUT_REMESSA, 0 "CNAB240 Febraban", 1 "CNAB 400", 2 "CNAB 444",
  // 3 "CNAB240 Autbank"; 1 when the batch has no account.
  int rgLayout = 1;
  // The unified remittance rows, and the older row sets of the itau and
  // real writers: opened by generation before it calls the writer.
  Dataset qryRemessaCNAB400;
  Dataset Q_ArquivoItau;
  Dataset Q_ArquivoReal;
  // Generation's working copy of the remittance rows.
  Dataset Q_Remessa;
  // The registered address of a party by CNPJ (record 7 writers); set by
  // generation.
  std::function<Dataset(const std::string& cnpj)> Q_BradescoRegistro7;
  // Bank and account routine settings (parameters CODIGO_BANCO and
  // SEQUENCIAL_CONTA; the account's value wins when present), and the
  // company's parameters (DIRETORIO_REMESSA, RAZAO_SOCIAL, CNPJ_CEDENTE).
  Dataset Q_Banco;
  Dataset Q_Parametros;
  void abrirQ_Banco(double codigoBanco, double sequencialConta);
  void abrirQ_Parametros();
  // Padding helpers and the message box (field_format.hpp, mensagem.hpp).
  static std::string RetSpace(std::string_view space, int quant) { return remessa::RetSpace(space, quant); }
  static std::string RetZero(std::string_view zeros, int quant) { return remessa::RetZero(zeros, quant); }
  static std::string FormataCampo(std::string_view dado, char tipoDado, int qtdPosicoes, bool cortar) {
    return remessa::FormataCampo(dado, tipoDado, qtdPosicoes, cortar);
  }
  Answer ExibeMensagem(std::string_view msg, TtipoMensagem tipo) const { return remessa::ExibeMensagem(msg, tipo); }
  // -------------------------------------------------------------------

  // Instruction rows (Q_InstrucaoTitulo, with the SELECIONA marks), the
  // summary per instruction (Q_Resumo), the situation (Q_SituacaoRemessa),
  // the PlugBoleto errors of the batch and their count.
  Dataset Q_InstrucaoTitulo;
  Dataset Q_Resumo;
  Dataset Q_SituacaoRemessa;
  Dataset Q_ErrosRemessa;
  long long Q_CountErrors = 0;
  void recarregarInstrucoes();
  void recarregarResumo();
  void recarregarSituacao();
  // Grid colouring: a row whose situation begins with "A" ("Advertência").
  bool linhaAdvertencia(std::size_t row) const;

  // Showing the screen (each time it is shown).
  void show();
  void onShow() override { show(); }

  // Header controls
  bool dataSomenteLeitura = true;
  bool numeroEditavel = false;
  bool contaEditavel = false;
  bool pesquisaContaHabilitada = false;
  std::string DBEditNUMERO_CONTA;         // the account number field's text
  std::string DBTextNOME_CONTA_CORRENTE;  // the account name shown
  std::string aba = "Remessa";
  forms::Lookup sgPesquisa1;  // account search
  // Leaving the account number field, or a pick in the search: the account
  // rule.
  void sairNumeroConta();
  bool pesquisarConta();
  void RegraConta();

  // Tool and side buttons
  bool b_EnviarHabilitado = false;
  std::string b_EnviarCaption = "Gerar Arquivo";
  bool b_cancelaVisivel = false;
  bool b_cancelaHabilitado = false;
  bool b_AdicionaHabilitado = false;
  bool b_ExcluiHabilitado = false;
  bool b_removeHabilitado = false;

  // Situation box and the messages label (LBL_Msgs).
  enum class EstiloMensagens { simples, mensagem, falhas };
  std::string LBL_Msgs;
  EstiloMensagens estiloMensagens = EstiloMensagens::simples;
  bool mensagensClicavel() const { return estiloMensagens == EstiloMensagens::falhas; }
  void AtualizaMensagensRemessa();
  void clicarMensagens();  // the failure list "Relação de Falhas - Remessa"

  // b_Adiciona ("Incluir Registro"): the title selection screen.
  void adicionar();
  // b_Exclui ("Excluir Registro"): removes the marked instructions.
  void removerSelecionados();
  // b_remove ("Excluir Todos os Registros").
  void removerTodos();
  // b_cancela ("Desfazer Remessa").
  void desfazer();
  // b_Enviar ("Gerar Arquivo" / "Enviar Arquivo"): generation.
  void gerarArquivo();
  // The tool button new: a PlugBoleto account opens its wizard; otherwise
  // the batch is saved and another one starts in this screen.
  void novo();
  // Clicking the file name.
  void abrirArquivo();
  void AbreArquivoRemessa();
  void AbreArquivoAutomatico();

  void verificaDelecaoInstrucao(double sequencialRemessa, double sequencialInstrucao);
  // Refuses marked instructions whose title has unmarked ones in the batch;
  // returns the keys refused.
  std::vector<double> VerificaInstrucoesRelacionadas();
  std::string TipoRemessaConta();

  // Selection marks ("Excluir" column).
  void marcar(std::size_t row, bool marcado);
  void MarcaSelecao(bool marcado);  // "Selecionar Todos" / "Desmarcar Todos"
  void InverteSelecao();            // "Inverter Seleção"

  // The batch key, DATA_ENVIO and account key of the batch row.
  double sequencialRemessa() const;
  bool gerada() const;
  double contaRemessa() const;
  bool inserindo() const;

 private:
  void setButtons();
  void aplicarLayout();
  void numeracaoAnual(double conta);

  bool permiteDesfazer_ = false;
};

// Generation (b_Enviar) and the failure list are installed by the
// subsystems that own them.
using GeracaoRunner = std::function<void(ArquivoRemessaDetalhe&)>;
void setGeracaoRunner(GeracaoRunner runner);
using FalhasRunner = std::function<void(ArquivoRemessaDetalhe&, long long sequencialRemessa)>;
void setFalhasRunner(FalhasRunner runner);

}  // namespace cobranca::remessa
