#pragma once
// The remittance file being written. Records go to a hidden temporary file
// beside the target, each followed by CR LF; only commit() renames it to the
// target name. A writer that fails or refuses leaves no file behind (and an
// earlier file of that name untouched), so a person or a transfer program
// never picks up half a remittance.
#include <cstdio>
#include <string>
#include <string_view>

namespace cobranca::writers {

class RemittanceFile {
 public:
  // Creates the temporary file in the target's folder; a missing folder or
  // a folder without write permission fails here with the system's reason.
  explicit RemittanceFile(std::string target);
  ~RemittanceFile();
  RemittanceFile(const RemittanceFile&) = delete;
  RemittanceFile& operator=(const RemittanceFile&) = delete;

  // One record (Windows-1252 bytes, no line end).
  void write(std::string_view record);
  // Flushes to disk and gives the file its name, replacing any file of that name.
  void commit();

  const std::string& target() const { return target_; }
  const std::string& temporaryPath() const { return temp_; }
  long records() const { return records_; }

 private:
  void fail(const char* what);
  std::string target_;
  std::string temp_;
  std::FILE* file_ = nullptr;
  long records_ = 0;
  long long written_ = 0;    // bytes handed to the file
  long long writeback_ = 0;  // where the disk last started taking them
  bool committed_ = false;
};

}  // namespace cobranca::writers
