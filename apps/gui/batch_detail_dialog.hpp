#pragma once
// "Arquivo de Remessa Detalhe": one batch with its header, instructions
// (with the "Excluir" marks), summary, situation and buttons, over the
// detail screen model. Button states come from the model after every
// action; generation, undo and the selection of titles are the model's.
#include <QButtonGroup>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "dataset_model.hpp"
#include "remessa/arquivo_remessa_detalhe.hpp"

namespace cobranca::desktop {

class BatchDetailDialog : public QDialog {
 public:
  BatchDetailDialog(remessa::ArquivoRemessaDetalhe& detalhe, QWidget* parent);
  void atualizar();
  Grade* instrucoes() const { return instrucoes_; }
  Grade* resumo() const { return resumo_; }

 protected:
  void closeEvent(QCloseEvent* e) override;
  void reject() override;

 private:
  void acao(const std::function<void()>& f);
  void gerar();

  remessa::ArquivoRemessaDetalhe& d_;
  QLineEdit* data_;
  QLineEdit* numero_;
  QLineEdit* conta_;
  QPushButton* pesquisaConta_;
  QLabel* nomeConta_;
  QButtonGroup* layout_;
  QTabWidget* abas_;
  Grade* instrucoes_;
  Grade* resumo_;
  QLabel *tipo_, *situacao_, *arquivo_, *mensagem_, *msgs_, *aviso_;
  QPushButton *novo_, *grava_, *enviar_, *cancela_, *sair_;
  QPushButton *adiciona_, *exclui_, *remove_, *todos_, *nenhum_, *inverte_;
  bool fechando_ = false;
};

}  // namespace cobranca::desktop
