#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/Api.h"
#include "server/Store.h"
#include "server/Verifier.h"

namespace servertest {

// Which store the suite runs on: "sqlite" (a file in a temporary folder) or "postgres" (a
// cluster the test program starts in a temporary folder, or ORBFALL_TEST_POSTGRES's URL).
const std::string& StoreKind();
void SetStore(const std::string& kind, const std::string& postgresUrl);
// A fresh, empty store of that kind; `again` opens the same one once more (a restart, or a
// second server process on the same database).
std::unique_ptr<server::Store> FreshStore();
std::unique_ptr<server::Store> SameStore();
// Runs SQL on the current store's database behind the store's back (to set up an old schema).
void ExecOnStore(const std::string& sql);

// A Block Stack record on `seed`: `moves` stops of the row at the place that keeps most blocks
// (or fewer when the game ends first), with the score it reaches.
struct Played {
  std::string text;  // base64, as a client sends it
  int64_t score = 0;
  int level = 1;
  long moves = 0;
};
Played PlayBlockStack(uint64_t seed, int moves, int64_t coins = 0);

// A store, a verifier and the API, with a clock the test sets and the log kept.
class ServerTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  void Restart(server::Limits limits);

  server::Response Call(const std::string& method, const std::string& path,
                        const std::string& body = "", const std::string& secret = "",
                        const std::string& address = "10.0.0.1");
  struct Who {
    std::string id, secret;
  };
  Who NewPlayer(const std::string& name, const std::string& address = "10.0.0.1");
  uint64_t NewSeed(const Who& who, const std::string& game = "blockstack");
  server::Response Submit(const Who& who, const std::string& record, int64_t score,
                          bool offline = false, const std::string& daily = "");
  // Submits a game on a fresh seed and waits for its verdict; the final status.
  nlohmann::json PlayAndRank(const Who& who, int moves, int64_t claimed = -1);
  nlohmann::json Status(const Who& who, int64_t submission);
  std::string AllLog();

  std::atomic<int64_t> now{1798761600};  // 2027-01-01T00:00:00Z, a Friday
  server::Limits limits;
  server::Verifier::Config verifierConfig;
  std::unique_ptr<server::Store> store;
  std::unique_ptr<server::Verifier> verifier;
  std::unique_ptr<server::Api> api;
  std::mutex logLock;
  std::vector<std::string> log;
};

}  // namespace servertest
