#pragma once
// Lookup of writers and readers by export name: the generation of a batch
// and a host's return screen find the routine that serves an account by the
// name stored in the database. Built from the writer list
// (writers/writer_list.hpp) and the reader list (readers/reader_exports.hpp);
// the C exports of libcobranca.so come from the same lists.
#include <string_view>
#include <vector>

namespace cobranca {

namespace writers {
struct WriterDef;
}

using ExportEntry = void (*)(void* screenRef);

enum class ExportKind { writer, reader };

struct RegisteredExport {
  std::string_view name;  // full export name
  ExportKind kind;
  ExportEntry entry;
  const writers::WriterDef* writer = nullptr;  // the writer's definition (writers only)
};

const std::vector<RegisteredExport>& registeredExports();
// Exact, case-sensitive lookup (the names in the database match letter for letter).
const RegisteredExport* findExport(std::string_view name);

// The names the host's export table lists: 71 writers, 51 readers.
const std::vector<std::string_view>& hostWriterNames();
const std::vector<std::string_view>& hostReaderNames();

}  // namespace cobranca
