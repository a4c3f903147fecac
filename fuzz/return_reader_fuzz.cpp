// libFuzzer target for the return readers: the bytes are a return file,
// read by one reader (COBRANCA_FUZZ_READER, the suffix or export name) or,
// without it, by the reader the first byte picks. The frame runs as for a
// real import but without a database, so what is exercised is the reading
// of the file: lines, encodings, record types and every field cut.
//
// COBRANCA_FUZZ_LIST=1 prints the readers' suffixes and exits (scripts/fuzz
// runs one fuzzing session per reader).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "forms/ui.hpp"
#include "readers/fields.hpp"
#include "readers/reader_engine.hpp"
#include "readers/readers.hpp"
#include "readers/return_file.hpp"

namespace {

using namespace cobranca;
using namespace cobranca::readers;

// Shows nothing and answers yes, so that a reader's question never stops it.
class QuietUi : public Ui {
 public:
  using Ui::message;
  Answer message(MessageKind, std::string_view, std::string_view, Buttons) override { return Answer::yes; }
  std::optional<std::string> chooseSaveFile(const SaveRequest&) override { return std::nullopt; }
};

const ReaderDef* chosen = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (std::getenv("COBRANCA_FUZZ_LIST")) {
    for (const ReaderDef* d : allReaders()) std::printf("%.*s\n", static_cast<int>(d->suffix.size()), d->suffix.data());
    std::exit(0);
  }
  if (const char* name = std::getenv("COBRANCA_FUZZ_READER")) {
    chosen = findReader(name);
    if (!chosen) {
      std::fprintf(stderr, "COBRANCA_FUZZ_READER: leitor desconhecido: %s\n", name);
      std::exit(2);
    }
  }
  setCenturyReferenceYear(2025);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  const ReaderDef* def = chosen;
  int layout = 1;
  if (!def) {
    if (bytes.empty()) return 0;
    const auto& all = allReaders();
    const auto pick = static_cast<unsigned char>(bytes[0]);
    def = all[pick % all.size()];
    layout = pick & 0x80 ? 2 : 1;  // CNAB 444 too, for the readers that read it
    bytes.erase(0, 1);
  }
  MemoryReturnScreen screen;
  screen.file = "CB010125.RET";
  screen.layoutIndex = layout;
  ParseOnlyLookups lookups;
  QuietUi ui;
  ReturnFile file = ReturnFile::fromBytes(std::move(bytes));
  try {
    const ImportReport report = importReturn(*def, screen, lookups, file, reasonTexts(), ui);
    (void)report.summary();
  } catch (const std::exception&) {
    // A refusal with a message is a sound answer to a bad file.
  }
  return 0;
}
