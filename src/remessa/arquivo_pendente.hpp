#pragma once
// The remittance file of a generation, between the writer and the batch's
// recording. The writer writes the file under a hidden pending name beside
// the target (".NAME.<batch>.pendente"); the batch is recorded and the
// transaction committed; only then does the file take its name. So a file
// under its real name always belongs to a recorded batch, and after a crash
// the batch says which of the two a pending file is:
//   - batch recorded with that name: the generation got through; the
//     pending file is complete and takes its name now;
//   - batch not recorded: the generation never got through; the pending
//     file (or the writer's unfinished temporary file) is removed.
// Both are done only under the batch's lock (trava_remessa.hpp), which a
// running generation holds from before its first file until its commit.
#include <string>
#include <vector>

#include "forms/ui.hpp"
#include "session/db.hpp"

namespace cobranca::remessa {

// ".NAME.<batch>.pendente" in the target's folder.
std::string caminhoPendente(const std::string& destino, double sequencialRemessa);

// The hidden files a generation of the batch leaves in `pasta`: pending
// files of any name and the writer's temporary files beside them.
std::vector<std::string> restosDaGeracao(const std::string& pasta, double sequencialRemessa);

// Gives the pending file its name (replacing a file of that name) and makes
// the rename durable. False when there was no pending file.
bool concluiArquivo(const std::string& pendente, const std::string& destino);

// Under the batch's lock, whose reading says `gerada` and `nomeArquivo`:
// completes the recorded file and removes every other rest of the batch's
// generations from the folders given. Returns what it did, in words for the
// user (empty when there was nothing).
struct ResultadoConferencia {
  std::string concluido;                // the file that took its name
  std::vector<std::string> removidos;   // the rests removed
};
ResultadoConferencia resolveRestos(const std::vector<std::string>& pastas, double sequencialRemessa, bool gerada,
                                   const std::string& nomeArquivo);

// The next look at a batch (its detail screen): when a generation of it was
// interrupted, complete or remove what it left, under the lock, and tell
// the user. Quiet when nothing was left; a generation still running in
// another session is left alone and reported.
void ConfereGeracaoInterrompida(Db& db, Ui& ui, double sequencialRemessa);

}  // namespace cobranca::remessa
