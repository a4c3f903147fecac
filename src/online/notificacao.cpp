/*
 * Records notifications and their attachments in the database. For each list entry, notificar
 * calls notificarUma, which draws an id from a sequence, fills the attachment-list tag,
 * substitutes the tags in subject and body, and inserts everything in one transaction. A step that
 * fails in there is rethrown as FalhaPasso with its own prefix, shown through the shared UI, and
 * turned into a false result for that entry, while the following entries are still processed.
 */
#include "online/notificacao.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "forms/ui.hpp"

namespace cobranca::online {

namespace {

// Folds ASCII only, whatever the locale; the bytes of accented UTF-8 letters pass unchanged, so
// "É" does not match "é".
char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  return true;
}

// Every occurrence of `piece`, letter case ignored, replaced from the left;
// a replacement is never scanned again.
std::string replaceIgnoringCase(std::string_view text, std::string_view piece, std::string_view by) {
  // An empty piece would match at every position without advancing, and the loop below would never
  // end.
  if (piece.empty()) return std::string(text);
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    if (i + piece.size() <= text.size() && equalsIgnoringCase(text.substr(i, piece.size()), piece)) {
      out += by;
      i += piece.size();
    } else {
      out += text[i++];
    }
  }
  return out;
}

std::string trimmed(std::string s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  // Text made only of blanks ends here; substr would throw if given npos as its start.
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// The whole file, byte for byte.
std::string lerArquivo(const std::string& caminho) {
  std::ifstream in(caminho, std::ios::binary);
  if (!in) throw std::runtime_error("Não foi possível abrir o arquivo \"" + caminho + "\": " + std::strerror(errno));
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw std::runtime_error("Não foi possível ler o arquivo \"" + caminho + "\".");
  return bytes;
}

std::string hex(std::string_view bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 2);
  // Unsigned, so that bytes from 0x80 upwards do not become negative indexes into the digits.
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

constexpr const char* qryInserirNotificacoes =
    "INSERT INTO orvex.notificacao (id_notificacao, id_processo_notificacao, data_criacao, usuario_criacao, tipo, "
    "remetente, destinatario, assunto, mensagem, enviado, tabela, chave, codigo_empresa) "
    "VALUES (:id, :id_processo, :data_criacao, :usuario, :tipo, :remetente, :destinatario, :assunto, :mensagem, 0, "
    ":tabela, :chave, :codigo_empresa)";

// The attachment's key is taken inside the insert; its content travels as
// hexadecimal text and is stored as the original bytes.
std::string qryInserirAnexoNotificacao(Engine engine) {
  return std::string("INSERT INTO orvex.notificacao_anexo (ID_NOTIFICACAO_ANEXO, ID_NOTIFICACAO, ANEXO, NOME_ARQUIVO) "
                     "VALUES (nextval('orvex.sq_notificacao_anexo'), :ID_NOTIFICACAO, ") +
         (engine == Engine::sqlite ? "hextoraw(:ANEXO)" : "decode(:ANEXO, 'hex')") + ", :NOME_ARQUIVO)";
}

// A failed step of one notification: its message is shown by the caller.
struct FalhaPasso : std::runtime_error {
  FalhaPasso(const char* prefixo, const std::string& erro) : std::runtime_error(prefixo + erro) {}
};

}  // namespace

std::string SubstituiVariavelMensagem(const std::vector<TTag>& tags, std::string_view modelo) {
  std::string texto(modelo);
  // The tags are applied one after another to the growing text. A value that itself contains the
  // name of a later tag is therefore expanded in turn, which makes the order of the list matter.
  for (const auto& tag : tags) texto = replaceIgnoringCase(texto, tag.variavel.asString(), tag.valor.display());
  return texto;
}

// An attachment whose entity id is null, 0, empty text or "0" goes with every entity. Other ids
// are compared by their display text, so a numeric id can match one held as text.
bool anexoDaEntidade(const TAnexo& anexo, const TEntidade& entidade) {
  if (anexo.idEntidade.isNull()) return true;
  if (anexo.idEntidade.isNumber() && anexo.idEntidade.asDouble() == 0) return true;
  if (anexo.idEntidade.isText() && (anexo.idEntidade.asString().empty() || anexo.idEntidade.asString() == "0"))
    return true;
  return anexo.idEntidade.display() == entidade.idEntidade.display();
}

bool TF_Notify7::notificar(ListaNotificacoes& pListaNotificacoes) {
  // An empty list gives false, since nothing was recorded.
  bool todas = !pListaNotificacoes.empty();
  for (auto& [chave, notificacao] : pListaNotificacoes) {
    (void)chave;
    // A failure does not stop the loop or undo earlier entries, each of which has its own
    // transaction. An exception from drawing the id does leave the loop, because notificarUma does
    // not catch it.
    if (!notificarUma(notificacao)) todas = false;
  }
  return todas;
}

bool TF_Notify7::notificarUma(TNotificacoes& n) {
  // Cleared first and set again only after the commit, so a caller that finds an id here knows the
  // notification was stored, even if an exception ended the call.
  n.idNotificacao.reset();
  // A missing sequence is the caller's to see ("Sequence ... não existe!").
  const double id = lib_.proximoSequencial("ORVEX.SQ_NOTIFICACAO");

  // The names of the attachments that go with this entity, for "<LISTA_ANEXO>".
  std::string nomes;
  for (const auto& anexo : n.ListaAnexos) {
    // The insert loop further down uses the same test, which keeps the names announced in the text
    // equal to the attachments stored.
    if (!anexoDaEntidade(anexo, n.Entidade)) continue;
    if (!nomes.empty()) nomes += "; ";
    nomes += anexo.nomeArquivo.asString();
  }
  for (auto& tag : n.Entidade.ListaTags) {
    if (equalsIgnoringCase(tag.variavel.asString(), kListaAnexo)) {
      // Replaces whatever value the caller gave the first matching tag, for example with "a.pdf;
      // b.pdf", or with nothing when no attachment applies. It has to happen before the
      // substitution that reads the tags.
      tag.valor = nomes;
      break;
    }
  }
  const std::string mensagem = SubstituiVariavelMensagem(n.Entidade.ListaTags, n.mensagem.asString());
  const std::string assunto = SubstituiVariavelMensagem(n.Entidade.ListaTags, n.assunto.asString());

  Db& db = lib_.db();
  try {
    // The notification and all its attachments, or nothing: the ERP would
    // otherwise send an e-mail without the files it announces.
    Transaction tx(db);
    try {
      db.exec(qryInserirNotificacoes, {{"id", id},
                                    {"id_processo", n.idProcesso},
                                    {"data_criacao", lib_.dataHoraServidor().dateOnly()},
                                    {"usuario", trimmed(lib_.usuarioBanco())},
                                    {"tipo", "E"},
                                    {"remetente", n.remetente},
                                    {"destinatario", n.destinatario},
                                    {"assunto", assunto},
                                    {"mensagem", mensagem},
                                    {"tabela", n.tabela},
                                    {"chave", n.chave.display()},
                                    {"codigo_empresa", n.codigoEmpresa}});
    } catch (const std::exception& e) {
      throw FalhaPasso(kErroGerarNotificacao, e.what());
    }
    const std::string inserirAnexo = qryInserirAnexoNotificacao(db.engine());
    for (const auto& anexo : n.ListaAnexos) {
      if (!anexoDaEntidade(anexo, n.Entidade)) continue;
      std::string conteudo;
      try {
        conteudo = lerArquivo(anexo.caminhoArquivo.asString());
      } catch (const std::exception& e) {
        throw FalhaPasso(kErroGerarNotificacao, e.what());
      }
      try {
        // The content is held in memory whole and again as two digits per byte: a 5 MB file adds
        // 10 MB of text to this statement.
        db.exec(inserirAnexo,
                {{"ID_NOTIFICACAO", id}, {"ANEXO", hex(conteudo)}, {"NOME_ARQUIVO", anexo.nomeArquivo}});
      } catch (const std::exception& e) {
        throw FalhaPasso(kErroGerarAnexoNotificacao, e.what());
      }
    }
    try {
      // The database may report a failure only at commit, so this step has its own handler and
      // counts as a notification not generated.
      tx.commit();
    } catch (const std::exception& e) {
      throw FalhaPasso(kErroGerarNotificacao, e.what());
    }
  } catch (const FalhaPasso& falha) {
    // By now the exception has left the block above and ended the transaction, so none stays open
    // while a dialog waits for the person.
    ui().message(MessageKind::erro, falha.what());
    return false;
  }
  n.idNotificacao = id;
  return true;
}

}  // namespace cobranca::online
