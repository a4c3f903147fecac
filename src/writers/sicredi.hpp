#pragma once
// Sicredi CNAB 400 writers sicredi and sicrediv1: the rules of their
// detail, message (2), guarantor (6) and discount (7) records.
#include <string>
#include <vector>

namespace cobranca::writers {

class Row;
struct Emission;

namespace sicredi_rules {
// The carteira prints the boleto itself (IMPRIME_BOLETO 1), registered
// collection (COBRANCA_REGISTRADA 1), the account sends the guarantor
// (IMPRIME_SACADOR_AVALISTA 1).
bool impressoPelaEmpresa(const Emission& e);
bool impressoPeloBanco(const Emission& e);
bool comSacador(const Row& row);
// Detail position 2: "A" registered, "C" not; position 3: "A" or blank.
std::string tipoCobranca(const Row& row);
std::string tipoCarteira(const Row& row);
// Position 150: the acceptance flag of a registered title, else blank.
std::string aceite(const Row& row);
// Positions 157-158: registered "06" with protest, "00" without; blanks
// when not registered.
std::string instrucaoProtesto(const Row& row);
// Positions 219: the client's inscription type read as a number.
std::string tipoInscricaoCliente(const Row& row);
// The title number in 10 positions: sicredi its characters 2 to 11,
// sicrediv1 its characters 1 to 10.
std::string numeroTitulo(const Row& row);
std::string numeroTituloV1(const Row& row);
// The nosso número zero-padded to 9 (records 6 and 7 then blank-pad it to 15).
std::string nossoNumero9(const Row& row);
// The client code: sicredi whole, sicrediv1 its last 5 characters.
std::string codigoClienteV1(const Row& row);
// Detail 340-353 with guarantor: sicredi the company's inscription,
// sicrediv1 the guarantor's when the row has one.
std::string inscricaoSacador(const Row& row);
std::string inscricaoSacadorV1(const Row& row);
// Detail 340-394 of a company-printed boleto without guarantor: zeros and blanks.
std::string inscricaoSeSacador(const Row& row);
std::string inscricaoSeSacadorV1(const Row& row);
std::string nomeSeSacador(const Row& row);
// Conditions of records 2 (sicredi: the bank prints the boleto), 6 and 7
// (a discount above 0).
bool registroMensagem(const Emission& e);
bool registroSacador(const Emission& e);
bool registroDesconto(const Emission& e);
// Positions 22-341 of record 2: sicredi the message with line breaks and
// tabs as blanks, its first 320 characters; sicrediv1 the message's first
// four non-blank lines, each in 80 positions.
std::string mensagem(const Emission& e);
std::string mensagemV1(const Emission& e);
// The lines of a message as sicrediv1 sends them: broken at its own line
// breaks and, by words, where a line would pass 80 characters; lines
// blank after trimming skipped.
std::vector<std::string> linhasMensagem(const std::string& texto);
}  // namespace sicredi_rules

}  // namespace cobranca::writers
