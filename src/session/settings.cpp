/*
 * Reads name=value settings into a map and answers lookups from the environment first, then from
 * that map. Storing a value updates the map and rewrites the whole file from it through a
 * temporary file and a rename. The scrambler key uses both paths: it is looked up, and generated
 * and stored when the lookup finds nothing.
 */
#include "session/settings.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <vector>

namespace cobranca {
namespace fs = std::filesystem;

namespace {
std::string trim(std::string s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}
}  // namespace

std::string Settings::defaultPath() {
  if (const char* p = std::getenv("COBRANCA_CONFIG"); p && *p) return p;
  fs::path base;
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) base = x;
  else if (const char* h = std::getenv("HOME"); h && *h) base = fs::path(h) / ".config";
  else base = fs::current_path();
  return (base / "cobranca" / "cobranca.conf").string();
}

// A file that cannot be opened gives empty settings, not an error; path_ is kept so that store()
// can create it.
Settings Settings::load(const std::string& path) {
  Settings s;
  s.path_ = path;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    line = trim(line);
    if (line.empty() || line[0] == '#') continue;
    // Only the first '=' splits, so "a=b=c" gives the name "a" and the value "b=c". A repeated
    // name keeps its last value.
    auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    s.file_[trim(line.substr(0, eq))] = trim(line.substr(eq + 1));
  }
  return s;
}

std::optional<std::string> Settings::get(const SettingKey& key) const {
  // An empty variable counts as unset and falls through to the file, where an empty value counts
  // as unset too.
  if (const char* e = std::getenv(key.env); e && *e) return std::string(e);
  if (auto it = file_.find(key.name); it != file_.end() && !it->second.empty()) return it->second;
  return std::nullopt;
}

std::string Settings::getOr(const SettingKey& key, std::string fallback) const {
  auto v = get(key);
  return v ? *v : std::move(fallback);
}

void Settings::store(const SettingKey& key, const std::string& value) {
  file_[key.name] = value;
  fs::path p(path_);
  if (p.has_parent_path()) fs::create_directories(p.parent_path());
  // A new file of our own in the same folder (mkstemp: owner-only, and
  // created, never opened through a name that exists, so a planted
  // "<file>.tmp" link cannot send the secrets elsewhere), then renamed over
  // the settings file.
  const std::string folder = p.has_parent_path() ? p.parent_path().string() : std::string(".");
  std::string pattern = folder + "/." + p.filename().string() + ".XXXXXX";
  // mkstemp writes the chosen name over the X's, so it needs a writable, NUL-terminated buffer.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) throw std::runtime_error("Não foi possível gravar as configurações em " + path_ + ": " + std::strerror(errno));
  const std::string tmp(name.data());
  std::string text = "# cobranca settings; environment variables override these values\n";
  for (const auto& [k, v] : file_) text += k + '=' + v + '\n';
  bool ok = true;
  for (std::size_t done = 0; ok && done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write may take only part of the text; the loop goes on from the bytes already done.
    ok = n > 0;
    if (ok) done += static_cast<std::size_t>(n);
  }
  // The data must reach the disk before the rename, or a crash could leave the settings name on an
  // incomplete file.
  ok = ok && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  if (!ok || std::rename(tmp.c_str(), path_.c_str()) != 0) {
    // Saved first because unlink may change errno.
    const int err = errno;
    ::unlink(tmp.c_str());
    throw std::runtime_error("Não foi possível gravar as configurações em " + path_ + ": " + std::strerror(err));
  }
}

std::string Settings::scramblerKey() {
  if (auto k = get(setting::scramblerKey)) return *k;
  // 47 characters of letters, digits and punctuation.
  static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!#$%&*+-./:;=?@_";
  std::random_device rd;
  // The bounds are inclusive and sizeof counts the final NUL: 78 characters give a size of 79 and
  // indexes 0 to 77.
  std::uniform_int_distribution<std::size_t> pick(0, sizeof alphabet - 2);
  std::string key;
  for (int i = 0; i < 47; ++i) key += alphabet[pick(rd)];
  store(setting::scramblerKey, key);
  return key;
}

Settings& settings() {
  static Settings s = Settings::load();
  return s;
}

}  // namespace cobranca
