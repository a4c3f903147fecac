#pragma once
// The return-import screen as a reader sees it: the host's datasets (return
// rows, import errors), its progress bar, the chosen file, layout, bank and
// account, and the return batch being imported into. C hosts hand over a
// cobranca_return_screen (include/cobranca/cobranca.h); C++ hosts may use
// MemoryReturnScreen, which keeps the rows in memory.
#include <optional>
#include <string>

#include "cobranca/cobranca.h"
#include "readers/return_row.hpp"
#include "session/dataset.hpp"

namespace cobranca::readers {

enum class ScreenDataset { retorno = COBRANCA_DS_RETORNO, erros = COBRANCA_DS_ERROS };

// The host's current return batch (a row of ORVEX_FIN.RETORNO).
struct ReturnBatch {
  double bank = 0;     // CODIGO_BANCO
  double account = 0;  // SEQUENCIAL_CONTA_CORRENTE, 0 = none
};

class ReturnScreen {
 public:
  virtual ~ReturnScreen() = default;

  virtual std::string filePath() const = 0;
  virtual int layout() const = 0;
  virtual double bankCode() const = 0;
  virtual double accountKey() const = 0;
  virtual ReturnBatch batch() const = 0;
  // The import log's current ID_LOG_RETORNO, when the host keeps a log.
  virtual std::optional<double> logId() const = 0;
  virtual void progress(long position, long maximum) = 0;

  virtual bool has(ScreenDataset ds) const = 0;
  virtual void append(ScreenDataset ds) = 0;
  virtual void edit(ScreenDataset ds) = 0;
  virtual void set(ScreenDataset ds, std::string_view field, const Value& v) = 0;
  virtual void post(ScreenDataset ds) = 0;
  virtual void cancel(ScreenDataset ds) = 0;

  // Appends a finished return row: every column the reader or completion
  // wrote, then Post; Cancel when the host refuses a field.
  virtual void addRow(const ReturnRow& row);
};

// The host screen kept in memory: what the command line and tests use.
class MemoryReturnScreen : public ReturnScreen {
 public:
  MemoryReturnScreen();

  std::string file;
  int layoutIndex = 1;
  double bank = 0;
  double account = 0;
  ReturnBatch currentBatch;
  std::optional<double> log;
  bool keepsErrors = true;  // whether the host has an error dataset
  long position = 0, maximum = 0;

  Dataset cdsRetorno;  // every column of the return row, in order
  Dataset cdsErros;    // ID_LOG_RETORNO_ERRO, ID_LOG_RETORNO, LINHA, MENSAGEM

  std::string filePath() const override { return file; }
  int layout() const override { return layoutIndex; }
  double bankCode() const override { return bank; }
  double accountKey() const override { return account; }
  ReturnBatch batch() const override { return currentBatch; }
  std::optional<double> logId() const override { return log; }
  void progress(long pos, long max) override {
    position = pos;
    maximum = max;
  }
  bool has(ScreenDataset ds) const override { return ds == ScreenDataset::retorno || keepsErrors; }
  void append(ScreenDataset ds) override { data(ds).append(); }
  void edit(ScreenDataset ds) override { data(ds).edit(); }
  void set(ScreenDataset ds, std::string_view field, const Value& v) override { data(ds).set(field, v); }
  void post(ScreenDataset ds) override { data(ds).post(); }
  void cancel(ScreenDataset ds) override { data(ds).cancel(); }
  // cdsRetorno starts with the row's columns in their order, so a row is
  // written by position, not looked up name by name for every record.
  void addRow(const ReturnRow& row) override;

  // The same screen as the C table a reader export takes; valid while this
  // object lives (file_path points into `file`).
  cobranca_return_screen contract();

 private:
  Dataset& data(ScreenDataset ds) { return ds == ScreenDataset::retorno ? cdsRetorno : cdsErros; }
};

// A C host's screen.
class CReturnScreen : public ReturnScreen {
 public:
  explicit CReturnScreen(const cobranca_return_screen& s) : s_(s) {}
  // The screen behind a reader export's argument (the address of a
  // variable holding the table's address); throws when either is null.
  static CReturnScreen fromRef(void* screenRef);

  std::string filePath() const override { return s_.file_path ? s_.file_path : ""; }
  int layout() const override { return s_.layout; }
  double bankCode() const override { return s_.bank_code; }
  double accountKey() const override { return s_.account_key; }
  ReturnBatch batch() const override { return {s_.batch_bank, s_.batch_account}; }
  std::optional<double> logId() const override {
    return s_.log_id > 0 ? std::optional<double>(s_.log_id) : std::nullopt;
  }
  void progress(long pos, long max) override {
    if (s_.progress) s_.progress(s_.context, pos, max);
  }
  bool has(ScreenDataset ds) const override;
  void append(ScreenDataset ds) override;
  void edit(ScreenDataset ds) override;
  void set(ScreenDataset ds, std::string_view field, const Value& v) override;
  void post(ScreenDataset ds) override;
  void cancel(ScreenDataset ds) override;

 private:
  cobranca_return_screen s_;
};

}  // namespace cobranca::readers
