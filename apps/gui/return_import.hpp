#pragma once
// The host's return import, without widgets: the reader, the account and
// bank, the layout and the file the clerk chose; the rows the reader
// appended, with the reasons, the dropped lines and the summary; and the
// storing of those rows as a return batch. The window only shows this.
#include <functional>
#include <memory>
#include <string>

#include "readers/reader_engine.hpp"
#include "readers/return_screen.hpp"
#include "readers/return_store.hpp"
#include "session/global_library.hpp"

namespace cobranca::desktop {

inline constexpr const char* kEscolhaLeitor = "Escolha o leiaute de retorno (leitor).";
inline constexpr const char* kEscolhaArquivo = "Escolha o arquivo de retorno.";
inline constexpr const char* kArquivoNaoEncontrado = "Arquivo de retorno não encontrado: ";
inline constexpr const char* kNadaAGravar = "Importe um arquivo antes de gravar o retorno.";
inline constexpr const char* kJaGravado = "Este retorno já foi gravado.";

// The screen the readers append to; its progress reaches the window.
class TelaRetorno : public readers::MemoryReturnScreen {
 public:
  std::function<void(long, long)> aoProgredir;
  void progress(long pos, long max) override {
    MemoryReturnScreen::progress(pos, max);
    if (aoProgredir) aoProgredir(pos, max);
  }
};

class ImportacaoRetorno {
 public:
  explicit ImportacaoRetorno(GlobalLibrary& g) : g_(g) {}

  // The clerk's choices.
  std::string leitor;   // export name or suffix
  std::string arquivo;  // the return file
  double conta = 0;     // SEQUENCIAL_CONTA_CORRENTE; 0: the file name is not checked
  double banco = 0;     // 0: the reader's bank
  int layout = 1;       // 0 CNAB240 Febraban, 1 CNAB 400, 2 CNAB 444, 3 CNAB240 Autbank

  // The accounts offered (active accounts of the working company and its
  // branches): SEQUENCIAL_CONTA_CORRENTE, TEXTO, CODIGO_BANCO.
  Dataset contas();

  // Reads the file into rows (nothing is stored). A choice missing or a
  // file refused by the reader shows its message and ends with Abort.
  void importar();
  // Stores the rows read as a return batch with its rows and errors, in one
  // transaction.
  void gravar();

  // The rows of the last import (the screen the reader appended to).
  const TelaRetorno& tela() const { return *tela_; }
  // Called as the reader advances through the file.
  std::function<void(long, long)> aoProgredir;
  readers::ImportReport relatorio;
  bool importado = false;
  bool gravado = false;
  readers::StoredBatch gravacao;
  // The report's summary lines and, after storing, where the rows went.
  std::vector<std::string> resumo() const;

 private:
  GlobalLibrary& g_;
  std::unique_ptr<TelaRetorno> tela_ = std::make_unique<TelaRetorno>();
};

}  // namespace cobranca::desktop
