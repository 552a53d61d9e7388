/*
 * Builds the server under test in process: a store of the chosen kind, a verifier that judges in
 * the background and the API on top, with the test's clock for both. SetStore chooses the
 * database, FreshStore empties it for a test, and SameStore opens the same data once more. The
 * helpers hand requests straight to the API without a socket and take a client's steps in order:
 * create a player, fetch a seed, submit a record, ask for its status.
 */
#include "ServerFixture.h"

#include <unistd.h>

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <pqxx/pqxx>
#include <stdexcept>

#include "server/PostgresStore.h"
#include "server/SampleGame.h"
#include "server/SqliteStore.h"

namespace servertest {

namespace {

// A static inside a function is built on first use, so it is ready whatever order the source files
// are initialised in.
std::string& Kind() {
  static std::string kind = "sqlite";
  return kind;
}

std::string& PostgresUrl() {
  static std::string url;
  return url;
}

std::filesystem::path& SqliteFolder() {
  static std::filesystem::path folder;
  return folder;
}

}  // namespace

void SetStore(const std::string& kind, const std::string& postgresUrl) {
  Kind() = kind;
  PostgresUrl() = postgresUrl;
}

const std::string& StoreKind() {
  return Kind();
}

// Each call gives a separate store object on the same data, which lets a test act as a restarted
// or a second server.
std::unique_ptr<server::Store> SameStore() {
  if (Kind() == "postgres") return std::make_unique<server::PostgresStore>(PostgresUrl(), 4);
  return std::make_unique<server::SqliteStore>((SqliteFolder() / "scores.db").string());
}

std::unique_ptr<server::Store> FreshStore() {
  if (Kind() == "postgres") {
    auto store = std::make_unique<server::PostgresStore>(PostgresUrl(), 4);
    store->DropAll();
    // Opened again after the drop, because opening a store is what brings its schema up to date.
    return SameStore();
  }
  // The folder of the previous test is removed here, just before a new one takes its place.
  if (!SqliteFolder().empty()) std::filesystem::remove_all(SqliteFolder());
  char pattern[] = "/tmp/orbfall-server-test-XXXXXX";
  SqliteFolder() = mkdtemp(pattern);
  return SameStore();
}

// Goes around the store class to put the database into a state that class would not produce. SQL
// that fails throws, so a test cannot go on with a half-prepared store.
void ExecOnStore(const std::string& sql) {
  if (Kind() == "postgres") {
    pqxx::connection c(PostgresUrl());
    pqxx::work w(c);
    w.exec(sql);
    // Without the commit pqxx would roll the work back when `w` goes.
    w.commit();
    return;
  }
  sqlite3* db = nullptr;
  const std::string file = (SqliteFolder() / "scores.db").string();
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) throw std::runtime_error("cannot open " + file);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  // Copied before sqlite3_free releases the message.
  const std::string why = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  if (rc != SQLITE_OK) throw std::runtime_error("store: " + why);
}

Played PlayBlockStack(uint64_t seed, int moves, int64_t coins) {
  server::SampleGame g = server::PlayBlockStack(seed, moves, coins);
  return {g.text, g.score, g.level, g.moves};
}

void ServerTest::SetUp() {
  verifierConfig.workers = 2;
  limits.newPlayersBurst = 1000;  // the rate test sets its own
  store = FreshStore();
  Restart(limits);
}

void ServerTest::Restart(server::Limits l) {
  limits = l;
  api.reset();
  // The new verifier is built before the assignment destroys the old one. Stopping the old one
  // first keeps two from working on the store at once.
  if (verifier) verifier->Stop();
  verifier =
      std::make_unique<server::Verifier>(*store, verifierConfig, [this] { return now.load(); });
  api = std::make_unique<server::Api>(
      *store, *verifier, limits, [this] { return now.load(); },
      [this](const std::string& line) {
        std::lock_guard<std::mutex> hold(logLock);
        log.push_back(line);
      });
}

void ServerTest::TearDown() {
  api.reset();
  verifier.reset();
  store.reset();
}

// Splits off the query as a web server would, but without percent-decoding, so values must be
// given as they are meant. "board=week&limit=5" is 18 characters long: the first pair ends at 10,
// the second at 18, and `at` becomes 19, which ends the loop.
server::Response ServerTest::Call(const std::string& method, const std::string& path,
                                  const std::string& body, const std::string& secret,
                                  const std::string& address) {
  server::Request r;
  r.method = method;
  size_t q = path.find('?');
  r.path = path.substr(0, q);
  if (q != std::string::npos) {
    std::string rest = path.substr(q + 1);
    size_t at = 0;
    while (at <= rest.size()) {
      size_t amp = rest.find('&', at);
      if (amp == std::string::npos) amp = rest.size();
      std::string pair = rest.substr(at, amp - at);
      size_t eq = pair.find('=');
      r.query[pair.substr(0, eq)] = eq == std::string::npos ? "" : pair.substr(eq + 1);
      at = amp + 1;
    }
  }
  r.body = body;
  r.address = address;
  // An empty secret sends no authorization at all, which is how the tests play a client without a
  // token.
  if (!secret.empty()) r.authorization = "Bearer " + secret;
  return api->Handle(r);
}

ServerTest::Who ServerTest::NewPlayer(const std::string& name, const std::string& address) {
  server::Response r =
      Call("POST", "/v1/players", nlohmann::json{{"name", name}}.dump(), "", address);
  EXPECT_EQ(r.status, 201) << r.body;
  auto j = nlohmann::json::parse(r.body);
  return {j.value("player", ""), j.value("secret", "")};
}

uint64_t ServerTest::NewSeed(const Who& who, const std::string& game) {
  server::Response r = Call("POST", "/v1/seeds",
                            nlohmann::json{{"player", who.id}, {"game", game}}.dump(), who.secret);
  EXPECT_EQ(r.status, 201) << r.body;
  // The seed travels as decimal text, since a 64-bit value does not fit every JSON reader's
  // numbers.
  return std::stoull(nlohmann::json::parse(r.body).value("seed", "0"));
}

server::Response ServerTest::Submit(const Who& who, const std::string& record, int64_t score,
                                    bool offline, const std::string& daily) {
  nlohmann::json body = {{"player", who.id}, {"record", record}, {"score", score}};
  // Both fields are left out unless asked for, so a plain submission is sent without them.
  if (offline) body["offline"] = true;
  if (!daily.empty()) body["daily"] = daily;
  return Call("POST", "/v1/records", body.dump(), who.secret);
}

nlohmann::json ServerTest::Status(const Who& who, int64_t submission) {
  server::Response r = Call("GET", "/v1/records/" + std::to_string(submission), "", who.secret);
  EXPECT_EQ(r.status, 200) << r.body;
  return nlohmann::json::parse(r.body);
}

// A negative claim stands for the true score. The wait before Status makes the result a verdict
// and not "pending".
nlohmann::json ServerTest::PlayAndRank(const Who& who, int moves, int64_t claimed) {
  Played p = PlayBlockStack(NewSeed(who), moves);
  server::Response r = Submit(who, p.text, claimed < 0 ? p.score : claimed);
  EXPECT_EQ(r.status, 202) << r.body;
  verifier->WaitIdle();
  return Status(who, nlohmann::json::parse(r.body).value("submission", int64_t{0}));
}

std::string ServerTest::AllLog() {
  // The API's log callback takes the same lock, so lines may arrive from other threads meanwhile.
  std::lock_guard<std::mutex> hold(logLock);
  std::string all;
  for (const auto& l : log) all += l + "\n";
  return all;
}

}  // namespace servertest
