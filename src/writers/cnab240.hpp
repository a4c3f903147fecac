#pragma once
// FEBRABAN CNAB 240 writers (writers/writer_list.hpp): cnab240 (layout
// indexes 0 and 1, the fields that vary with the remittance bank taken from
// CODIGO_BANCO_REMESSA) and the CNAB 240 path of sicoob (index 0; its CNAB
// 400 path is in sicoob.cpp). One lot per file: file header, lot header,
// segments P, Q and R per row, lot trailer, file trailer.
#include <string>

#include "writers/writer.hpp"

namespace cobranca::writers {

// The sicoob writer's CNAB 240 layout (index 0), for sicoob.cpp.
LayoutDef sicoobCnab240Layout();

// The rules of the CNAB 240 tables. Those that depend on the remittance bank
// read it from the first row; those that depend on the layout index read the
// context's rgLayout.
namespace cnab240_rules {
// "Second character of" a two-digit inscription type ("02" gives "2").
std::string tipoEmpresa(const Emission& e);
std::string tipoCliente(const Emission& e);
// The beneficiary of the sicoob headers: the guarantor when the account's
// TIPO_CNPJ_REMESSA is "S", else the company.
std::string beneficiarioTipo(const Emission& e);
std::string beneficiarioInscricao(const Emission& e);
std::string beneficiarioNome(const Emission& e);
// File header 33-52 and lot header 34-53: the bank's convênio, except for
// banks 756 and 341.
std::string convenio(const Emission& e);
// File header 53-72 (ends "0"), lot header 54-73 and segment P 18-37 (end
// blank): agency and account, or the convênio on layout index 1.
std::string contaArquivo(const Emission& e);
std::string contaLote(const Emission& e);
// Segment P 38-57: the bank's nosso número block.
std::string nossoNumero(const Emission& e);
// Segment P 58, 60 and 61-62: carteira, reserved, issue and distribution.
std::string carteira(const Emission& e);
std::string reservadoCarteira(const Emission& e);
std::string emissaoDistribuicao(const Emission& e);
// Segment P 63-77: document number.
std::string documento(const Emission& e);
// Segment P 127-141: the interest rate (bank 341: the daily amount).
std::string juros(const Emission& e);
// Segment P 142: discount code.
std::string codigoDesconto(const Emission& e);
// Segment Q 210-212 and 213-232: correspondent bank and its nosso número.
std::string bancoCorrespondente(const Emission& e);
std::string nossoNumeroCorrespondente(const Emission& e);
// Lot header 12-13, file header 172-240, lot trailer 24-115.
std::string reservadoLote(const Emission& e);
std::string reservadoArquivo(const Emission& e);
std::string totaisLote(const Emission& e);
}  // namespace cnab240_rules

}  // namespace cobranca::writers
