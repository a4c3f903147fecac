/*
 * Completes or removes the hidden files an interrupted remittance generation leaves behind.
 * ConfereGeracaoInterrompida collects the candidate folders, scans them with restosDaGeracao and,
 * if something is there, takes the batch's lock and hands over to resolveRestos. That scans again
 * under the lock, renames the pending file matching the recorded name through concluiArquivo and
 * unlinks the rest. caminhoPendente and restosDaGeracao share one name pattern, so a change to the
 * one must be made in the other.
 */
#include "remessa/arquivo_pendente.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "remessa/trava_remessa.hpp"

namespace cobranca::remessa {
namespace {

namespace fs = std::filesystem;

// The key travels as a double; the cast keeps std::to_string from writing 42.000000 instead of 42.
std::string chave(double sequencialRemessa) { return std::to_string(static_cast<long long>(sequencialRemessa)); }

// "a.rem" is in ".", "/x/a.rem" in "/x" and "/a.rem" in "/", where cutting at the slash would
// leave an empty folder.
std::string pastaDe(const std::string& caminho) {
  const auto barra = caminho.find_last_of('/');
  return barra == std::string::npos ? std::string(".") : barra == 0 ? std::string("/") : caminho.substr(0, barra);
}

std::string nomeDe(const std::string& caminho) {
  const auto barra = caminho.find_last_of('/');
  return barra == std::string::npos ? caminho : caminho.substr(barra + 1);
}

bool terminaEm(const std::string& s, const std::string& fim) {
  return s.size() >= fim.size() && s.compare(s.size() - fim.size(), fim.size(), fim) == 0;
}

// Compares what the paths lead to, so a link or another spelling of one folder counts as the same;
// a path that cannot be examined gives false, not an exception.
bool mesmaPasta(const std::string& a, const std::string& b) {
  std::error_code ec;
  return fs::equivalent(a, b, ec);
}

// A rename is durable once the folder that holds the names is on disk.
void sincronizaPasta(const std::string& pasta) {
  const int fd = ::open(pasta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A folder that cannot be opened is passed over: the rename has already happened and stands.
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::string lista(const std::vector<std::string>& nomes) {
  std::string out;
  for (const auto& n : nomes) out += (out.empty() ? "" : ", ") + n;
  return out;
}

}  // namespace

std::string caminhoPendente(const std::string& destino, double sequencialRemessa) {
  return pastaDe(destino) + "/." + nomeDe(destino) + "." + chave(sequencialRemessa) + ".pendente";
}

std::vector<std::string> restosDaGeracao(const std::string& pasta, double sequencialRemessa) {
  std::vector<std::string> restos;
  std::error_code ec;
  if (pasta.empty() || !fs::is_directory(pasta, ec)) return restos;
  // The leading dot keeps batches apart: ".2.pendente" does not match a name ending in
  // ".12.pendente".
  const std::string marca = "." + chave(sequencialRemessa) + ".pendente";
  // The writer's temporary file: the pending name, ".tmp." and six characters.
  const std::size_t sufixoTemporario = std::string(".tmp.XXXXXX").size();
  for (fs::directory_iterator it(pasta, fs::directory_options::skip_permission_denied, ec), fim; !ec && it != fim;
       it.increment(ec)) {
    const std::string nome = it->path().filename().string();
    if (nome.empty() || nome[0] != '.') continue;
    const bool pendente = terminaEm(nome, marca);
    // For batch 42, ".a.rem.42.pendente.tmp.Ab12Cd" ends in 11 characters of temporary suffix with
    // the 12 of ".42.pendente" just before. The length test comes first so that the subtractions
    // cannot wrap below zero.
    const bool temporario = nome.size() > marca.size() + sufixoTemporario &&
                            nome.compare(nome.size() - sufixoTemporario - marca.size(), marca.size(), marca) == 0 &&
                            nome.compare(nome.size() - sufixoTemporario, 5, ".tmp.") == 0;
    if (!pendente && !temporario) continue;
    std::error_code tipo;
    if (!it->is_regular_file(tipo) && !it->is_symlink(tipo)) continue;
    restos.push_back(it->path().string());
  }
  return restos;
}

bool concluiArquivo(const std::string& pendente, const std::string& destino) {
  if (std::rename(pendente.c_str(), destino.c_str()) != 0) {
    if (errno == ENOENT) return false;
    throw std::runtime_error("Não foi possível dar ao arquivo de remessa o nome " + destino + ": " +
                             std::strerror(errno));
  }
  sincronizaPasta(pastaDe(destino));
  return true;
}

ResultadoConferencia resolveRestos(const std::vector<std::string>& pastas, double sequencialRemessa, bool gerada,
                                   const std::string& nomeArquivo) {
  ResultadoConferencia r;
  // The one pending file that may still become a file: the recorded one.
  const std::string valido = gerada && !nomeArquivo.empty() ? caminhoPendente(nomeArquivo, sequencialRemessa) : "";
  std::vector<std::string> vistas;
  for (const auto& pasta : pastas) {
    if (pasta.empty()) continue;
    bool repetida = false;
    for (const auto& v : vistas) repetida = repetida || v == pasta || mesmaPasta(v, pasta);
    if (repetida) continue;
    vistas.push_back(pasta);
    for (const auto& resto : restosDaGeracao(pasta, sequencialRemessa)) {
      // The folder is compared through the file system and the name as text, since the folder may
      // be spelled differently in pastas than in nomeArquivo. Without gerada or a recorded name,
      // valido is empty and whatever the scan found is removed.
      if (!valido.empty() && nomeDe(resto) == nomeDe(valido) && mesmaPasta(pasta, pastaDe(valido))) {
        if (concluiArquivo(resto, nomeArquivo)) r.concluido = nomeArquivo;
        continue;
      }
      // A file already gone (ENOENT) is no error and is not listed as removed.
      if (::unlink(resto.c_str()) == 0) r.removidos.push_back(resto);
      else if (errno != ENOENT)
        throw std::runtime_error("Não foi possível remover " + resto + ": " + std::strerror(errno));
    }
  }
  return r;
}

void ConfereGeracaoInterrompida(Db& db, Ui& ui, double sequencialRemessa) {
  if (sequencialRemessa <= 0) return;
  const Dataset r = db.query(
      "SELECT R.NOME_ARQUIVO, C.DIRETORIO_REMESSA_CONTA, P.DIRETORIO_REMESSA FROM orvex_fin.remessa R "
      "LEFT JOIN orvex_fin.conta_corrente C ON C.SEQUENCIAL_CONTA_CORRENTE = R.SEQUENCIAL_CONTA_CORRENTE "
      "LEFT JOIN orvex_fin.parametros P ON P.CODIGO_EMPRESA = R.CODIGO_EMPRESA "
      "WHERE R.SEQUENCIAL_REMESSA = :s",
      {{"s", sequencialRemessa}});
  if (r.empty()) return;
  // Where a generation of the batch may have written: the recorded file's
  // folder, the account's folder and the company's.
  std::vector<std::string> pastas;
  if (!r["NOME_ARQUIVO"].asString().empty()) pastas.push_back(pastaDe(r["NOME_ARQUIVO"].asString()));
  pastas.push_back(r["DIRETORIO_REMESSA_CONTA"].asString());
  pastas.push_back(r["DIRETORIO_REMESSA"].asString());
  bool restos = false;
  // A first look without the lock, so a batch with nothing left ends here without taking it.
  // resolveRestos scans again, since the files may change before the lock is held.
  for (const auto& p : pastas) restos = restos || !restosDaGeracao(p, sequencialRemessa).empty();
  if (!restos) return;
  try {
    // Without waiting: a held lock is a generation running right now, and
    // what it has written so far is its own.
    TravaRemessa trava(db, sequencialRemessa, false);
    if (!trava.existe) return;
    // The name read under the lock may be newer than the one queried above; a repeated folder is
    // dropped by resolveRestos.
    if (!trava.nomeArquivo.empty()) pastas.push_back(pastaDe(trava.nomeArquivo));
    const ResultadoConferencia feito = resolveRestos(pastas, sequencialRemessa, trava.gerada, trava.nomeArquivo);
    // Committed before the messages, so the lock is not held while the user reads them.
    trava.commit();
    if (!feito.concluido.empty())
      ui.message(MessageKind::informacao, "A geração anterior desta remessa foi interrompida depois de gravada a "
                                          "remessa: o arquivo " + feito.concluido + " foi concluído agora.");
    if (!feito.removidos.empty()) {
      ui.message(MessageKind::alerta,
                 trava.gerada ? "Foram removidos arquivos incompletos de uma geração interrompida desta remessa: " +
                                    lista(feito.removidos) + "."
                              : "Uma geração anterior desta remessa foi interrompida antes de gravar a remessa: "
                                "nenhum arquivo foi gerado, e o arquivo incompleto que ela deixou foi removido (" +
                                    lista(feito.removidos) + "). Gere a remessa novamente.");
    }
  } catch (const RemessaOcupada&) {
    ui.message(MessageKind::informacao, "Esta remessa está sendo gerada em outra sessão neste momento.");
  } catch (const std::runtime_error& e) {
    // Database errors go on to the caller. Other runtime errors, such as a failed rename or
    // unlink, end as a message and the caller can carry on.
    if (dynamic_cast<const DbError*>(&e)) throw;
    ui.message(MessageKind::alerta,
               std::string("Não foi possível conferir os arquivos de uma geração interrompida desta remessa: ") +
                   e.what());
  }
}

}  // namespace cobranca::remessa
