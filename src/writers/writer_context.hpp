#pragma once
// What a writer receives: the members of the batch detail screen that the
// writers read. Generation fills one from the detail screen before it calls
// the writer, with the address of a variable that holds a pointer to it
// (the writers' one argument, screenRef).
#include <functional>
#include <string>
#include <string_view>

#include "forms/ui.hpp"
#include "session/dataset.hpp"

namespace cobranca::writers {

struct WriterContext {
  // Full path of the file to write.
  std::string nome_arquivo;
  // The unified remittance rows of the batch, open; the writer walks them
  // from the first row to the end.
  Dataset* qryRemessaCNAB400 = nullptr;
  // The account's layout choice: 0 "CNAB240 Febraban", 1 "CNAB 400",
  // 2 "CNAB 444", 3 "CNAB240 Autbank".
  int rgLayout = 1;
  // The older row sets of the itau and real writers (open when their bank
  // needs them).
  Dataset* Q_ArquivoItau = nullptr;
  Dataset* Q_ArquivoReal = nullptr;
  // Bank/account parameters and company parameters (one row each).
  Dataset* Q_Banco = nullptr;
  Dataset* Q_Parametros = nullptr;
  // The registered address of a party by its CNPJ/CPF digits (record 7).
  std::function<Dataset(const std::string& cnpj)> Q_BradescoRegistro7;
  // The boleto message template of a bank (by its code) expanded for a
  // title (by its key), with the title's abatement in reais (message
  // records); empty text when not set.
  std::function<std::string(long long codigoBanco, double chaveTitulo, double abatimento)> MensagemBoleto;
  // A title's stored boleto messages, newest first (MENSAGEM_COMPLETA), by
  // its key (the Banco Paulista's message record).
  std::function<Dataset(double sequencialTitulo)> Q_MensagemBoleto;
  // Where messages go; the library-wide UI when null.
  Ui* ui = nullptr;
  // Called before the writer reaches the database or the user, by the
  // members above and ExibeMensagem (through waitBeforeDatabaseOrUser):
  // generation may run work of its own beside the writer until then. May
  // be empty.
  std::function<void()> beforeDatabaseOrUser;

  // Filled by the writer: the records written to nome_arquivo.
  long registros = 0;

  void waitBeforeDatabaseOrUser() const {
    if (beforeDatabaseOrUser) beforeDatabaseOrUser();
  }

  Answer ExibeMensagem(std::string_view msg, MessageKind tipoMensagem) const {
    waitBeforeDatabaseOrUser();
    return (ui ? *ui : cobranca::ui()).message(tipoMensagem, msg);
  }
};

// The context behind a writer's argument.
inline WriterContext& contextOf(void* screenRef) {
  if (!screenRef || !*static_cast<WriterContext**>(screenRef))
    throw std::invalid_argument("Tela de remessa não informada ao gerador do arquivo.");
  return **static_cast<WriterContext**>(screenRef);
}

}  // namespace cobranca::writers
