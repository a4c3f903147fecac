#pragma once
// The desktop host's window: the batch list of the working company, and a
// menu for the return import.
#include <QMainWindow>
#include <memory>

#include "batch_list_window.hpp"
#include "remessa/arquivo_remessa.hpp"

namespace cobranca::desktop {

class JanelaPrincipal : public QMainWindow {
 public:
  JanelaPrincipal();
  ~JanelaPrincipal() override;
  BatchListWindow* lista() const { return listaView_; }
  remessa::ArquivoRemessa& listaModelo() { return *lista_; }
  // "Importar Retorno": the return import window (modal).
  void importarRetorno();

 private:
  std::unique_ptr<remessa::ArquivoRemessa> lista_;
  BatchListWindow* listaView_;
};

}  // namespace cobranca::desktop
