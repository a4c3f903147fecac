// An ERP host that loads libcobranca-desktop.so with dlopen, installs the
// desktop windows and calls Ex_F_ArquivoRemessa: the batch list opens as a
// window and the call returns when the clerk leaves it.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include "desktop_fixture.hpp"
#include "roteiro.hpp"

namespace cobranca {
namespace {

using test::filho;
using test::Roteiro;

class BibliotecaDesktop : public test::DbTest {
 protected:
  void SetUp() override {
    withDemo_ = true;
    DbTest::SetUp();
  }
};

TEST_P(BibliotecaDesktop, ExFArquivoRemessaOpensTheBatchListWindow) {
  // Never closed: the toolkit it started lives as long as the process.
  void* lib = dlopen(COBRANCA_DESKTOP_LIB_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  auto dbSync = reinterpret_cast<int (*)(const char*)>(dlsym(lib, "DBSyncXE"));
  auto usarDesktop = reinterpret_cast<int (*)()>(dlsym(lib, "cobranca_use_desktop_ui"));
  auto abrir = reinterpret_cast<int (*)(int)>(dlsym(lib, "Ex_F_ArquivoRemessa"));
  auto sair = reinterpret_cast<void (*)()>(dlsym(lib, "LibExit"));
  auto erro = reinterpret_cast<const char* (*)()>(dlsym(lib, "cobranca_last_error"));
  ASSERT_TRUE(dbSync && usarDesktop && abrir && sair && erro);
  // Only the C exports leave the library.
  EXPECT_EQ(dlsym(lib, "_ZN8cobranca2uiEv"), nullptr);

  const std::string login = "SERVER NAME=" + scratch_->server() + "\r\nUSER NAME=\r\nPASSWORD=\r\nDEFAULT COMPANY=1\r\n";
  ASSERT_EQ(dbSync(login.c_str()), 0) << erro();
  ASSERT_EQ(usarDesktop(), 0) << erro();
  {
    Roteiro r;
    r.quando("TF_ArquivoRemessa", [](QWidget* w) {
      EXPECT_EQ(w->windowTitle(), "Arquivo de Remessa");
      EXPECT_FALSE(filho<QPushButton>(w, "B_Novo")->isEnabled());
      auto* conta = filho<QLineEdit>(w, "EDT_ContaCorrente");
      QTest::keyClicks(conta, "1121");
      QTest::keyClick(conta, Qt::Key_Return);
      EXPECT_TRUE(filho<QPushButton>(w, "B_Novo")->isEnabled());
      EXPECT_TRUE(filho<QLabel>(w, "LBL_DescBanco")->text().startsWith("1      "));
      filho<QPushButton>(w, "B_Sair")->click();
    });
    EXPECT_EQ(abrir(1), 0) << erro();
  }
  sair();
}

COBRANCA_DB_TEST_SUITE(BibliotecaDesktop);

}  // namespace
}  // namespace cobranca
