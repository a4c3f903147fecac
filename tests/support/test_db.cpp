/*
 * Gives each test a scratch database on SQLite or PostgreSQL and connects the global library
 * session to it. SetUp chooses the content, creates the database and then connects; TearDown
 * disconnects before the database is removed. SQLite runs the schema scripts into a new file each
 * time, while PostgreSQL copies a template that stays on the server for later use.
 * COBRANCA_TEST_PG holds the server's URL, and without it only SQLite is offered.
 */
#include "support/test_db.hpp"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstdio>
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

// A fingerprint of the embedded schema (and demo) scripts, so a template
// built from older scripts is never reused.
std::string scriptsFingerprint(bool demo) {
  std::size_t h = 0;
  for (const auto& m : migrations(Engine::postgresql)) h = h * 31 + std::hash<std::string_view>{}(m.sql);
  if (demo) h = h * 31 + 7;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%016zx", h);
  return std::string(demo ? "cobranca_tpl_demo_" : "cobranca_tpl_") + buf;
}

// PostgreSQL copies a template database far faster than it runs the schema
// scripts, so each test process builds the template once (under an advisory
// lock, as tests run in parallel) and every test database is a copy.
std::string pgTemplate(bool demo) {
  const std::string name = scriptsFingerprint(demo);
  Db admin(ConnectionInfo::parse(pgServer()));
  // The lock belongs to this connection's session, so the unlock has to go through admin too.
  admin.exec("SELECT pg_advisory_lock(7571)");
  try {
    // Checked only once the lock is held, so a process that waited for another's build finds the
    // template and skips its own.
    if (admin.scalar("SELECT count(*) FROM pg_database WHERE datname = :n", {{"n", name}}).asInt() == 0) {
      // Built under a working name and renamed last, so the final name never shows a half-built
      // template. A leftover from an interrupted build is dropped first.
      const std::string building = name + "_wip";
      admin.exec("DROP DATABASE IF EXISTS " + building);
      admin.exec("CREATE DATABASE " + building);
      {
        // The inner block closes these connections before the rename, which PostgreSQL refuses
        // while sessions are connected to the database.
        Db db(ConnectionInfo::parse(withDatabase(pgServer(), building)));
        upgradeSchema(db);
        if (demo) {
          GlobalLibrary g;
          LoginParams p;
          p.serverName = withDatabase(pgServer(), building);
          p.defaultCompany = "1";
          g.connect(p);
          loadDemo(g.db(), kDemoFolder);
        }
      }
      admin.exec("ALTER DATABASE " + building + " RENAME TO " + name);
    }
  } catch (...) {
    admin.exec("SELECT pg_advisory_unlock(7571)");
    throw;
  }
  admin.exec("SELECT pg_advisory_unlock(7571)");
  return name;
}
}  // namespace

std::vector<Engine> availableEngines() {
  std::vector<Engine> e{Engine::sqlite};
  if (!pgServer().empty()) e.push_back(Engine::postgresql);
  return e;
}

std::string engineName(const testing::TestParamInfo<Engine>& info) {
  return info.param == Engine::sqlite ? "sqlite" : "postgresql";
}

ScratchDatabase::ScratchDatabase(Engine engine, Content content) : engine_(engine) {
  const std::string tag = std::to_string(::getpid()) + "_" + std::to_string(counter++);
  if (engine == Engine::sqlite) {
    dir_ = (fs::temp_directory_path() / ("cobranca_test_" + tag)).string();
    fs::create_directories(dir_);
    server_ = "sqlite:" + dir_ + "/cobranca.db";
  } else {
    pgName_ = "cobranca_test_" + tag;
    Db admin(ConnectionInfo::parse(pgServer()));
    if (content == Content::empty) {
      admin.exec("CREATE DATABASE " + pgName_);
    } else {
      const std::string tpl = pgTemplate(content == Content::demo);
      admin.exec("CREATE DATABASE " + pgName_ + " TEMPLATE " + tpl);
    }
    server_ = withDatabase(pgServer(), pgName_);
  }
  if (engine == Engine::sqlite && content != Content::empty) {
    GlobalLibrary g;
    LoginParams p;
    p.serverName = server_;
    p.defaultCompany = "1";
    // The new file has no schema yet, so the order matters: raw connection, schema, then
    // afterConnect and the demo data.
    g.connectRaw(p, true);
    upgradeSchema(g.db());
    if (content == Content::demo) {
      g.afterConnect();
      loadDemo(g.db(), kDemoFolder);
    }
  }
}

ScratchDatabase::~ScratchDatabase() {
  // An exception leaving a destructor would end the test program, so a failed removal is
  // swallowed.
  try {
    if (engine_ == Engine::sqlite) {
      fs::remove_all(dir_);
    } else {
      Db admin(ConnectionInfo::parse(pgServer()));
      // FORCE ends sessions still open on the database, which would otherwise make the drop fail.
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
  // withDemo_ counts only when withSchema_ is set.
  const auto content = !withSchema_ ? ScratchDatabase::Content::empty
                       : withDemo_  ? ScratchDatabase::Content::demo
                                    : ScratchDatabase::Content::schema;
  scratch_ = std::make_unique<ScratchDatabase>(GetParam(), content);
  if (withSchema_) globalLibrary().connect(login());
  else globalLibrary().connectRaw(login(), true);
}

void DbTest::TearDown() {
  globalLibrary().disconnect();
  scratch_.reset();
}

void DbTest::loadDemo() {
  // The qualifier is needed: the plain name would find this method instead of the free function.
  cobranca::loadDemo(db(), kDemoFolder);
  globalLibrary().afterConnect();
}

// The caller owns this session, and TearDown's disconnect does not reach it.
std::unique_ptr<GlobalLibrary> DbTest::secondSession(const std::string& company) {
  auto g = std::make_unique<GlobalLibrary>();
  g->connect(login(company));
  return g;
}

}  // namespace cobranca::test
