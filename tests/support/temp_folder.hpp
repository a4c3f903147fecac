#pragma once
// A folder of the test's own under the system's temporary folder, made
// fresh (mkdtemp) and removed with everything in it when the test is done:
// two test programs running at once never share a file.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cctype>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace cobranca::test {

class TempFolder {
 public:
  TempFolder() {
    std::string name = "cobranca_";
    if (const auto* info = testing::UnitTest::GetInstance()->current_test_info()) name += info->name();
    for (char& c : name)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') c = '_';
    std::string pattern = (std::filesystem::temp_directory_path() / (name + ".XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder for the test");
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace cobranca::test
