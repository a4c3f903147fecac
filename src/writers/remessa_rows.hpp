#pragma once
// The unified remittance row set (qryRemessaCNAB400): one row per
// instruction of a batch that goes to the bank, carrying every value a
// layout may need in the form the layouts write it.
//
// It is produced by one query that reads the base values and calls the
// ERP's routines (nosso número, instruction code translation, abatement,
// instalment ...), and one pass in C++ that builds the derived forms
// (padded amounts in cents, DDMMYY dates, inscription types, counters), so
// that both engines give the same texts.
#include <optional>
#include <string>

#include "session/dataset.hpp"
#include "session/db.hpp"

namespace cobranca::writers {

// Opens the row set for a batch and its remittance bank (CODIGO_BANCO).
Dataset qryRemessaCNAB400(Db& db, long long codigoBanco, double sequencialRemessa);
// The memory a row set of about `rows` rows takes.
std::size_t qryRemessaCNAB400Bytes(std::size_t rows);

// The registered address of a party (orvex_ven.entidade) by its CNPJ/CPF
// digits: endereco (45), cep, cidade (20), uf.
Dataset qBradescoRegistro7(Db& db, const std::string& cnpj);

// A title's stored boleto messages (orvex_fin.titulo_receber_boleto),
// newest first: MENSAGEM_COMPLETA.
Dataset qMensagemBoleto(Db& db, double sequencialTitulo);

// The forms the row set writes values in (exposed for their tests).
namespace forms {
// Amount × 100 rounded half away from zero, as the database rounds.
long long cents(double amount);
// RetZero: zeros in front up to n; a longer text stays whole.
std::string zeroPad(std::string text, std::size_t n);
// Cents of the amount, zero-padded to n digits.
std::string amount(double value, std::size_t n);
// The title number cut before its last separator ("." "/" "\" blank "-").
std::string notaFiscalDoTitulo(const std::string& numeroTitulo);
// DDMMYY; empty without a date.
std::string ddmmyy(const std::optional<DateTime>& date);
// A CNPJ/CPF without ".", "-", "/", blanks and the text "CPF".
std::string inscricao(const std::string& cnpjCpf);
}  // namespace forms

}  // namespace cobranca::writers
