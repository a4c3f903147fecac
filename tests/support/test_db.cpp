#include "support/test_db.hpp"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>

#include "session/erp_schema.hpp"

namespace cobranca::test {
namespace fs = std::filesystem;

namespace {
std::string pgServer() {
  const char* s = std::getenv("COBRANCA_TEST_PG");
  return s ? s : "";
}

// "postgresql:///postgres?host=/tmp/x" -> same URL with another database.
std::string withDatabase(const std::string& url, const std::string& name) {
  auto scheme = url.find("://");
  auto slash = url.find('/', scheme + 3);
  auto query = url.find('?');
  std::string base = url.substr(0, slash == std::string::npos ? (query == std::string::npos ? url.size() : query) : slash);
  return base + "/" + name + (query == std::string::npos ? "" : url.substr(query));
}

std::atomic<int> counter{0};
}  // namespace

std::vector<Engine> availableEngines() {
  std::vector<Engine> e{Engine::sqlite};
  if (!pgServer().empty()) e.push_back(Engine::postgresql);
  return e;
}

std::string engineName(const testing::TestParamInfo<Engine>& info) {
  return info.param == Engine::sqlite ? "sqlite" : "postgresql";
}

ScratchDatabase::ScratchDatabase(Engine engine) : engine_(engine) {
  const std::string tag = std::to_string(::getpid()) + "_" + std::to_string(counter++);
  if (engine == Engine::sqlite) {
    dir_ = (fs::temp_directory_path() / ("cobranca_test_" + tag)).string();
    fs::create_directories(dir_);
    server_ = "sqlite:" + dir_ + "/cobranca.db";
  } else {
    pgName_ = "cobranca_test_" + tag;
    Db admin(ConnectionSpec::parse(pgServer()));
    admin.exec("DROP DATABASE IF EXISTS " + pgName_);
    admin.exec("CREATE DATABASE " + pgName_);
    server_ = withDatabase(pgServer(), pgName_);
  }
}

ScratchDatabase::~ScratchDatabase() {
  try {
    if (engine_ == Engine::sqlite) {
      fs::remove_all(dir_);
    } else {
      Db admin(ConnectionSpec::parse(pgServer()));
      admin.exec("DROP DATABASE IF EXISTS " + pgName_ + " WITH (FORCE)");
    }
  } catch (...) {
  }
}

LoginParams DbTest::login(const std::string& company) const {
  LoginParams p;
  p.serverName = scratch_->server();
  p.defaultCompany = company;
  return p;
}

void DbTest::SetUp() {
  scratch_ = std::make_unique<ScratchDatabase>(GetParam());
  if (withSchema_) {
    globalLibrary().connectRaw(login());
    upgradeSchema(globalLibrary().db());
    globalLibrary().afterConnect();
  } else {
    globalLibrary().connectRaw(login());
  }
}

void DbTest::TearDown() {
  globalLibrary().disconnect();
  scratch_.reset();
}

void DbTest::loadDemo() {
  cobranca::loadDemo(db());
  globalLibrary().afterConnect();
}

std::unique_ptr<GlobalLibrary> DbTest::secondSession(const std::string& company) {
  auto g = std::make_unique<GlobalLibrary>();
  g->connect(login(company));
  return g;
}

}  // namespace cobranca::test
