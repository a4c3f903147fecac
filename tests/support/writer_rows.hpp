#pragma once
// In-memory unified remittance rows for writer tests, and running a
// registered writer over them into a temporary folder of the test's own.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/registry.hpp"
#include "support/scripted_ui.hpp"
#include "writers/writer.hpp"

namespace cobranca::test {

using Cells = std::map<std::string, Value>;

inline Cells with(Cells c, const Cells& changes) {
  for (const auto& [k, v] : changes) c[k] = v;
  return c;
}

// A row set with the columns of base and the given rows (missing cells null).
inline Dataset rowsOf(const Cells& base, const std::vector<Cells>& rows) {
  Dataset ds;
  for (const auto& [name, v] : base) ds.addField(name);
  for (const auto& cells : rows) {
    std::vector<Value> values(ds.fieldNames().size());
    for (const auto& [name, v] : cells) {
      // A column the base lacks is added to the row set (earlier rows read it as null).
      const auto i = static_cast<std::size_t>(ds.addField(name));
      if (i >= values.size()) values.resize(i + 1);
      values[i] = v;
    }
    ds.appendRow(values);
  }
  return ds;
}

// One writer run: its folder, screen and messages.
class WriterRun {
 public:
  WriterRun() {
    char t[] = "/tmp/cobranca-writer.XXXXXX";
    dir = ::mkdtemp(t);
    ctx.nome_arquivo = (dir / "REMESSA.REM").string();
    ctx.ui = &ui;
  }
  ~WriterRun() { std::filesystem::remove_all(dir); }
  WriterRun(const WriterRun&) = delete;
  WriterRun& operator=(const WriterRun&) = delete;

  // Runs ex_gera_remessa_cobranca_<writer>; false when it refused (Abort).
  bool run(const std::string& writer, Dataset r, int layout = 1) {
    rows = std::move(r);
    ui.shown.clear();
    ctx.qryRemessaCNAB400 = &rows;
    // Writers on an older row set read the same rows from their own member.
    ctx.Q_ArquivoItau = &rows;
    ctx.Q_ArquivoReal = &rows;
    ctx.rgLayout = layout;
    const auto* e = findExport("ex_gera_remessa_cobranca_" + writer);
    if (!e) throw std::logic_error("writer not registered: " + writer);
    writers::WriterContext* screen = &ctx;
    try {
      e->entry(&screen);
      return true;
    } catch (const Abort&) {
      return false;
    }
  }
  std::string bytes() const {
    std::ifstream in(ctx.nome_arquivo, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The records of the file, without their line ends.
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    std::string b = bytes();
    for (std::size_t p = 0; p < b.size();) {
      const auto e = b.find("\r\n", p);
      if (e == std::string::npos) break;
      out.push_back(b.substr(p, e - p));
      p = e + 2;
    }
    return out;
  }
  bool folderEmpty() const { return std::filesystem::is_empty(dir); }
  std::string message() const { return ui.shown.empty() ? std::string() : ui.shown.front().text; }

  std::filesystem::path dir;
  ScriptedUi ui;
  writers::WriterContext ctx;
  Dataset rows;
};

// Positions from..from+width-1 (1-based) of a record.
inline std::string at(const std::string& line, int from, int width) {
  return line.size() >= static_cast<std::size_t>(from - 1) ? line.substr(static_cast<std::size_t>(from - 1),
                                                                         static_cast<std::size_t>(width))
                                                           : std::string();
}

}  // namespace cobranca::test
