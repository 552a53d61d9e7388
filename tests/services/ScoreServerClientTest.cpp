#include "services/ScoreServerClient.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <ctime>
#include <memory>

#include "engine/Calendar.h"
#include "engine/PreferenceStore.h"
#include "framework/DailyChallenge.h"
#include "rules/AllGames.h"
#include "server/Api.h"
#include "server/SampleGame.h"
#include "server/SqliteStore.h"
#include "server/Verifier.h"
#include "services/LocalServer.h"

namespace {

using services::HttpCall;
using services::HttpReply;
using testing_support::LocalServer;

class ScoreServerClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    prefs.SetString(services::ScoreServerClient::kAddressKey, "http://scores.test/");
    prefs.SetString(services::ScoreServerClient::kNameKey, "Ada");
    client = std::make_unique<services::ScoreServerClient>(prefs, server);
  }
  // Runs the client for `seconds` of its clock in steps of a frame's worth.
  void Run(double seconds) {
    for (double end = now + seconds; now < end; now += 0.05) client->Tick(now);
  }
  server::SampleGame Ranked(int moves) {
    client->WantSeeds({"blockstack"});
    std::optional<uint64_t> seed;
    for (int i = 0; i < 100 && !(seed = client->TakeSeed("blockstack")); ++i) Run(0.1);
    EXPECT_TRUE(seed.has_value());
    return server::PlayBlockStack(seed.value_or(1), moves);
  }

  engine::PreferenceStore prefs;
  LocalServer server;
  std::unique_ptr<services::ScoreServerClient> client;
  double now = 0;
};

TEST_F(ScoreServerClientTest, OffWithoutAnAddress) {
  prefs.DeleteKey(services::ScoreServerClient::kAddressKey);
  EXPECT_FALSE(client->Enabled());
  client->Submit("blockstack", "AAAA", 10, false);
  Run(5);
  EXPECT_EQ(server.calls, 0);
  EXPECT_EQ(client->Queue().size(), 1u);  // kept for when the player turns it on
}

TEST_F(ScoreServerClientTest, AGameOnAServerSeedIsRankedAndShownOnTheBoard) {
  server::SampleGame g = Ranked(40);
  client->Submit("blockstack", g.text, g.score, false);
  Run(5);
  ASSERT_EQ(client->Queue().size(), 1u);
  EXPECT_EQ(client->Queue()[0].status, "ranked") << client->Queue()[0].reason;
  EXPECT_TRUE(client->HasIdentity());
  std::optional<services::ServerBoard> board;
  client->LoadBoard("blockstack", "all", [&](auto b) { board = b; });
  Run(0.1);
  ASSERT_TRUE(board.has_value());
  ASSERT_EQ(board->top.size(), 1u);
  EXPECT_EQ(board->top[0].name, "Ada");
  EXPECT_EQ(board->top[0].score, g.score);
  ASSERT_TRUE(board->own.has_value());
  EXPECT_EQ(board->own->rank, 1);
  EXPECT_TRUE(board->waiting.empty());
}

TEST_F(ScoreServerClientTest, NothingIsLostOverACloseANetworkDropAndAServerRestart) {
  server::SampleGame g = Ranked(25);
  server.down = true;
  client->Submit("blockstack", g.text, g.score, false);
  Run(10);
  EXPECT_FALSE(client->Reachable());
  EXPECT_EQ(client->Queue()[0].status, "");
  const int tries = server.calls;
  EXPECT_LT(tries, 10) << "retries wait longer and longer";
  // The app closes and opens again on the same save store; the server restarted meanwhile.
  client = std::make_unique<services::ScoreServerClient>(prefs, server);
  server.Start();
  server.down = false;
  // The first answer is lost after the server took the record: the retry is the same one.
  server.loseNextReply = true;
  Run(70);
  ASSERT_EQ(client->Queue().size(), 1u);
  EXPECT_EQ(client->Queue()[0].status, "ranked");
  EXPECT_EQ(server.store.Count("submissions"), 1);
  EXPECT_EQ(server.store.Count("scores"), 3);
}

TEST_F(ScoreServerClientTest, TheNextTryIsNamedAheadSoAnIdlePageWakesForIt) {
  EXPECT_FALSE(client->SecondsToNextTry().has_value()) << "nothing timed before the first tick";
  server::SampleGame g = Ranked(25);
  server.down = true;
  client->Submit("blockstack", g.text, g.score, false);
  Run(3);
  for (int retry = 0; retry < 3; ++retry) {
    client->Tick(now);  // a reply in flight is taken (its arrival wakes the page)
    std::optional<double> wait = client->SecondsToNextTry();
    ASSERT_TRUE(wait.has_value()) << "a failed send waits for a retry the page must wake for";
    ASSERT_GT(*wait, 0);
    const int calls = server.calls;
    client->Tick(now + *wait * 0.99);
    EXPECT_EQ(server.calls, calls) << "no try before the time named";
    now += *wait;
    client->Tick(now);
    EXPECT_FALSE(client->SecondsToNextTry().has_value()) << "the try is in flight";
    client->Tick(now);
    EXPECT_EQ(server.calls, calls + 1) << "the try comes at the time named";
  }
  prefs.DeleteKey(services::ScoreServerClient::kAddressKey);
  EXPECT_FALSE(client->SecondsToNextTry().has_value()) << "an unused client names no time";
}

TEST_F(ScoreServerClientTest, ARefusedGameSaysWhyAndIsNotSentAgain) {
  Run(1);  // an identity first
  server::SampleGame stranger = server::PlayBlockStack(4242, 10);
  client->Submit("blockstack", stranger.text, stranger.score, false);
  client->Submit("blockstack", stranger.text, stranger.score, false);  // the same game: once
  Run(5);
  ASSERT_EQ(client->Queue().size(), 1u);
  EXPECT_EQ(client->Queue()[0].status, "rejected");
  EXPECT_NE(client->Queue()[0].reason.find("not issued"), std::string::npos)
      << client->Queue()[0].reason;
  const int calls = server.calls;
  Run(5);
  EXPECT_EQ(server.calls, calls);
  // Offline, the same game goes to the offline board.
  server::SampleGame offline = server::PlayBlockStack(4343, 10);
  client->Submit("blockstack", offline.text, offline.score, true);
  Run(5);
  EXPECT_EQ(client->Queue().back().status, "ranked");
}

}  // namespace

namespace {

// A finished game's record appearing under a watched key is queued once: ranked when it began
// on a seed the server issued, offline otherwise.
TEST_F(ScoreServerClientTest, NewRecordsUnderTheWatchedKeysAreQueuedOnce) {
  client->WatchRecords({{"blockstack", "blockstack_lastRec"}});
  server::SampleGame ranked = Ranked(15);
  prefs.SetString("blockstack_lastRec", ranked.text);
  Run(5);
  server::SampleGame offline = server::PlayBlockStack(777, 12);
  prefs.SetString("blockstack_lastRec", offline.text);
  Run(5);
  Run(5);
  std::vector<services::QueuedScore> q = client->Queue();
  ASSERT_EQ(q.size(), 2u);
  EXPECT_FALSE(q[0].offline);
  EXPECT_EQ(q[0].score, ranked.score);
  EXPECT_EQ(q[0].status, "ranked");
  EXPECT_TRUE(q[1].offline);
  EXPECT_EQ(q[1].status, "ranked");
  EXPECT_EQ(server.store.Count("submissions"), 2);
}

// A daily's record goes with its date and is ranked on that day's board; a second one of the
// day (a practice game on the same seed) is refused by the server and says why.
TEST_F(ScoreServerClientTest, ADailysRecordGoesToItsDaysBoardOnce) {
  client->WatchRecords({{"blockstack", "blockstack_lastRec"}});
  const engine::Calendar calendar;
  const uint64_t seed = daily::Seed("blockstack", calendar.Today());
  server::SampleGame counted = server::PlayBlockStack(seed, 25);
  prefs.SetString("blockstack_lastRec", counted.text);
  Run(5);
  server::SampleGame practice = server::PlayBlockStack(seed, 8);
  prefs.SetString("blockstack_lastRec", practice.text);
  Run(5);
  std::vector<services::QueuedScore> q = client->Queue();
  ASSERT_EQ(q.size(), 2u);
  EXPECT_EQ(q[0].daily, engine::FormatDate(calendar.TodayDate()));
  EXPECT_FALSE(q[0].offline);
  EXPECT_EQ(q[0].status, "ranked") << q[0].reason;
  EXPECT_EQ(q[1].status, "rejected");
  EXPECT_NE(q[1].reason.find("already sent"), std::string::npos) << q[1].reason;
  std::optional<services::ServerBoard> board;
  client->LoadBoard("blockstack", "day", [&](auto b) { board = b; });
  Run(0.1);
  ASSERT_TRUE(board.has_value());
  ASSERT_EQ(board->top.size(), 1u);
  EXPECT_EQ(board->top[0].score, counted.score);
  EXPECT_EQ(server.store.Count("dailies"), 1);
  // The queue keeps the date across a close.
  services::ScoreServerClient reopened(prefs, server);
  EXPECT_EQ(reopened.Queue()[0].daily, q[0].daily);
}

}  // namespace

namespace {

// A server that answers every request with the same odd reply.
class OddServer : public services::HttpTransport {
 public:
  void Send(HttpCall call, Done done) override {
    calls.push_back(call.method + " " + call.url);
    _waiting.push_back(std::move(done));
  }
  void Poll() override {
    auto waiting = std::move(_waiting);
    _waiting.clear();
    for (auto& done : waiting) done(reply);
  }
  HttpReply reply;
  std::vector<std::string> calls;

 private:
  std::vector<Done> _waiting;
};

// A damaged save store and a server that answers nonsense are read as nothing, never as a stop.
TEST(ScoreServerClientOddInput, DamagedStoreTextAndOddAnswersAreSkipped) {
  engine::PreferenceStore prefs;
  prefs.SetString(services::ScoreServerClient::kAddressKey, "http://odd.test");
  prefs.SetString(services::ScoreServerClient::kQueueKey, R"([1, "x", {"score": "many"}, null])");
  prefs.SetString(services::ScoreServerClient::kSeedsKey,
                  R"({"blockstack": ["abc", "12", 7, "-1"]})");
  OddServer odd;
  services::ScoreServerClient client(prefs, odd);
  EXPECT_EQ(client.TakeSeed("blockstack"), std::optional<uint64_t>(12));
  EXPECT_EQ(client.TakeSeed("blockstack"), std::nullopt);
  ASSERT_EQ(client.Queue().size(), 1u);
  EXPECT_EQ(client.Queue()[0].score, 0);
  for (const char* body : {R"({"player": 5, "secret": []})", "not json", R"([1])",
                           R"({"player": "p", "secret": "s", "seed": 9, "submission": "x",
                               "status": 3, "top": [1, {"rank": "one"}], "you": 4})"}) {
    odd.reply = {201, body, ""};
    for (double t = 0; t < 200; t += 0.5) client.Tick(t);
    odd.reply.status = 202;
    client.Submit("blockstack", "AAAA", 1, true);
    for (double t = 200; t < 400; t += 0.5) client.Tick(t);
    std::optional<services::ServerBoard> board;
    odd.reply.status = 200;
    client.LoadBoard("blockstack", "all", [&](auto b) { board = b; });
    client.Tick(401);
    ASSERT_TRUE(board.has_value()) << body;
  }
  EXPECT_FALSE(odd.calls.empty());
}

}  // namespace
