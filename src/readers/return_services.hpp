#pragma once
// The services of the return import over the ERP's tables: the file-name
// check, the title and account searches, the occurrence mapping and the
// completion of a row from the title and its parameters. One object serves
// one import: each statement is prepared the first time it is needed and
// reused for every record after it, and answers that cannot change during
// an import (an occurrence's mapping, a bank's titles by the digits and by
// the printed form of their nosso número) are kept for the rest of it.
//
// A return of a hundred thousand records asks the same few accounts,
// settings and companies a hundred thousand times, and each record's title
// once: by default the accounts, their return settings and the companies'
// parameters are read in one query each, and the open titles of the
// import's bank in one query, the first time they are needed. A title that
// query did not load (written off, of another bank) and every search by
// account number or company code still go to the database, the latter once
// per distinct value. `LookupMode::statementPerRecord` asks the database for
// everything, record by record: the reference the loaded answers are
// checked against.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "forms/ui.hpp"
#include "readers/reader_engine.hpp"
#include "readers/return_lookups.hpp"
#include "readers/return_screen.hpp"
#include "session/global_library.hpp"
#include "session/prepared_query.hpp"

namespace cobranca::readers {

enum class LookupMode { loadedOnce, statementPerRecord };

class ReturnServices : public ReturnLookups {
 public:
  ReturnServices(GlobalLibrary& session, ReturnBatch batch, Ui& ui = cobranca::ui(),
                 LookupMode mode = LookupMode::loadedOnce);
  ~ReturnServices() override;

  bool validaArquivoRetorno(const std::string& path, int bank) override;
  bool validaPrefixoExtensao(double account);
  double buscaTitulo(std::string_view nossoNumero, double account, double key, int bank) override;
  double buscaTituloIdentificador(double identifier) override;
  AccountMatch buscaContaCorrente(const AccountQuery& q, double& caucionada) override;
  ElectronicReturn buscaRetornoEletronico(double accountNumber, int bank) override;
  // The internal instruction of a returned occurrence; -1 when the database returns no row.
  int trocaInstrucaoRetorno(int occurrence, int bank);
  int instrucaoLiquidaTitulo(int occurrence, int bank) override;
  bool completaRetorno(ReturnRow& row, const CompletionSwitches& on, double title, double namedAccount,
                       double account) override;
  std::optional<double> nextErrorId() override;
  // On the server, inside a transaction (an import being stored), each
  // record runs under a savepoint: a failed statement ends the whole
  // transaction there, and rolling back to the savepoint keeps the others.
  void beginRecord() override;
  void endRecord(bool succeeded) override;

 private:
  PreparedQuery& prepared(const char* name, std::string_view sql, std::vector<ParamDef> params);
  // The rows of a named statement for these values; in the loaded mode
  // asked once per distinct set of values.
  Dataset rowsFor(const char* name, std::string_view sql, std::vector<ParamDef> params, const std::vector<Value>& values);
  struct Located;
  bool locateLoaded(Located& out, double title, double namedAccount, double account, double carteira);
  void loadAccounts();
  void loadTitles();
  double digitsMatch(const std::string& digits, double account, int bank);
  double printedFormMatch(std::string_view nossoNumero, int bank);
  std::string descricaoInstrucao(int code);

  GlobalLibrary& session_;
  Db& db_;
  bool savepoint_ = false;
  ReturnBatch batch_;
  Ui& ui_;
  std::map<std::string, std::unique_ptr<PreparedQuery>, std::less<>> statements_;
  std::map<std::pair<int, int>, int> troca_, liquida_;
  std::map<int, std::string> descricao_;
  // Per bank: the printed nosso número of each open title, first title first.
  std::map<int, std::unordered_map<std::string, double>> printed_;
  // Per bank: the titles by the digits of their nosso número (leading zeros
  // dropped), each list in key order, with the accounts the search filters by.
  struct DigitsTitle {
    double title;
    std::optional<double> account, correspondentAccount;
  };
  std::map<int, std::unordered_map<std::string, std::vector<DigitsTitle>>> digits_;

  // What the loaded mode read once.
  const LookupMode mode_;
  std::map<std::string, Dataset, std::less<>> memo_;
  struct AccountFacts {
    Value key, credit, caucionada, numero, digito, agencia, digitoAgencia;
  };
  struct ReturnSettings {
    Value liquidacao, historico, tipoBaixa;
  };
  struct CompanyFacts {
    Value acrescimo, desconto, historico, tipoBaixa, tipoDesconto, abatimento, especieMovimento;
  };
  struct TitleFacts {
    Value numero, empresa, empresaParametros, carteiraEspecie;
    std::optional<DateTime> vencimento, dataDesconto;
    double aberto = 0, desconto = 0;
    long long recebimentos = 0;
    bool semNossoNumero = false;
  };
  bool accountsLoaded_ = false, titlesLoaded_ = false;
  std::unordered_map<long long, AccountFacts> accounts_;
  std::map<std::pair<long long, long long>, ReturnSettings> settings_;
  std::map<std::string, CompanyFacts, std::less<>> companies_;
  std::unordered_map<long long, TitleFacts> titles_;
};

// An import whose lookups the session's database answers (what the exports
// and the command line run). On the embedded engine it runs in one
// transaction: a statement outside one takes and drops the locks of the
// database files and checks its cache again, which was most of the time of
// a large import, and every lookup then sees the same state of the data. A
// failing statement does not end an SQLite transaction, so one record's
// error still leaves the others to run; on the server it would end it, so
// there each statement keeps its own. The transaction is committed even
// when the import fails: its only writes are the keys of error rows, drawn
// from a sequence, which must not be handed out twice.
ImportReport importWithDatabase(const ReaderDef& def, ReturnScreen& screen, GlobalLibrary& session,
                                Ui& ui = cobranca::ui(), LookupMode mode = LookupMode::loadedOnce);

}  // namespace cobranca::readers
