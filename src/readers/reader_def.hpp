#pragma once
// A return reader as data: the engine (reader_engine.hpp) runs the same
// frame for every member, and a member is what its table says: the bank
// codes it checks and searches with, the layouts and record types it reads,
// the cut table of its detail record and the rules that differ.
#include <cstdint>
#include <string_view>
#include <vector>

#include "readers/return_row.hpp"

namespace cobranca::readers {

// Where a cut field goes: a column of the return row, or an input of the
// lookups that is not stored.
enum class In : std::uint8_t {
  none,
  titleKey,        // the title key written at remittance (BuscaTitulo)
  accountKey,      // the account key written at remittance (BuscaContaCorrente)
  accountNumber,   // the account number (BuscaContaCorrente)
  identification,  // the company's identification at the bank (BuscaContaCorrente)
  credit,          // the credit date field, as text
  reasons,         // the reason field, as text
  altNossoNumero,  // the nosso número to try when the first finds no title
};
inline constexpr std::size_t kInputCount = 8;

enum class Conv : std::uint8_t {
  text,       // trimmed text
  number,     // a number; 0 when it does not convert
  amount,     // number / 100
  amountAdd,  // number / 100 added to what the target holds
  date6,      // DDMMYY, null when zeros or no date
  date8,      // DDMMYYYY
  dateYmd8,   // YYYYMMDD
  literal,    // the cut's literal text (no position)
  clear,      // null
  empty,      // the empty text
  zero,       // the number 0
};

struct Cut {
  int position = 0;  // 1-based
  int width = 0;
  Conv conv = Conv::text;
  Col column = Col::LINHA;
  In input = In::none;  // when set, the value goes to this input instead of `column`
  std::string_view literal = {};
};

// Builders that read like the bank manuals: from–to, inclusive.
constexpr Cut text(int from, int to, Col c) { return {from, to - from + 1, Conv::text, c}; }
constexpr Cut number(int from, int to, Col c) { return {from, to - from + 1, Conv::number, c}; }
constexpr Cut amount(int from, int to, Col c) { return {from, to - from + 1, Conv::amount, c}; }
constexpr Cut plusAmount(int from, int to, Col c) { return {from, to - from + 1, Conv::amountAdd, c}; }
constexpr Cut date(int from, int to, Col c) { return {from, to - from + 1, Conv::date6, c}; }
constexpr Cut date8(int from, int to, Col c) { return {from, to - from + 1, Conv::date8, c}; }
constexpr Cut clear(Col c) { return {0, 0, Conv::clear, c}; }
constexpr Cut empty(Col c) { return {0, 0, Conv::empty, c}; }
constexpr Cut zero(Col c) { return {0, 0, Conv::zero, c}; }
constexpr Cut text(int from, int to, In i) { return {from, to - from + 1, Conv::text, Col::LINHA, i}; }
constexpr Cut number(int from, int to, In i) { return {from, to - from + 1, Conv::number, Col::LINHA, i}; }
constexpr Cut literal(std::string_view v, In i) { return {0, 0, Conv::literal, Col::LINHA, i, v}; }

// A value kept from a header (or trailer) record.
struct HeaderValue {
  enum class Use : std::uint8_t {
    none,
    creditFallback,  // the credit date when a detail has none
    accountNumber,   // the account number for the account search
  };
  std::string_view type;  // the record's first characters ("02", "0", "9")
  int position = 0, width = 0;
  Use use = Use::none;
  bool firstPass = false;  // read over the whole file before the details
  int typePosition = 1;    // where the record's type starts (CNAB 240: 8)
};

// A cut that replaces the member's cut of the same target when the import's
// bank or layout index is the one named (the first that applies wins).
struct CutOverride {
  int bank = 0;     // 0: any bank
  int layout = -1;  // -1: any layout index
  Cut cut;
};

// A title told in two detail records: the first names the title and its
// occurrence, the second carries its amounts and dates (CNAB 240: segment T,
// then segment U). The pair makes one return row, posted only when both
// have been read, so no title is ever left settled without its amounts.
struct TwoSegments {
  int segmentPosition = 0;  // 0: one record per title
  char first = 'T', second = 'U';
  // The lot and the record's number in its lot: the second record of a
  // title is the one right after the first, in the same lot.
  int lotPosition = 0, lotWidth = 0;
  int sequencePosition = 0, sequenceWidth = 0;
  std::vector<Cut> secondCuts;
  int creditPosition = 0;  // the credit date of the second record, DDMMYYYY
  std::vector<int> settlingAtSecond;
};

enum class TitleSearch : std::uint8_t {
  nossoNumero,           // BuscaTitulo(nosso número, account 0, title key, bank)
  none,                  // the title key as read
  identifierThenNosso,   // BuscaTituloIdentificador, else BuscaTitulo without key
};

enum class AccountSearch : std::uint8_t { normal, none };

struct CreditRule {
  enum class Kind : std::uint8_t { field, movementDate, ymd8 };
  Kind kind = Kind::field;
  // The field holding the credit date, when it is not the movement date.
  int position = 0, width = 0;
  bool caucionadaTakesMovement = false;  // a pledged-collection account is credited on the occurrence date
  bool zerosTakeMovement = false;        // "000000" in the field: the occurrence date
  bool headerWhenEmpty = false;          // empty: the header's date
  int onlyFromOccurrence = 0, onlyToOccurrence = 0;  // credit date only for these occurrences (0 = all)
};

struct ReasonTable;  // reasons.hpp

// Where a member cuts its reason codes and which table gives their words;
// how the texts are joined, and how many passes read the field, is the
// table's.
struct ReasonRule {
  enum class Kind : std::uint8_t {
    empty,             // MOTIVO_REJEICAO is the empty text
    pairs,             // two-character codes cut from the field
    oneCode,           // the field is one code
    occurrenceCode,    // the occurrence code itself (109–110) is the code
    middleOfField,     // the field trimmed, its 2nd and 3rd characters
    flags,             // each position holding "1" is a code (its position)
    numberedFlags,     // each position p holding "1" yields the code p, two digits
    dashPerPair,       // "-" for each non-blank pair (occurrence 3 only)
  };
  Kind kind = Kind::empty;
  int position = 0, width = 0;
  int codeWidth = 2;
  const ReasonTable* table = nullptr;
  int onlyOccurrence = 0;  // codes read only for this occurrence (0 = all)
};

enum class ErrorLog : std::uint8_t { none, prefix, exact };

struct ReaderRun;  // the state of one import (reader_engine.hpp)

struct ReaderDef {
  std::string_view exportName;  // "ex_importa_retorno_cobranca_bradesco"
  std::string_view suffix;      // "bradesco" (the reason table's name too)
  int nameBank = 0;             // bank of the file-name check; kBatchBank = the return batch's, kScreenBank = the screen's
  int titleBank = 0;            // bank of the title search
  int accountBank = 0;          // bank of the account search
  std::vector<int> layouts = {1};
  std::string_view detailTypes = "1";  // first character of a detail record
  std::vector<HeaderValue> headers = {};
  std::string_view nameMessageEnd;
  std::string_view layoutMessageEnd;  // empty: index 0 says nothing
  // A reader whose index 0 is read by another member of the same export
  // (Sicoob's CNAB 240 path).
  const ReaderDef* layoutZero = nullptr;
  bool nameMessageAccount = false;    // the text names the account too
  bool nameMessageBankCode = false;   // the text is "o Banco " and the bank's code
  int recordLength = 0;               // 0: by the layout index (400, or 444 for index 2)
  int typePosition = 1;               // where the record type is (CNAB 240: 8)
  std::string_view lotTypes;          // lot header and trailer types (CNAB 240: "1", "5")
  TwoSegments segments = {};
  std::vector<CutOverride> overrides = {};
  std::vector<Cut> cuts;
  TitleSearch title = TitleSearch::nossoNumero;
  bool completeWithSeuNumero = false;  // row completion gets the seu número's number, not the key found
  AccountSearch account = AccountSearch::normal;
  CreditRule credit = {};
  ReasonRule reasons = {};
  std::vector<int> settling = {};     // occurrences that settle the title
  int settlingOnlyForBank = 0;        // `settling` applies only to this bank (0: every bank)
  int settlingByInstructionBank = 0;  // else: InstrucaoLiquidaTitulo(occurrence, this bank) > 0
  bool copyMovementToOperation = false;
  bool paidPlusCharges = false;       // the bank reports the net amount
  ErrorLog errorLog = ErrorLog::none;
  // Structure a table cannot hold: run before the details (false: stop
  // without reading), and a test that skips a detail record.
  bool (*beforeDetails)(ReaderRun&) = nullptr;
  bool (*skipDetail)(const ReturnRow&) = nullptr;
};

inline constexpr int kBatchBank = -1;
inline constexpr int kScreenBank = -2;  // the bank code of the import screen
inline constexpr std::string_view kReaderPrefix = "ex_importa_retorno_cobranca_";

}  // namespace cobranca::readers
