#include "writers/mensagem_boleto.hpp"

#include <cmath>
#include <cstdio>
#include <exception>

#include "session/text.hpp"
#include "writers/emit.hpp"
#include "writers/writer_context.hpp"

namespace cobranca::writers {

namespace mensagem_boleto {

std::string reais(double valor) {
  const long long c = std::llround(std::fabs(valor) * 100.0);
  std::string inteiro = std::to_string(c / 100);
  for (int i = static_cast<int>(inteiro.size()) - 3; i > 0; i -= 3) inteiro.insert(static_cast<std::size_t>(i), ".");
  char centavos[4];
  std::snprintf(centavos, sizeof centavos, "%02lld", c % 100);
  return (valor < 0 && c > 0 ? "-" : "") + inteiro + "," + centavos;
}

std::string textoAbatimento(double abatimento) {
  if (abatimento <= 0) return {};
  return " Conceder Abatimento de " + reais(abatimento) + " sobre o Valor do Título";
}

}  // namespace mensagem_boleto

namespace {

// The first row's first column as text; empty when there is no row.
std::string primeiro(const Dataset& ds) { return ds.empty() ? std::string() : ds.row(0).front().asString(); }

}  // namespace

std::string mensagemBoleto(Db& db, long long codigoBanco, double chaveTitulo, double abatimento) {
  std::string texto;
  try {
    texto = primeiro(db.query("SELECT OBSERVACAO_BOLETO FROM orvex_fin.banco WHERE CODIGO_BANCO = :CODIGO_BANCO",
                              {{"CODIGO_BANCO", codigoBanco}}));
  } catch (const std::exception&) {
    return {};
  }
  const Params titulo = {{"sequencial_titulo_receber", chaveTitulo}};
  // Each placeholder's lookup, in the order the template is expanded; a
  // lookup that fails keeps the text as it stands and the next goes on.
  const struct {
    const char* marca;
    const char* sql;
  } consultas[] = {
      {"<numero nota>",
       "SELECT ns.NOTA_SAIDA FROM orvex_fin.relacionamento_titulo_receber rel "
       "JOIN orvex_mat.nota_saida ns ON ns.SEQUENCIAL_NOTA_SAIDA = rel.SEQUENCIAL_NOTA_SAIDA "
       "WHERE rel.SEQUENCIAL_TITULO_RECEBER = :sequencial_titulo_receber ORDER BY rel.ID_RELACIONAMENTO_TITULO"},
      {"<numero pedido>",
       "SELECT p.NUMERO_PEDIDO FROM orvex_fin.relacionamento_titulo_receber rel "
       "JOIN orvex_ven.pedido p ON p.SEQUENCIAL_PEDIDO = rel.SEQUENCIAL_PEDIDO "
       "WHERE rel.SEQUENCIAL_TITULO_RECEBER = :sequencial_titulo_receber ORDER BY rel.ID_RELACIONAMENTO_TITULO"},
      {"<codigo cliente>",
       "SELECT CODIGO_CLIENTE FROM orvex_fin.titulo_receber "
       "WHERE SEQUENCIAL_TITULO_RECEBER = :sequencial_titulo_receber"},
      {"<codigo agente>",
       "SELECT CODIGO_REPRESENTANTE FROM orvex_fin.titulo_receber "
       "WHERE SEQUENCIAL_TITULO_RECEBER = :sequencial_titulo_receber"},
  };
  for (const auto& c : consultas) {
    // Only a template that names the value pays for its lookup.
    if (texto.find(c.marca) == std::string::npos) continue;
    try {
      // The replacement is never searched again, so a value that holds a
      // placeholder cannot make the expansion run forever.
      texto = SubstituiTodos(texto, c.marca, primeiro(db.query(c.sql, titulo)));
    } catch (const std::exception&) {
    }
  }
  return SubstituiTodos(texto, "<valor abatimento>", mensagem_boleto::textoAbatimento(abatimento));
}

std::string semQuebras(std::string texto) {
  for (char& c : texto)
    if (c == '\r' || c == '\n' || c == '\t') c = ' ';
  return texto;
}

std::string mensagemExpandida(const Emission& e, long long codigoBanco) {
  if (!e.ctx || !e.ctx->MensagemBoleto) return {};
  // VALOR_ABATIMENTO is rendered in cents: its last two digits are the cents.
  return e.ctx->MensagemBoleto(codigoBanco, e.row.number("CHAVE"), e.row.number("VALOR_ABATIMENTO") / 100.0);
}

std::string mensagemDoTitulo(const Emission& e, long long codigoBanco) {
  return semQuebras(mensagemExpandida(e, codigoBanco));
}

}  // namespace cobranca::writers
