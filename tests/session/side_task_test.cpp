// Work beside the caller: waited for, its error reaches the caller once; a
// task the caller gave up on (the caller failed first) is joined quietly.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

#include "session/side_task.hpp"

namespace cobranca {
namespace {

TEST(SideTask, RunsBesideTheCallerAndHandsOverItsError) {
  std::atomic<int> done{0};
  {
    SideTask task([&] { done = 1; });
    task.wait();
    EXPECT_EQ(done, 1);
  }
  SideTask failing([] { throw std::runtime_error("falhou"); });
  failing.join();  // keeps the error for wait()
  EXPECT_THROW(failing.wait(), std::runtime_error);
  EXPECT_NO_THROW(failing.wait());
  { SideTask forgotten([] { throw std::runtime_error("esquecido"); }); }
}

}  // namespace
}  // namespace cobranca
