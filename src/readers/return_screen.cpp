/*
 * Puts finished return rows into the host's dataset, either in memory or through a C table of
 * function pointers. A row goes in as an append, a set for each written column and a post, with a
 * cancel if a step after the append fails. contract() and CReturnScreen are the two ends of the
 * same C boundary: one turns exceptions into the code 1, the other turns non-zero codes back into
 * exceptions.
 */
#include "readers/return_screen.hpp"

#include <stdexcept>

namespace cobranca::readers {

void ReturnScreen::addRow(const ReturnRow& row) {
  // Stands outside the try block because a refused append leaves no new row to cancel.
  append(ScreenDataset::retorno);
  try {
    for (std::size_t i = 0; i < kColumnCount; ++i) {
      const Col c = static_cast<Col>(i);
      // A column written as null is still sent; only columns never written are skipped.
      if (row.written(c)) set(ScreenDataset::retorno, columnName(c), row.get(c));
    }
    post(ScreenDataset::retorno);
  } catch (...) {
    cancel(ScreenDataset::retorno);
    throw;
  }
}

void MemoryReturnScreen::addRow(const ReturnRow& row) {
  // Fields are only ever added after the row's columns; a dataset put in
  // its place with other columns is written by name.
  if (cdsRetorno.fieldNames().size() < kColumnCount || cdsRetorno.fieldNames()[0] != columnName(Col::LINHA))
    return ReturnScreen::addRow(row);
  if (cdsRetorno.editing()) cdsRetorno.post();
  cdsRetorno.appendRow(std::span<const Value>(row.values()));
  // Leaves the cursor on the new row, so that a later edit or set acts on it.
  cdsRetorno.moveTo(cdsRetorno.size() - 1);
}

MemoryReturnScreen::MemoryReturnScreen()
    : cdsRetorno(std::vector<std::string>(columnNames().begin(), columnNames().end())),
      cdsErros({"ID_LOG_RETORNO_ERRO", "ID_LOG_RETORNO", "LINHA", "MENSAGEM"}) {}

namespace {

MemoryReturnScreen& self(void* ctx) { return *static_cast<MemoryReturnScreen*>(ctx); }

// A null pointer or an unknown type reads as null, but a text value whose pointer is null reads as
// empty text.
Value fromC(const cobranca_value* v) {
  if (!v) return {};
  switch (v->type) {
    case COBRANCA_NUMBER:
      return Value(v->number);
    case COBRANCA_TEXT:
      return Value(v->text ? v->text : "");
    case COBRANCA_DATE:
      return Value(DateTime{v->year, v->month, v->day});
    default:
      return {};
  }
}

template <class F>
int status(F&& f) {
  // An exception must not cross into a C caller. Its message is lost here and only the code 1
  // remains.
  try {
    f();
    return 0;
  } catch (...) {
    return 1;
  }
}

void check(int rc, const char* what) {
  if (rc != 0) throw std::runtime_error(std::string("A tela recusou a operação '") + what + "'.");
}

}  // namespace

cobranca_return_screen MemoryReturnScreen::contract() {
  cobranca_return_screen s{};
  s.context = this;
  s.append = [](void* c, int ds) { return status([&] { self(c).append(static_cast<ScreenDataset>(ds)); }); };
  s.edit = [](void* c, int ds) { return status([&] { self(c).edit(static_cast<ScreenDataset>(ds)); }); };
  s.set_field = [](void* c, int ds, const char* f, const cobranca_value* v) {
    return status([&] { self(c).set(static_cast<ScreenDataset>(ds), f ? f : "", fromC(v)); });
  };
  s.post = [](void* c, int ds) { return status([&] { self(c).post(static_cast<ScreenDataset>(ds)); }); };
  s.cancel = [](void* c, int ds) { self(c).cancel(static_cast<ScreenDataset>(ds)); };
  s.progress = [](void* c, long pos, long max) { self(c).progress(pos, max); };
  // The fields below are copied now, so later changes to the members aren't seen; assigning `file`
  // may also move the text this points to.
  s.file_path = file.c_str();
  s.layout = layoutIndex;
  s.bank_code = bank;
  s.account_key = account;
  s.log_id = log.value_or(0);
  s.batch_bank = currentBatch.bank;
  s.batch_account = currentBatch.account;
  if (!keepsErrors) {
    // A host without an error dataset: the reader must not append to it.
    s.append = [](void* c, int ds) {
      if (ds != COBRANCA_DS_RETORNO) return 1;
      return status([&] { self(c).append(ScreenDataset::retorno); });
    };
  }
  return s;
}

CReturnScreen CReturnScreen::fromRef(void* screenRef) {
  if (!screenRef) throw std::invalid_argument("Tela de importação de retorno não informada.");
  auto* screen = *static_cast<const cobranca_return_screen* const*>(screenRef);
  if (!screen) throw std::invalid_argument("Tela de importação de retorno não informada.");
  // edit and progress may be missing: edit then throws when called, and progress does nothing.
  if (!screen->append || !screen->set_field || !screen->post || !screen->cancel)
    throw std::invalid_argument("A tela de importação de retorno não oferece as operações de linha.");
  return CReturnScreen(*screen);
}

bool CReturnScreen::has(ScreenDataset ds) const {
  if (ds == ScreenDataset::retorno) return true;
  // The error dataset exists when the host answers an append on it; the
  // probe is the append itself, so has() only says whether it may.
  return s_.append != nullptr;
}

void CReturnScreen::append(ScreenDataset ds) { check(s_.append(s_.context, static_cast<int>(ds)), "Append"); }

void CReturnScreen::edit(ScreenDataset ds) {
  if (!s_.edit) throw std::runtime_error("A tela não permite editar a linha atual.");
  check(s_.edit(s_.context, static_cast<int>(ds)), "Edit");
}

void CReturnScreen::set(ScreenDataset ds, std::string_view field, const Value& v) {
  cobranca_value cv{};
  // Declared outside the branch so that cv.text stays valid until set_field returns.
  std::string text;
  // A string_view need not end in a zero byte, which the C side expects.
  const std::string name(field);
  if (v.isNull()) {
    cv.type = COBRANCA_NULL;
  } else if (v.isNumber()) {
    cv.type = COBRANCA_NUMBER;
    cv.number = v.asDouble();
  } else if (v.isDate()) {
    const DateTime d = *v.asDate();
    cv.type = COBRANCA_DATE;
    cv.year = d.year;
    cv.month = d.month;
    cv.day = d.day;
  } else {
    text = v.asString();
    cv.type = COBRANCA_TEXT;
    cv.text = text.c_str();
  }
  check(s_.set_field(s_.context, static_cast<int>(ds), name.c_str(), &cv), "Set");
}

void CReturnScreen::post(ScreenDataset ds) { check(s_.post(s_.context, static_cast<int>(ds)), "Post"); }

// Has no result to check, so the error that led addRow to cancel is the one that reaches the
// caller.
void CReturnScreen::cancel(ScreenDataset ds) { s_.cancel(s_.context, static_cast<int>(ds)); }

}  // namespace cobranca::readers
