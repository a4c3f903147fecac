#include "writers/remittance_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace cobranca::writers {
namespace {

constexpr long long kWritebackBytes = 8 << 20;

std::string folderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

RemittanceFile::RemittanceFile(std::string target) : target_(std::move(target)) {
  if (nameOf(target_).empty()) throw std::runtime_error("Nome do arquivo de remessa vazio: " + target_);
  // Hidden and with a suffix of its own, so that a program that collects
  // "*.REM" or "CB*" from the folder never sees it.
  std::string pattern = folderOf(target_) + "/." + nameOf(target_) + ".tmp.XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  const int fd = ::mkstemp(buf.data());
  if (fd < 0)
    throw std::runtime_error("Não foi possível criar o arquivo de remessa " + target_ + ": " + std::strerror(errno));
  temp_.assign(buf.data());
  // mkstemp creates the file for its owner only; the remittance gets the
  // permissions any file the user creates gets.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  file_ = ::fdopen(fd, "wb");
  if (!file_) {
    ::close(fd);
    ::unlink(temp_.c_str());
    throw std::runtime_error("Não foi possível criar o arquivo de remessa " + target_ + ": " + std::strerror(errno));
  }
  std::setvbuf(file_, nullptr, _IOFBF, 1 << 20);
}

RemittanceFile::~RemittanceFile() {
  if (committed_) return;
  if (file_) std::fclose(file_);
  ::unlink(temp_.c_str());
}

void RemittanceFile::fail(const char* what) {
  const int err = errno;
  throw std::runtime_error(std::string("Erro ao ") + what + " o arquivo de remessa " + target_ + ": " +
                           std::strerror(err));
}

void RemittanceFile::write(std::string_view record) {
  if (!file_) throw std::logic_error("Arquivo de remessa já fechado.");
  if (std::fwrite(record.data(), 1, record.size(), file_) != record.size() || std::fwrite("\r\n", 1, 2, file_) != 2)
    fail("gravar");
  ++records_;
  written_ += static_cast<long long>(record.size()) + 2;
  // A large file starts going to disk while the rest is written, so that
  // commit() waits for its tail instead of the whole of it. Only a head
  // start: commit() still makes the file durable, and reports any error.
  if (written_ - writeback_ >= kWritebackBytes && std::fflush(file_) == 0) {
    ::sync_file_range(::fileno(file_), writeback_, 0, SYNC_FILE_RANGE_WRITE);
    writeback_ = written_;
  }
}

void RemittanceFile::commit() {
  if (!file_) throw std::logic_error("Arquivo de remessa já fechado.");
  if (std::fflush(file_) != 0 || ::fsync(::fileno(file_)) != 0) fail("gravar");
  std::FILE* f = file_;
  file_ = nullptr;
  if (std::fclose(f) != 0) fail("fechar");
  if (std::rename(temp_.c_str(), target_.c_str()) != 0) fail("renomear");
  committed_ = true;
}

}  // namespace cobranca::writers
