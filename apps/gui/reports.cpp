/*
 * Turns the data of two remittance screens into Relatorio values and shows each in a
 * PreviewDialog. Database values become text here, so the drawing code receives finished strings,
 * column shares and alignment flags and knows nothing of datasets. The batch report queries
 * through the list's model, while the divergence report reads only what its screen already holds.
 * In both, the cells of a row must keep the order of r.colunas, because drawing pairs them by
 * position.
 */
#include "reports.hpp"

#include "dataset_model.hpp"

namespace cobranca::desktop {

namespace {
QString q(const std::string& s) { return QString::fromStdString(s); }
// Pads without cutting: 7 becomes "07" and 12 stays as it is.
QString doisDigitos(int n) { return QString::number(n).rightJustified(2, QLatin1Char('0')); }

// "#,0.00;-#,0.00"
QString valor(double v) { return valorBr(v); }
}  // namespace

Relatorio relatorioRemessa(remessa::ArquivoRemessa& lista, double sequencialRemessa) {
  Dataset linhas = lista.relatorioRemessa(sequencialRemessa);
  Relatorio r;
  r.documento = QStringLiteral("Remessa Bancária");
  r.titulo = QStringLiteral("Remessa de Títulos Bancários");
  // The batch's own facts: from its rows, or (a batch without
  // instructions) from the batch record.
  Dataset lote = lista.db().query(
      "SELECT R.NUMERO_REMESSA, R.DATA, B.NOME NOME_BANCO, E.RAZAO_SOCIAL NOME_EMPRESA, C.NUMERO_CONTA, "
      "C.NOME_CONTA_CORRENTE FROM orvex_fin.remessa R LEFT JOIN orvex_fin.banco B ON B.CODIGO_BANCO = R.CODIGO_BANCO "
      "LEFT JOIN orvex_fis.empresa E ON E.CODIGO_EMPRESA = R.CODIGO_EMPRESA "
      "LEFT JOIN orvex_fin.conta_corrente C ON C.SEQUENCIAL_CONTA_CORRENTE = R.SEQUENCIAL_CONTA_CORRENTE "
      "WHERE R.SEQUENCIAL_REMESSA = :s",
      {{"s", sequencialRemessa}});
  // When the batch record is not found the facts are empty values, so the header keeps its labels.
  auto campo = [&](const char* nome) { return lote.empty() ? Value() : lote[nome]; };
  // These facts come from lote whether or not the batch has rows. The outer joins keep the batch
  // record even when its bank, company or account has no match.
  r.cabecalho = {{QStringLiteral("Empresa:"), q(campo("NOME_EMPRESA").asString())},
                 {QStringLiteral("Banco:"), q(campo("NOME_BANCO").asString())},
                 {QStringLiteral("Conta Corrente:"),
                  q(campo("NUMERO_CONTA").asString() + " - " + campo("NOME_CONTA_CORRENTE").asString())},
                 {QStringLiteral("Remessa:"), q(Value(sequencialRemessa).display())},
                 {QStringLiteral("Número Remessa: "), q(campo("NUMERO_REMESSA").display())},
                 {QStringLiteral("Data:"), formatar(campo("DATA"), Formato::data)}};
  // The shares add up to 10.2, so Sacado gets 2.6 / 10.2, about a quarter of the line; true aligns
  // the amounts to the right.
  r.colunas = {{QStringLiteral("No. Título"), 1.1, false}, {QStringLiteral("Sacado"), 2.6, false},
               {QStringLiteral("Emissão"), 1.0, false},    {QStringLiteral("Vencimento"), 1.0, false},
               {QStringLiteral("Valor"), 1.1, true},       {QStringLiteral("Instrução"), 2.2, false},
               {QStringLiteral("Valor Abatimento"), 1.2, true}};
  double total = 0, abatimento = 0;
  for (std::size_t i = 0; i < linhas.size(); ++i) {
    const double v = linhas.at(i, "VALOR").asDouble();
    const double a = linhas.at(i, "VALOR_ABATIMENTO").asDouble();
    total += v;
    abatimento += a;
    r.linhas.push_back({q(linhas.at(i, "NUMERO_TITULO").asString()), q(linhas.at(i, "RAZAO_SOCIAL").asString()),
                        formatar(linhas.at(i, "DATA_EMISSAO"), Formato::data),
                        formatar(linhas.at(i, "DATA_VENCIMENTO"), Formato::data), valor(v),
                        q(linhas.at(i, "DESCRICAO").asString()), valor(a)});
  }
  // The empty cells hold their places, so the sums land in the fifth and seventh columns, under
  // the amounts they add up.
  r.totais.push_back({QStringLiteral("Total"), {}, {}, {}, valor(total), {}, valor(abatimento)});
  r.rodapeSistema = QStringLiteral("Orvex - Sistemas Corporativos");
  // The first row names the user; without rows there is none to read, and the library's user
  // stands in.
  r.usuario = q(linhas.empty() ? lista.lib().usuarioBanco() : linhas.at(0, "USUARIO_BANCO").asString());
  // One reading of the clock gives both date and time, so they cannot fall on different sides of
  // midnight.
  const DateTime agora = DateTime::now();
  r.emissao = q(agora.br()) + QLatin1Char(' ') + doisDigitos(agora.hour) + QLatin1Char(':') + doisDigitos(agora.minute);
  return r;
}

// Runs no query: the screen must have read its rows before, and they are left unchanged.
Relatorio relatorioDivergencia(const remessa::TF_Rel_DivergenciaHomologacaoRemessa& tela) {
  const Dataset& d = tela.Q_DivergenciaHomologacaoBoleto;
  Relatorio r;
  r.documento = QStringLiteral("Divergências Homologação Remessa/Retorno");
  r.titulo = QStringLiteral("Divergências Homologação Remessa/Retorno");
  // The header facts are taken from the first row alone; without rows the labels stand beside
  // blank values.
  auto primeiro = [&](const char* nome) { return d.empty() ? QString() : q(d.at(0, nome).asString()); };
  r.cabecalho = {{QStringLiteral("Empresa:"), primeiro("RAZAO_SOCIAL")},
                 {QStringLiteral("Banco:"), primeiro("BANCO_DESCRICAO")},
                 {QStringLiteral("Agência:"), primeiro("AGENCIA_DESCRICAO")},
                 {QStringLiteral("Conta Corrente:"), primeiro("CONTA_DESCRICAO")},
                 {QStringLiteral("Espécie Cobrança:"), primeiro("ESPECIE_COBRANCA_DESCRICAO")}};
  r.colunas = {{QStringLiteral("Campo Alterado"), 1.2, false},
               {QStringLiteral("Valor Antigo"), 2.0, false},
               {QStringLiteral("Valor Novo"), 2.0, false}};
  for (std::size_t i = 0; i < d.size(); ++i)
    r.linhas.push_back({q(d.at(i, "CAMPO_ALTERADO").asString()), q(d.at(i, "VALOR_ANTIGO").asString()),
                        q(d.at(i, "VALOR_NOVO").asString())});
  r.rodapeSistema = QStringLiteral("TELLWIND Software");
  r.usuario = q(tela.usuario);
  // "dd/mm/yyyy h:nn"
  const DateTime agora = DateTime::now();
  // The hour is not padded here, unlike in the batch report: five past nine reads 9:05, not 09:05.
  r.emissao = q(agora.br()) + QLatin1Char(' ') + QString::number(agora.hour) + QLatin1Char(':') + doisDigitos(agora.minute);
  // Makes the footer read 1/3 instead of "Pag.: 1".
  r.paginaDeTotal = true;
  return r;
}

void mostrarRelatorioRemessa(remessa::ArquivoRemessa& lista, double sequencialRemessa, QWidget* dono) {
  // The preview keeps its own report, built before it opens, and exec returns only when it closes,
  // so it can live on the stack.
  PreviewDialog v(relatorioRemessa(lista, sequencialRemessa), dono);
  v.exec();
}

void mostrarRelatorioDivergencia(const remessa::TF_Rel_DivergenciaHomologacaoRemessa& tela, QWidget* dono) {
  PreviewDialog v(relatorioDivergencia(tela), dono);
  v.exec();
}

}  // namespace cobranca::desktop
