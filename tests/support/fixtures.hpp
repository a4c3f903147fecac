#pragma once
// Real bank files live beside the project (../shared/fixtures). A developer
// without them gets a skipped test with the reason; CI (the variable CI set)
// gets a failure, so a broken path can never pass as green.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#define COBRANCA_REQUIRE_FIXTURE(path)                                                       \
  do {                                                                                       \
    if (!std::filesystem::exists(path)) {                                                    \
      if (std::getenv("CI")) FAIL() << "fixture missing while CI is set: " << (path);       \
      GTEST_SKIP() << "fixtures not present: " << (path);                                    \
    }                                                                                        \
  } while (0)
