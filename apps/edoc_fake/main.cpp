// cobranca-edoc-fake: a loopback NF-e document server for the demo and for
// trying the "&XML" button by hand. Serves the "<key>.xml" files of a folder
// until it is stopped.
#include <CLI/CLI.hpp>

#include <csignal>
#include <iostream>
#include <thread>

#include "fake_edoc_server.hpp"

namespace {
// A signal handler may do very little, so it only sets this flag, of the type the standard allows
// there. The main loop looks at it every 200 ms.
volatile std::sig_atomic_t parar = 0;
void aoSinal(int) { parar = 1; }
}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"cobranca-edoc-fake: servidor eDoc de teste (XML de NF-e por chave de acesso)"};
  int porta = 18080;
  std::string pasta;
  std::string modo = "normal";
  int atrasoMs = 0;
  app.add_option("--porta", porta, "Porta em 127.0.0.1 (0 = uma livre)");
  app.add_option("--pasta", pasta, "Pasta com os arquivos CHAVE.xml")->required()->check(CLI::ExistingDirectory);
  app.add_option("--modo", modo, "normal | erro502 | pagina (página HTML com status 200)");
  app.add_option("--atraso-ms", atrasoMs, "Espera antes de cada resposta");
  // Returns from main by itself on a bad option or a help request, so the server is created only
  // with valid arguments.
  CLI11_PARSE(app, argc, argv);

  using cobranca::fake::FakeEDocServer;
  try {
    FakeEDocServer servidor(porta);
    const int n = servidor.carregarPasta(pasta);
    // An unknown mode throws, and the catch below turns it into a message and exit code 1.
    if (modo == "erro502") servidor.setModo(FakeEDocServer::Modo::paginaErro502);
    else if (modo == "pagina") servidor.setModo(FakeEDocServer::Modo::paginaErro200);
    else if (modo != "normal") throw std::runtime_error("modo desconhecido: " + modo);
    servidor.setAtraso(std::chrono::milliseconds(atrasoMs));
    std::signal(SIGINT, aoSinal);
    std::signal(SIGTERM, aoSinal);
    // Printed after the folder and the mode are set, with the real port when 0 was asked for.
    // std::endl flushes, so a script reading a pipe sees it at once.
    std::cout << "eDoc de teste em http://127.0.0.1:" << servidor.porta() << " com " << n << " XML" << std::endl;
    while (!parar) std::this_thread::sleep_for(std::chrono::milliseconds(200));
  } catch (const std::exception& e) {
    std::cerr << "cobranca-edoc-fake: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
