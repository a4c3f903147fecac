// cobranca-fake-servicos: the fake boleto web service as a program, for the
// demo and for trying the command line by hand. It listens on the loopback
// address, prints its address on the first line of stdout, logs one line
// per request on stderr (never a header: they carry the token) and runs
// until it is stopped (SIGTERM, SIGINT).
#include <pthread.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "support/fake_plugboleto.hpp"

namespace {
volatile std::sig_atomic_t stop = 0;
void onSignal(int) { stop = 1; }
}  // namespace

int main(int argc, char** argv) {
  int port = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--porta") == 0 && i + 1 < argc) {
      port = std::atoi(argv[++i]);
    } else {
      std::cerr << "uso: cobranca-fake-servicos [--porta N]\n";
      return 2;
    }
  }
  std::signal(SIGTERM, onSignal);
  std::signal(SIGINT, onSignal);
  // Blocked before the server's thread starts (it inherits the mask), so
  // that only the wait below receives them, and none is lost before it.
  sigset_t stopSignals, previous;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, &previous);
  try {
    cobranca::test::FakePlugBoleto fake(port);
    fake.log = true;
    std::cout << fake.url() << std::endl;
    while (!stop) sigsuspend(&previous);
  } catch (const std::exception& e) {
    std::cerr << "cobranca-fake-servicos: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
