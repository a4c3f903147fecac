#pragma once
// The demo business on a scratch database, the desktop windows installed as
// the library's UI, and a folder of the test's own for the files.
#include <stdlib.h>

#include <filesystem>

#include "qt_ui.hpp"
#include "support/test_db.hpp"

namespace cobranca::test {

class DesktopTest : public DbTest {
 protected:
  void SetUp() override {
    withDemo_ = true;
    DbTest::SetUp();
    char t[] = "/tmp/cobranca-desktop.XXXXXX";
    dir = ::mkdtemp(t);
    // Banco do Brasil's account writes into the test's folder.
    db().exec("UPDATE orvex_fin.conta_corrente SET DIRETORIO_REMESSA_CONTA = :d WHERE SEQUENCIAL_CONTA_CORRENTE = 1",
              {{"d", dir.string()}});
    // The session's user may undo a generated batch.
    db().exec("INSERT INTO orvex_rh.funcionario (CODIGO_FUNCIONARIO, NOME, USERNAME, PERMITE_DESFAZER_REMESSA_BANC) "
              "VALUES (99, 'Teste', :u, 1)",
              {{"u", lib().usuarioBanco()}});
    desktop::instalarUiDesktop();
  }
  void TearDown() override {
    setUi(nullptr);
    std::filesystem::remove_all(dir);
    DbTest::TearDown();
  }
  std::filesystem::path dir;
};

}  // namespace cobranca::test
