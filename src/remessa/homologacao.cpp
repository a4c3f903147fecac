/*
 * Checks whether the boleto settings behind a batch still match those stored as a key for each
 * pair of account and kind of charge. VerificaHomologacao walks the batch's rows and, for a pair
 * with a homologation record, joins the current settings into one text. A record still in
 * homologation gets that text stored in encrypted form, while a homologated one has its stored key
 * decrypted and compared value by value. Differences go to a divergence table rather than to the
 * caller, so ExisteDivergencia and divergenciasHomologacao only make sense after that run. The
 * record being worked on is kept in atual_, which the storing and comparing steps read.
 */
#include "remessa/homologacao.hpp"

#include "session/global_library.hpp"
#include "session/scrambler.hpp"
#include "session/text.hpp"

namespace cobranca::remessa {

// The order of this list is the format of the key: values are stored without names, and
// ComparaChaves finds the label of a difference by position. Adding or removing a column makes
// version 1 keys already stored differ in count, and swapping two columns makes each be compared
// with the other's value. The flag picks the source, true for the bank's row and false for the
// batch's row, and the last text is the label written with a divergence.
const std::vector<CampoChave>& camposChaveHomologacao() {
  static const std::vector<CampoChave> campos = {
      {"CODIGO_CEDENTE", false, "Código Cedente"},
      {"DIGITO_CEDENTE", false, "Dígito Cedente"},
      {"TIPO_INSCRICAO_EMPRESA", false, "Tipo Inscrição Empresa"},
      {"TIPO_INSCRICAO_AGENCIA", false, "Tipo Inscrição Agência"},
      {"INSCRICAO_EMPRESA", false, "TI.E. Empresa"},
      {"INSCRICAO_EMPRESA_SACADOR", false, "I.E. Sacador"},
      {"INSCRICAO_AGENCIA", false, "Inscrição Agência"},
      {"NOME_EMPRESA", false, "Razão Social Empresa"},
      {"NOME_EMPRESA_MAE", false, "Nome Empresa Mãe"},
      {"NOME_BANCO", false, "Nome Banco"},
      {"TIPO_INSCRICAO_SACADOR", false, "Tipo Inscrição Sacador"},
      {"TIPO_INSCRICAO_SACADOR2", false, "Tipo Inscrição Sacador2"},
      {"LOGRADOURO_SACADOR", false, "Logradouro Sacador"},
      {"BAIRRO_SACADOR", false, "Bairro Sacador"},
      {"CEP_SACADOR", false, "Cep Sacador"},
      {"CIDADE_SACADOR", false, "Cidade Sacador"},
      {"ESTADO_SACADOR", false, "UF Sacador"},
      {"PREFIXO_AGENCIA", false, "Prefixo Agencia"},
      {"DIGITO_AGENCIA", false, "Dígito Agência"},
      {"CONTA_CORRENTE", false, "Conta Corrente"},
      {"DIGITO_CONTA_CORRENTE", false, "Dígito Conta Corrente"},
      {"IDENTIFICACAO_EMPRESA_COBRANCA", false, "Identificação Empresa"},
      {"CODIGO_EMPRESA_BANCO", false, "Código Empresa Banco"},
      {"ACEITE_COBRANCA", false, "Aceite"},
      {"IMPRIME_SACADOR_AVALISTA", false, "Imprime Sacador/Avalista"},
      {"SACADOR_AVALISTA", false, "Sacador/Avalista"},
      {"TIPO_PESSOA_AVALISTA", false, "Tipo Pessoa Sacador/Avalista"},
      {"TIPO_INSCRICAO_SAC_AVALISTA", false, "Tipo Inscrição Sacador/Avalista"},
      {"CPF_CNPJ_AVALISTA", false, "CPF/CNPJ Sacador/Avalista"},
      {"CODIGO_CARTEIRA", false, "Carteira"},
      {"CARTEIRA_IMPRESSAO", false, "Carteira Impressão"},
      {"CARTEIRA_REMESSA", false, "Carteira Remessa"},
      {"TIPO_CARTEIRA", false, "Tipo Carteira"},
      {"INSTRUCAO_1", false, "Instrução 1"},
      {"INSTRUCAO_2", false, "Instrução 2"},
      {"VARIACAO_CARTEIRA", false, "Variação"},
      {"ESPECIE_BOLETO", false, "Espécie Boleto"},
      {"TIPO_COBRANCA", false, "Tipo Cobrança"},
      {"IMPRIME_BOLETO", false, "Imprime Boleto"},
      {"DIAS_PROTESTO", false, "Dias Protesto"},
      {"IMPRESSAO_VENCIMENTO_FAT", false, "Impressão Vencimento"},
      {"CALCULO_MORA", false, "Cálculo Mora"},
      {"CALCULO_MULTA", false, "Cálculo Multa"},
      {"USO_BANCO_COBRANCA", false, "Uso Banco"},
      {"CODIGO_AGENCIA_PBX", false, "Código Agência PBX"},
      {"DIGITO_AGENCIAA_PBX", false, "Dígito Agência PBX"},
      {"CONTA_CORRENTEA_PBX", false, "Número Conta PBX"},
      {"DIGITO_CONTA_CORRENTEA_PBX", false, "Dígito Conta PBX"},
      {"PREFIXO_BOLETO", false, "Prefixo Boleto"},
      {"DESC_BANCO", false, "Nome Banco Desc"},
      {"COBRANCA_REGISTRADA", false, "Cobrança Registrada"},
      {"TIPO_CNPJ_REMESSA", false, "Tipo CNPJ Remessa"},
      {"DIAS_DEVOLUCAO", false, "Dias Devolução"},
      {"CODIGO_BANCO_REMESSA", false, "Banco Remessa"},
      {"NOME_BANCO_REMESSA", false, "Nome Banco Remessa"},
      {"DENSIDADE_GRAVACAO", false, "Densidade Gravação"},
      {"VERSAO_LEIAUTE_ARQUIVO", false, "Versão Leiaute Arquivo"},
      {"VERSAO_LEIAUTE_LOTE", false, "Versão Leiaute Lote"},
      {"NOME_BENEFICIARIO", false, "Nome Beneficiário"},
      {"LAYOUT_REMESSA", false, "Leiaute Remessa"},
      {"DIAS_RECEB_APOS_VENCIMENTO", false, "Dias Para Recebimento Após Vencimento"},
      {"LAYOUT_ARQUIVO_REMESSA", true, "Leiaute Remessa Arquivo"},
      {"REMESSA_COBRANCA_ELETRONICA", true, "Comando Remessa"},
      {"PREFIXO_REMESSA", true, "Prefixo Remessa"},
      {"IGNORAR_PREFIXO_REMESSA", true, "Ignorar Padrões do Sistema Prefixo Remessa"},
      {"EXTENSAO_REMESSA", true, "Extensão Remessa"},
      {"IGNORAR_EXTENSAO_REMESSA", true, "Ignorar Padrões do Sistema Extensão Remessa"},
      {"NUMERACAO_REMESSA_ANUAL", false, "Reinicia Numeração Remessa Anualmente"},
      {"SEQ_CONTA_CREDITO", true, "Conta Crédito"},
      {"COBRANCA_CAUCIONADA", true, "Cobrança Caucionada"},
      {"RETORNO_DATA_BAIXA_TITULO", true, "Baixar o Título Com"},
      {"DIAS_CREDITO_CAUCIONADA", true, "Dias Crédito Caucionada"},
      {"RETORNO_COBRANCA_ELETRONICA", true, "Comando Retorno"},
      {"VALIDA_PREFIXO_EXT_RETORNO", true, "Validar Prefixo e Extensão do Arquivo"},
      {"PREFIXO_RETORNO", true, "Prefixo Retorno"},
      {"EXTENSAO_RETORNO", true, "Extensão Retorno"},
  };
  return campos;
}

// Reads the current row of both sets, so the caller must have placed rows on the title to check.
// An empty value still keeps its place between bars: values 12, empty and A give "12||A". Without
// that, the later values would move to other positions and be compared under the wrong labels.
std::string ValidacaoHomologacaoRemessa::MontaChaveHomologacao(const Dataset& rows, const Dataset& banco) const {
  std::string chave;
  bool first = true;
  for (const auto& c : camposChaveHomologacao()) {
    if (!first) chave += '|';
    first = false;
    const Dataset& fonte = c.doBanco ? banco : rows;
    // A missing column is an error in the data, reported as such.
    chave += fonte[c.coluna].asString();
  }
  return chave;
}

// Returns a default record when the pair has none, which the caller recognises by an
// Id_homologacao_boleto of 0. The title and batch numbers are not read here; VerificaHomologacao
// fills them in from the row.
THomologacaoBoleto ValidacaoHomologacaoRemessa::CarregaHomologacao(double conta, double especie) {
  THomologacaoBoleto h;
  const Dataset d = db_.query(
      "SELECT id_homologacao_boleto, homologado, chave_remessa_retorno, data_chave_remessa_ret, "
      "usuario_chave_remessa_ret, versao_chave_remessa_ret, id_especie_cobranca, sequencial_conta_corrente "
      "FROM orvex_fin.homologacao_boleto WHERE id_especie_cobranca = :id_especie_cobranca "
      "AND sequencial_conta_corrente = :sequencial_conta_corrente",
      {{"id_especie_cobranca", especie}, {"sequencial_conta_corrente", conta}});
  if (d.empty()) return h;
  h.Id_homologacao_boleto = d.at(0, "id_homologacao_boleto").asDouble();
  h.Homologado = d.at(0, "homologado").asString();
  h.Chave_remessa = d.at(0, "chave_remessa_retorno").asString();
  h.Data_chave_remessa = d.at(0, "data_chave_remessa_ret").asString();
  h.Usuario_chave_remessa = d.at(0, "usuario_chave_remessa_ret").asString();
  h.Versao_chave_remessa = d.at(0, "versao_chave_remessa_ret").asString();
  h.Id_especie_cobranca = d.at(0, "id_especie_cobranca").asDouble();
  h.Sequencial_conta_corrente = d.at(0, "sequencial_conta_corrente").asDouble();
  return h;
}

// The delete has no condition, so rows of all accounts and kinds go, not just those of the batch
// at hand.
void ValidacaoHomologacaoRemessa::LimpaDivergencias() { db_.exec("DELETE FROM orvex_fin.divergencia_homologacao_boleto"); }

// Counts the whole table without a filter, which is why VerificaHomologacao empties it before the
// first comparison.
bool ValidacaoHomologacaoRemessa::ExisteDivergencia() {
  return db_.scalar("select count(1)qtde from orvex_fin.divergencia_homologacao_boleto").asInt() > 0;
}

// Account, kind and title come from atual_, so these must be set before any comparison starts. The
// title is the first one of the pair's run of rows and stands for the whole run.
void ValidacaoHomologacaoRemessa::GravaDivergencia(const std::string& campo, const std::string& antigo,
                                                   const std::string& novo) {
  db_.exec(
      "INSERT INTO orvex_fin.divergencia_homologacao_boleto (sequencial_conta_corrente, id_especie_cobranca, "
      "sequencial_titulo_receber, campo_alterado, valor_antigo, valor_novo) "
      "VALUES (:conta, :especie, :titulo, :campo, :antigo, :novo)",
      {{"conta", atual_.Sequencial_conta_corrente},
       {"especie", atual_.Id_especie_cobranca},
       {"titulo", atual_.Sequencial_titulo_receber},
       {"campo", campo},
       {"antigo", antigo},
       {"novo", novo}});
}

// Both lists must come from keys built in the same column order. The comparison is by exact text,
// so "01" and "1" count as a change.
void ValidacaoHomologacaoRemessa::ComparaChaves(const std::vector<std::string>& armazenados,
                                                const std::vector<std::string>& atuais) {
  // With different counts the positions no longer line up, so a single entry about the quantity
  // replaces the comparison by field. The numbers written are one less than the sizes: 3 stored
  // values against 4 current ones are recorded as 2 and 3.
  if (armazenados.size() != atuais.size()) {
    GravaDivergencia(kRotuloQuantidade, std::to_string(static_cast<long>(armazenados.size()) - 1),
                     std::to_string(static_cast<long>(atuais.size()) - 1));
    ui_.message(MessageKind::alerta, captionOf(MessageKind::erro),
                "Houve Alteração na quantidade de registro que compõem a chave de homologação!", Buttons::ok);
    return;
  }
  const auto& campos = camposChaveHomologacao();
  // The sizes are equal here, so the bound on atuais also keeps the index inside armazenados.
  for (std::size_t i = 0; i < campos.size() && i < atuais.size(); ++i)
    if (armazenados[i] != atuais[i]) GravaDivergencia(campos[i].rotulo, armazenados[i], atuais[i]);
}

// The stored key is decrypted and split, because the comparison has to name the field that changed
// and not just tell that the keys differ. Nothing is returned or thrown for a difference; it is
// only recorded. Keys of a version other than 1 are not compared.
void ValidacaoHomologacaoRemessa::ConfereChave(const std::string& chaveAtual) {
  const std::string armazenada =
      atual_.Chave_remessa.empty() ? std::string() : CriptografaTexto("D", atual_.Chave_remessa, "");
  const auto antigos = SeparaValores(armazenada, "|");
  const auto novos = SeparaValores(chaveAtual, "|");
  if (atual_.Versao_chave_remessa == "1") ComparaChaves(antigos, novos);
}

// Overwrites the key on the homologation record and adds a history row, so the record holds just
// the latest key while the history gains a row at each storing.
void ValidacaoHomologacaoRemessa::AtualizaChave(const std::string& chaveCriptografada) {
  auto& g = globalLibrary();
  // Read once and used in both statements, so the record and its history row carry the same
  // moment.
  const DateTime agora = g.dataHoraServidor();
  const std::string usuario = g.usuarioBanco();
  long long versao = 1;
  try {
    std::size_t used = 0;
    versao = std::stoll(atual_.Versao_chave_remessa, &used);
    // stoll stops at the first character that is not a digit, so "2x" would pass as 2. Comparing
    // the count of characters used with the length sends such text to version 1, as the catch does
    // for text without a number.
    if (used != atual_.Versao_chave_remessa.size()) versao = 1;
  } catch (...) {
    versao = 1;
  }
  // A record never marked (null) is in homologation: storing its key marks it 0.
  db_.exec(
      "UPDATE orvex_fin.homologacao_boleto SET chave_remessa_retorno = :chave, data_chave_remessa_ret = :data, "
      "usuario_chave_remessa_ret = :usuario, versao_chave_remessa_ret = :versao, "
      "homologado = CASE WHEN :marca = 1 THEN 0 ELSE homologado END "
      "WHERE id_homologacao_boleto = :id",
      {{"chave", chaveCriptografada},
       {"data", agora},
       {"usuario", usuario},
       {"versao", versao},
       {"marca", atual_.Homologado.empty() ? 1 : 0},
       {"id", atual_.Id_homologacao_boleto}});
  db_.exec(
      "INSERT INTO orvex_fin.historico_homologacao (id_historico_homologacao, sequencial_conta_corrente, "
      "id_especie_cobranca, tipo, sequencial_titulo_receber, sequencial_remessa, usuario, data) "
      "VALUES (nextval('orvex_fin.sq_historico_homologacao'), :conta, :especie, 'R', :titulo, :remessa, "
      ":usuario, :data)",
      {{"conta", atual_.Sequencial_conta_corrente},
       {"especie", atual_.Id_especie_cobranca},
       {"titulo", atual_.Sequencial_titulo_receber},
       {"remessa", atual_.Sequencial_remessa},
       {"usuario", usuario},
       {"data", agora}});
}

// Rows of the same account and kind are expected to be adjacent, as only the previous pair is
// remembered. Pairs (5,1), (5,1), (7,1) lead to two checks, at the first and third rows; a pair
// that comes back after another one is checked again. An empty row set ends the call with nothing
// read, cleared or stored.
void ValidacaoHomologacaoRemessa::VerificaHomologacao(Dataset& rows, const Dataset& banco) {
  if (rows.empty()) return;
  // The destructor puts the cursor back on the first row on every way out, including the
  // exceptions thrown from inside the loop.
  struct BackToFirst {
    Dataset& d;
    ~BackToFirst() { d.first(); }
  } backToFirst{rows};

  LimpaDivergencias();
  // Replaces what an earlier call left in atual_. Otherwise a first row with the same pair as that
  // call's last one would be taken as already checked and skipped.
  atual_ = CarregaHomologacao(0, 0);
  for (rows.first(); !rows.eof(); rows.next()) {
    const double conta = rows["SEQUENCIAL_CONTA_CORRENTE"].asDouble();
    const double especie = rows["ID_ESPECIE_COBRANCA"].asDouble();
    if (conta == atual_.Sequencial_conta_corrente && especie == atual_.Id_especie_cobranca) continue;
    atual_ = CarregaHomologacao(conta, especie);
    // The pair is remembered even without a record, so that its run of rows
    // is skipped as a whole; the pairs after it are still checked.
    atual_.Sequencial_conta_corrente = conta;
    atual_.Id_especie_cobranca = especie;
    if (atual_.Id_homologacao_boleto == 0) continue;
    // Taken from the first row of the run; the history row and the divergences refer to this
    // title, and later titles of the run are not named.
    atual_.Sequencial_titulo_receber = rows["SEQUENCIAL_TITULO_RECEBER"].asDouble();
    atual_.Sequencial_remessa = rows["SEQUENCIAL_REMESSA"].asDouble();
    // A record without a version, or with 0, is treated as version 1 from here on, so its key is
    // built, and either stored with that number or compared.
    if (atual_.Versao_chave_remessa.empty() || atual_.Versao_chave_remessa == "0")
      atual_.Versao_chave_remessa.assign(1, '1');

    std::string chave, chaveCriptografada;
    try {
      if (atual_.Versao_chave_remessa == "1") chave = MontaChaveHomologacao(rows, banco);
      if (!chave.empty()) chaveCriptografada = CriptografaTexto("E", chave, "");
      // While the mark is empty or 0 the current settings simply replace the stored key, and the
      // user is told on each run. Any other mark means the stored key is the reference and is left
      // untouched.
      if (atual_.Homologado.empty() || atual_.Homologado == "0") {
        AtualizaChave(chaveCriptografada);
        ui_.message(MessageKind::alerta, "ATENÇÃO! Conta Corrente em Homologação!");
      } else {
        ConfereChave(chave);
      }
    } catch (const DbError&) {
      // Database errors and Abort go on unchanged. Any other standard exception, such as one
      // raised while the key is being built, is shown to the user first and then becomes Abort.
      throw;
    } catch (const Abort&) {
      throw;
    } catch (const std::exception& e) {
      ui_.message(MessageKind::erro, e.what());
      throw Abort{};
    }
  }
}

// Lists the recorded differences with readable names, ordered by field label and not by position
// in the key. The company is that of the title, with its code padded to two digits: 7 gives "(07)"
// and 12 gives "(12)". COALESCE guards the columns that may be null, since joining text with a
// null would blank the whole description. The joins are inner ones, so a difference is listed only
// if its title, account, branch, bank, company and kind all exist.
Dataset divergenciasHomologacao(Db& db) {
  return db.query(
      "SELECT d.sequencial_conta_corrente, "
      "CAST(d.id_especie_cobranca AS VARCHAR(20)) || ' - ' || ec.DESCRICAO AS especie_cobranca_descricao, "
      "d.sequencial_titulo_receber, "
      "'(' || CASE WHEN e.CODIGO_EMPRESA < 10 THEN '0' ELSE '' END || CAST(e.CODIGO_EMPRESA AS VARCHAR(20)) || ')' "
      "|| e.RAZAO_SOCIAL AS razao_social, "
      "CAST(b.CODIGO_BANCO AS VARCHAR(20)) || ' - ' || b.NOME AS banco_descricao, "
      "ag.CODIGO_AGENCIA || ' - ' || COALESCE(ag.NOME_AGENCIA, '') AS agencia_descricao, "
      "cc.NUMERO_CONTA || '-' || COALESCE(cc.DIGITO, '') || ' - ' || COALESCE(cc.NOME_CONTA_CORRENTE, '') "
      "AS conta_descricao, "
      "d.campo_alterado, d.valor_antigo, d.valor_novo "
      "FROM orvex_fin.divergencia_homologacao_boleto d "
      "JOIN orvex_fin.conta_corrente cc ON cc.SEQUENCIAL_CONTA_CORRENTE = d.sequencial_conta_corrente "
      "JOIN orvex_fin.titulo_receber t ON t.SEQUENCIAL_TITULO_RECEBER = d.sequencial_titulo_receber "
      "JOIN orvex_fis.empresa e ON e.CODIGO_EMPRESA = t.CODIGO_EMPRESA "
      "JOIN orvex_fin.especie_cobranca ec ON ec.ID_ESPECIE_COBRANCA = d.id_especie_cobranca "
      "JOIN orvex_fin.agencia ag ON ag.SEQUENCIAL_AGENCIA = cc.SEQUENCIAL_AGENCIA "
      "JOIN orvex_fin.banco b ON b.CODIGO_BANCO = ag.CODIGO_BANCO "
      "ORDER BY d.campo_alterado");
}

// Returns the messages stored for one batch in the order of their ids, or an empty set if it has
// none. The quotes around the alias keep its capital letter in the column name.
Dataset relacaoFalhas(Db& db, double sequencialRemessa) {
  return db.query(
      "SELECT ERRO AS \"Mensagem\" FROM orvex_fin.erros_remessa_plugboleto "
      "WHERE SEQUENCIAL_REMESSA = :SEQUENCIAL_REMESSA ORDER BY ID_ERROS_REMESSA_PLUGBOLETO",
      {{"SEQUENCIAL_REMESSA", sequencialRemessa}});
}

}  // namespace cobranca::remessa
