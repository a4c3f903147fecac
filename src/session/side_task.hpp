#pragma once
// Work run on a thread of its own beside the caller's, such as a database
// update beside writing a file that needs no database. The caller must not
// touch what the task uses (the connection, above all) until it has joined.
#include <exception>
#include <functional>
#include <thread>
#include <utility>

namespace cobranca {

class SideTask {
 public:
  explicit SideTask(std::function<void()> work)
      : thread_([this, work = std::move(work)] {
          try {
            work();
          } catch (...) {
            error_ = std::current_exception();
          }
        }) {}
  // A task nobody waited for (the caller failed first) is still joined: its
  // error gives way to the caller's.
  ~SideTask() { join(); }
  SideTask(const SideTask&) = delete;
  SideTask& operator=(const SideTask&) = delete;

  // Waits for the task; its error is kept for wait().
  void join() {
    if (thread_.joinable()) thread_.join();
  }
  // Waits for the task and throws its error, if any.
  void wait() {
    join();
    if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
  }

 private:
  std::exception_ptr error_;
  std::thread thread_;  // last: started once error_ exists
};

}  // namespace cobranca
