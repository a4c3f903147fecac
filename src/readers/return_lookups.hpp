#pragma once
// What a reader asks of the database for each record: the services of the
// return import (return_services.hpp answers them from the ERP's tables).
// ParseOnlyLookups answers without a database: every file name is accepted,
// nothing is found and rows are not completed; it serves to read a file
// for what it holds alone.
#include <optional>
#include <string>
#include <string_view>

#include "readers/return_row.hpp"

namespace cobranca::readers {

struct AccountQuery {
  std::string identification;  // the company's identification at the bank
  double accountKey = 0;       // the account key read from the record
  double carteira = 0;         // the bank's portfolio code
  double title = 0;            // the title key found
  double accountNumber = 0;    // the account number read from the record
  int bank = 0;
};

struct AccountMatch {
  double credit = 0;  // the account to credit
  double named = 0;   // the account the bank's identifiers named
};

struct ElectronicReturn {
  std::string reader;  // RETORNO_COBRANCA_ELETRONICA
  double account = 0;
};

struct CompletionSwitches {
  bool description = true, parameters = true, agency = true, account = true, values = true;
};

class ReturnLookups {
 public:
  virtual ~ReturnLookups() = default;
  // ValidaArquivoRetorno
  virtual bool validaArquivoRetorno(const std::string& path, int bank) = 0;
  // BuscaTitulo: the title key, 0 when none.
  virtual double buscaTitulo(std::string_view nossoNumero, double account, double key, int bank) = 0;
  // BuscaTituloIdentificador
  virtual double buscaTituloIdentificador(double identifier) = 0;
  // BuscaContaCorrente; `caucionada` keeps its value when no account is found.
  virtual AccountMatch buscaContaCorrente(const AccountQuery& q, double& caucionada) = 0;
  // BuscaRetornoEletronico
  virtual ElectronicReturn buscaRetornoEletronico(double accountNumber, int bank) = 0;
  // InstrucaoLiquidaTitulo
  virtual int instrucaoLiquidaTitulo(int occurrence, int bank) = 0;
  // CompletaRetorno: true when the title and the account were both found.
  virtual bool completaRetorno(ReturnRow& row, const CompletionSwitches& on, double title, double namedAccount,
                               double account) = 0;
  // The key of a new import-error row (ORVEX_FIN.SQ_LOG_RETORNO_ERRO).
  virtual std::optional<double> nextErrorId() = 0;
  // Around the statements of one detail record: a record whose statement
  // fails must not take the other records' work with it.
  virtual void beginRecord() {}
  virtual void endRecord(bool /*succeeded*/) {}
};

class ParseOnlyLookups : public ReturnLookups {
 public:
  bool validaArquivoRetorno(const std::string&, int) override { return true; }
  double buscaTitulo(std::string_view, double, double, int) override { return 0; }
  double buscaTituloIdentificador(double) override { return 0; }
  AccountMatch buscaContaCorrente(const AccountQuery&, double&) override { return {}; }
  ElectronicReturn buscaRetornoEletronico(double, int) override { return {}; }
  int instrucaoLiquidaTitulo(int, int) override { return 0; }
  bool completaRetorno(ReturnRow&, const CompletionSwitches&, double, double, double) override { return false; }
  std::optional<double> nextErrorId() override { return std::nullopt; }
};

}  // namespace cobranca::readers
