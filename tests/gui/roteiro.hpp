#pragma once
// Works the windows that open modally as a clerk would: each window that
// comes up takes the next step of the script, in order. A step names the
// window it expects; a window nobody expected (or a step's window that
// never matches) fails the test and is closed, so nothing hangs. Every
// message box is recorded with its caption and text.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cobranca::test {

class Roteiro {
 public:
  using Passo = std::function<void(QWidget*)>;

  Roteiro() { agendar(); }
  ~Roteiro() {
    contexto_.reset();
    EXPECT_TRUE(passos_.empty()) << passos_.size() << " passo(s) não executado(s); o primeiro esperava "
                                 << passos_.front().janela;
  }

  // A window with this object name (or a message box: "mensagem").
  void quando(std::string janela, Passo passo) { passos_.push_back({std::move(janela), std::move(passo)}); }
  // A message box with this text; answered with the button of that caption.
  void mensagem(std::string texto, QString botao = QStringLiteral("&OK")) {
    quando("mensagem", [texto, botao](QWidget* w) {
      auto* box = qobject_cast<QMessageBox*>(w);
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->text().toStdString(), texto);
      clicar(box, botao);
    });
  }

  struct Mensagem {
    std::string titulo, texto;
  };
  std::vector<Mensagem> mensagens;

  static void clicar(QWidget* janela, const QString& texto) {
    for (auto* b : janela->findChildren<QAbstractButton*>())
      if (b->text() == texto && b->isVisible()) {
        b->click();
        return;
      }
    ADD_FAILURE() << "botão " << texto.toStdString() << " não encontrado em " << janela->objectName().toStdString();
    fechar(janela);
  }
  static void fechar(QWidget* janela) {
    if (auto* d = qobject_cast<QDialog*>(janela)) d->done(QDialog::Rejected);
    else janela->close();
  }

 private:
  struct Item {
    std::string janela;
    Passo passo;
  };

  // A fresh single-shot check each time: a timer does not fire again while
  // its own handler runs, and a step's handler runs for as long as the
  // windows it opens stay open.
  void agendar() {
    QTimer::singleShot(0, contexto_.get(), [this] { verificar(); });
  }

  void verificar() {
    agendar();
    QWidget* w = QApplication::activeModalWidget();
    if (!w) return;
    // A window already taken, while it lives: a later window may come up at
    // the same address (message boxes live on the stack).
    for (const auto& v : vistos_)
      if (v == w) return;
    vistos_.emplace_back(w);
    QPointer<QWidget> guarda(w);
    if (auto* box = qobject_cast<QMessageBox*>(w))
      mensagens.push_back({box->windowTitle().toStdString(), box->text().toStdString()});
    const std::string nome = w->objectName().toStdString();
    if (passos_.empty()) {
      ADD_FAILURE() << "janela inesperada: " << nome << " " << w->windowTitle().toStdString() << " "
                    << (mensagens.empty() ? "" : mensagens.back().texto);
      fechar(w);
      return;
    }
    Item item = std::move(passos_.front());
    passos_.pop_front();
    if (item.janela != nome) {
      ADD_FAILURE() << "esperava " << item.janela << ", abriu " << nome << " " << w->windowTitle().toStdString() << " "
                    << (mensagens.empty() ? "" : mensagens.back().texto);
      fechar(w);
      return;
    }
    item.passo(w);
    // A step that left its window open (a failed assertion) closes it.
    if (guarda && guarda->isVisible() && QApplication::activeModalWidget() == guarda) fechar(guarda);
  }

  std::unique_ptr<QObject> contexto_ = std::make_unique<QObject>();
  std::deque<Item> passos_;
  std::vector<QPointer<QWidget>> vistos_;
};

// The child of a window by object name, failing the test when absent.
template <typename T>
T* filho(QWidget* janela, const char* nome) {
  T* w = janela->findChild<T*>(QString::fromLatin1(nome));
  EXPECT_NE(w, nullptr) << nome << " em " << janela->objectName().toStdString();
  return w;
}

}  // namespace cobranca::test
