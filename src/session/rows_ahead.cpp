#include "session/rows_ahead.hpp"

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "session/sqlite_reader.hpp"
#include "session/sqlite_rows.hpp"

namespace cobranca {
namespace {

constexpr std::size_t kRowsPerGroup = 256;
constexpr std::size_t kGroupsInFlight = 4;

struct Group {
  std::vector<Value> cells;
  std::vector<std::size_t> ends;  // where each row's cells end
};

// Ends the reading side's query when the taking side has failed.
struct Stopped {};

struct Handoff {
  std::mutex m;
  std::condition_variable changed;
  std::deque<Group> full;
  std::vector<Group> spare;  // emptied groups, to be filled again
  std::vector<std::string> names;
  bool done = false;  // the reading side has handed over its last group
  bool stop = false;  // the taking side has failed
  std::exception_ptr error;
};

}  // namespace

void eachRowAhead(Db& db, std::string_view sql, const Params& params, const ReadRow& read, const TakeRow& take) {
  Handoff h;
  // The query on a connection of its own where it can be: the reading side
  // still runs its other statements on the session's.
  const std::unique_ptr<SqliteReader> own = SqliteReader::open(db);
  std::thread reader([&] {
    try {
      Group g;
      auto handOver = [&] {
        std::unique_lock lock(h.m);
        h.changed.wait(lock, [&] { return h.full.size() < kGroupsInFlight || h.stop; });
        if (h.stop) throw Stopped{};
        h.full.push_back(std::move(g));
        g = Group();
        if (!h.spare.empty()) {
          g = std::move(h.spare.back());
          h.spare.pop_back();
        }
        h.changed.notify_all();
      };
      const Db::RowHandler onRow = [&](const std::vector<std::string>& names, const std::vector<Value>& row) {
        if (h.names.empty() && !names.empty()) {
          // Seen by the taking side only after it takes the first group.
          std::lock_guard lock(h.m);
          h.names = names;
        }
        const std::size_t before = g.cells.size();
        if (!read(names, row, g.cells)) {
          g.cells.resize(before);
          return;
        }
        g.ends.push_back(g.cells.size());
        if (g.ends.size() == kRowsPerGroup) handOver();
      };
      if (own) eachSqliteRow(own->handle(), sql, params, onRow);
      else db.each(sql, params, onRow);
      if (!g.ends.empty()) handOver();
    } catch (const Stopped&) {
    } catch (...) {
      std::lock_guard lock(h.m);
      h.error = std::current_exception();
    }
    std::lock_guard lock(h.m);
    h.done = true;
    h.changed.notify_all();
  });

  try {
    for (;;) {
      Group g;
      {
        std::unique_lock lock(h.m);
        h.changed.wait(lock, [&] { return !h.full.empty() || h.done; });
        if (h.error || h.full.empty()) break;
        g = std::move(h.full.front());
        h.full.pop_front();
        h.changed.notify_all();
      }
      std::size_t begin = 0;
      for (const std::size_t end : g.ends) {
        take(h.names, std::span<const Value>(g.cells).subspan(begin, end - begin));
        begin = end;
      }
      g.cells.clear();
      g.ends.clear();
      std::lock_guard lock(h.m);
      h.spare.push_back(std::move(g));
    }
  } catch (...) {
    {
      std::lock_guard lock(h.m);
      h.stop = true;
      h.changed.notify_all();
    }
    reader.join();
    throw;
  }
  reader.join();
  if (h.error) std::rethrow_exception(h.error);
}

}  // namespace cobranca
