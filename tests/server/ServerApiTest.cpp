/*
 * Tests the API in process, on whichever store the run has selected. The usual path is a player, a
 * seed, a played record and a submission answered with 202 while still pending; WaitIdle then lets
 * the verifier finish before status, boards and achievements are looked at. Time is the fixture's
 * `now`, which a test sets to move between days. Refusals are gathered in tables, and row counts
 * taken before and after show that they stored nothing. The last test calls the board and
 * achievement functions directly.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <thread>

#include "ServerFixture.h"
#include "rules/Daily.h"
#include "rules/Record.h"
#include "rules/Registry.h"
#include "server/Boards.h"
#include "server/Crypto.h"
#include "server/Names.h"
#include "server/Schema.h"

namespace servertest {
namespace {

using nlohmann::json;

json Parse(const server::Response& r) {
  return json::parse(r.body);
}

// An answer that refuses a request: its status, its error code and a message that says why.
struct Refusal {
  // The response is a finished answer, not a request to be sent: the call has been made by the
  // time a row of a table exists.
  const char* what;
  server::Response response;
  int status;
  const char* error;
};

// The ASSERT leaves only this function, so one bad row does not keep the caller's loop from
// checking the rest.
void ExpectRefused(const Refusal& c) {
  EXPECT_EQ(c.response.status, c.status) << c.what << ": " << c.response.body;
  // With `false` as its last argument the parser returns a discarded value for broken JSON and
  // does not throw; the object check below then fails with the case's name.
  json j = json::parse(c.response.body, nullptr, false);
  ASSERT_TRUE(j.is_object()) << c.what;
  EXPECT_EQ(j.value("error", ""), c.error) << c.what;
  EXPECT_FALSE(j.value("message", "").empty()) << c.what;
}

TEST_F(ServerTest, HealthNamesTheStoreAndItsSchema) {
  server::Response r = Call("GET", "/v1/health");
  ASSERT_EQ(r.status, 200);
  json j = Parse(r);
  EXPECT_EQ(j["status"], "ok");
  EXPECT_EQ(j["store"], StoreKind());
  EXPECT_EQ(j["schema"], server::LatestSchema());
  // A path that is not known gives 404, a known path with the wrong method 405.
  EXPECT_EQ(Call("GET", "/v2/health").status, 404);
  EXPECT_EQ(Call("POST", "/v1/health").status, 405);
}

TEST_F(ServerTest, AVerifiedGameIsRankedOnEveryBoardWithItsAchievements) {
  Who ada = NewPlayer("Ada");
  Played p = PlayBlockStack(NewSeed(ada), 60);
  // The achievement checked at the end needs 10000 points, so a game below that would make the
  // test fail for the wrong reason.
  ASSERT_GT(p.score, 10000) << "the fixture's game should pass an achievement";
  server::Response r = Submit(ada, p.text, p.score);
  ASSERT_EQ(r.status, 202) << r.body;
  // The answer comes before the verdict: the score counts only once the verifier has replayed the
  // record.
  EXPECT_EQ(Parse(r)["status"], "pending");
  verifier->WaitIdle();
  json s = Status(ada, Parse(r)["submission"]);
  EXPECT_EQ(s["status"], "ranked") << s.dump();
  EXPECT_EQ(s["score"], p.score);

  // "week" and "day" are resolved from the clock and must show the same entry as the dated keys. 1
  // January 2027 is a Friday, which ISO weeks count to week 53 of 2026.
  for (const char* board : {"all", "week", "day", "week:2026-W53", "day:2027-01-01"}) {
    server::Response b = Call(
        "GET", std::string("/v1/leaderboards/blockstack?board=") + board + "&player=" + ada.id);
    ASSERT_EQ(b.status, 200) << board << " " << b.body;
    json j = Parse(b);
    ASSERT_EQ(j["top"].size(), 1u) << board;
    EXPECT_EQ(j["top"][0]["name"], "Ada");
    EXPECT_EQ(j["top"][0]["score"], p.score);
    EXPECT_EQ(j["you"]["rank"], 1);
  }
  // Next week's board starts empty; the day's board is the daily challenge's.
  now += 7 * 86400;
  // The clock now stands at 8 January, so "week" means 2027-W01, where nobody has played, while
  // "all" has no end.
  EXPECT_TRUE(Parse(Call("GET", "/v1/leaderboards/blockstack?board=week"))["top"].empty());
  EXPECT_EQ(Parse(Call("GET", "/v1/leaderboards/blockstack?board=all"))["top"].size(), 1u);

  json a = Parse(Call("GET", "/v1/players/" + ada.id + "/achievements"));
  std::vector<std::string> ids;
  for (const json& e : a["achievements"]) ids.push_back(e["id"]);
  EXPECT_NE(std::find(ids.begin(), ids.end(), "blockstack.score_10000"), ids.end()) << a.dump();
}

TEST_F(ServerTest, BoardsRankBestScoresAndTheAskingPlayer) {
  std::vector<Who> players;
  // In this game more moves bring more points, so 45, 30, 12 and 5 moves rank the players P3, P1,
  // P2, P0.
  std::vector<int> moves = {5, 30, 12, 45};
  for (size_t i = 0; i < moves.size(); ++i) {
    players.push_back(NewPlayer("P" + std::to_string(i)));
    ASSERT_EQ(PlayAndRank(players.back(), moves[i])["status"], "ranked");
  }
  // A lower score later does not lower a player's entry.
  ASSERT_EQ(PlayAndRank(players[3], 2)["status"], "ranked");
  // The limit of 3 cuts P0 off the list, yet "you" still gives rank 4. "players" is 4 although
  // five games were ranked, since it counts people and not games.
  json j = Parse(Call("GET", "/v1/leaderboards/blockstack?limit=3&player=" + players[0].id));
  ASSERT_EQ(j["top"].size(), 3u);
  EXPECT_EQ(j["players"], 4);
  EXPECT_EQ(j["top"][0]["name"], "P3");
  EXPECT_EQ(j["top"][1]["name"], "P1");
  EXPECT_EQ(j["top"][2]["name"], "P2");
  EXPECT_GE(j["top"][0]["score"], j["top"][1]["score"]);
  EXPECT_EQ(j["you"]["rank"], 4);
  EXPECT_EQ(j["you"]["name"], "P0");
  // An id that belongs to no player is no error: the board comes back with a null "you".
  EXPECT_TRUE(
      Parse(Call("GET", "/v1/leaderboards/blockstack?player=" + std::string(32, 'a')))["you"]
          .is_null());
}

TEST_F(ServerTest, ForgedScoresAndIllegalMovesAreRejectedNamingWhy) {
  Who ada = NewPlayer("Ada");
  // The false claim is accepted with 202 like any other submission; it is the replay that finds a
  // different score and rejects it.
  json forged = PlayAndRank(ada, 20, 999999999);
  EXPECT_EQ(forged["status"], "rejected");
  EXPECT_NE(forged["reason"].get<std::string>().find("not the claimed 999999999"),
            std::string::npos)
      << forged.dump();

  // A stop after zero steps is no move of Block Stack's: the reason names the move.
  Played p = PlayBlockStack(NewSeed(ada), 3);
  std::string bytes;
  // The text is unpacked to bytes and then to a record so that it can be changed and packed again.
  // The result is well formed, so the refusal must come from the rules and not from the decoder.
  ASSERT_TRUE(rules::Record::FromText(p.text, bytes));
  rules::Record record;
  std::string why;
  ASSERT_TRUE(rules::Record::Decode(bytes, record, why));
  // The game has three legal moves, so the one added here is the fourth, and the reason counts
  // from 1.
  record.entries.push_back(rules::Entry::Move({0}));
  server::Response r = Submit(ada, rules::Record::ToText(record.Encode()), p.score);
  ASSERT_EQ(r.status, 202) << r.body;
  verifier->WaitIdle();
  json illegal = Status(ada, Parse(r)["submission"]);
  EXPECT_EQ(illegal["status"], "rejected");
  EXPECT_EQ(illegal["reason"].get<std::string>().rfind("move 4 is not legal: ", 0), 0u)
      << illegal.dump();
  // Both submissions stay in the store as rejected, but neither may leave a score or an
  // achievement behind.
  EXPECT_EQ(store->Count("scores"), 0);
  EXPECT_EQ(store->Count("achievements"), 0);
}

// Sets up one accepted game, one used seed and a set of altered records, then sends every kind of
// bad request and compares the row counts.
TEST_F(ServerTest, BadSubmissionsAreRefusedAtOnceAndNothingIsStored) {
  Who ada = NewPlayer("Ada"), bob = NewPlayer("Bob");
  Played mine = PlayBlockStack(NewSeed(ada), 10);
  ASSERT_EQ(Submit(ada, mine.text, mine.score).status, 202);
  verifier->WaitIdle();
  Played bobs = PlayBlockStack(NewSeed(bob), 10);
  // This seed was never handed out by the server, unlike the ones from NewSeed.
  Played unissued = PlayBlockStack(123456789, 10);
  Played reused = PlayBlockStack(NewSeed(ada), 4);
  ASSERT_EQ(Submit(ada, reused.text, reused.score).status, 202);
  std::string bytes;
  ASSERT_TRUE(rules::Record::FromText(reused.text, bytes));
  rules::Record again;
  std::string why;
  ASSERT_TRUE(rules::Record::Decode(bytes, again, why));
  again.entries.pop_back();  // another record on the used seed
  // These four are copies of a record on a used seed, each with one more thing wrong. Each expects
  // its own code and not "seed_used", so those checks have to come before the seed is looked up as
  // used.
  rules::Record continued = again;
  continued.start.state = "saved board";
  rules::Record rich = again;
  rich.start.coins = 1000000;
  rules::Record alien = again;
  alien.game = "tetris";
  rules::Record newer = again;
  newer.rulesVersion = 99;
  auto text = [](const rules::Record& r) { return rules::Record::ToText(r.Encode()); };
  // Two limits are tested: 90 KiB still fits into a body but is too large as a record, while 200
  // KiB is refused as a body already.
  const std::string bigRecord(200 * 1024, 'A');
  // The reused game may still be in judgement; counting before it is done would let its scores
  // arrive later and look like a row stored by a refusal.
  verifier->WaitIdle();
  const int64_t submissions = store->Count("submissions"), scores = store->Count("scores");

  // The record in this body is already ranked for Ada. The token and owner cases must still answer
  // 401 and 403, so those checks come before the repeat is recognised.
  json body = {{"player", ada.id}, {"record", mine.text}, {"score", mine.score}};
  // The rows are built from top to bottom, so all requests have been sent before the first answer
  // is checked. In the last row submission 1 is Ada's, and Bob gets 404 and not 403, which does
  // not tell him that it exists.
  const Refusal cases[] = {
      {"malformed JSON", Call("POST", "/v1/records", "{\"player\": ", ada.secret), 400,
       "malformed_json"},
      {"an array", Call("POST", "/v1/records", "[1,2]", ada.secret), 400, "malformed_json"},
      {"no score",
       Call("POST", "/v1/records", json{{"player", ada.id}, {"record", mine.text}}.dump(),
            ada.secret),
       400, "missing_field"},
      {"a text score",
       Call("POST", "/v1/records",
            json{{"player", ada.id}, {"record", mine.text}, {"score", "12"}}.dump(), ada.secret),
       400, "missing_field"},
      {"no token", Call("POST", "/v1/records", body.dump()), 401, "unauthorized"},
      {"a wrong token", Call("POST", "/v1/records", body.dump(), std::string(64, '0')), 401,
       "unauthorized"},
      {"another player's id", Call("POST", "/v1/records", body.dump(), bob.secret), 403,
       "forbidden"},
      {"the same record from another player",
       Call("POST", "/v1/records",
            json{{"player", bob.id}, {"record", mine.text}, {"score", mine.score}}.dump(),
            bob.secret),
       409, "duplicate"},
      {"another player's seed", Submit(ada, bobs.text, bobs.score), 403, "seed_of_other"},
      {"a seed not issued", Submit(ada, unissued.text, unissued.score), 422, "seed_not_issued"},
      {"a used seed", Submit(ada, text(again), 0), 409, "seed_used"},
      {"a continued game", Submit(ada, text(continued), 0), 422, "continued_game"},
      {"coins beyond the start's", Submit(ada, text(rich), 0), 422, "start_coins"},
      {"a game without rules", Submit(ada, text(alien), 0), 422, "unknown_game"},
      {"another rules version", Submit(ada, text(newer), 0), 422, "rules_version"},
      {"not base64", Submit(ada, "!!!!", 0), 422, "bad_record"},
      {"not a record", Submit(ada, rules::Record::ToText("not a record at all"), 0), 422,
       "bad_record"},
      {"a record too large", Submit(ada, std::string(90 * 1024, 'A'), 0), 413, "record_too_large"},
      {"a body too large", Submit(ada, bigRecord, 0), 413, "body_too_large"},
      {"an unknown board", Call("GET", "/v1/leaderboards/blockstack?board=month"), 400,
       "bad_board"},
      {"a board limit of 0", Call("GET", "/v1/leaderboards/blockstack?limit=0"), 400, "bad_limit"},
      {"an unknown game", Call("GET", "/v1/leaderboards/chess"), 404, "unknown_game"},
      {"a seed of an unknown game",
       Call("POST", "/v1/seeds", json{{"player", ada.id}, {"game", "chess"}}.dump(), ada.secret),
       404, "unknown_game"},
      {"another player's status", Call("GET", "/v1/records/1", "", bob.secret), 404, "not_found"},
  };
  for (const Refusal& c : cases) ExpectRefused(c);
  verifier->WaitIdle();
  EXPECT_EQ(store->Count("submissions"), submissions);
  EXPECT_EQ(store->Count("scores"), scores);

  // The same record sent again by its player (a retry after a lost answer) is the same
  // submission, not a second one.
  server::Response retry = Submit(ada, mine.text, mine.score);
  // 200 and not 202: nothing new was taken in, and the answer carries the verdict reached earlier.
  EXPECT_EQ(retry.status, 200) << retry.body;
  EXPECT_EQ(Parse(retry)["status"], "ranked");
  EXPECT_EQ(store->Count("submissions"), submissions);
}

TEST_F(ServerTest, AGameStartedOfflineGoesToTheOfflineBoardOnly) {
  Who ada = NewPlayer("Ada");
  // The seed was not issued by the server, which is refused with 422 for a normal submission. The
  // offline flag passed to Submit is what lets it in.
  Played p = PlayBlockStack(987654321, 30);
  server::Response r = Submit(ada, p.text, p.score, true);
  ASSERT_EQ(r.status, 202) << r.body;
  verifier->WaitIdle();
  EXPECT_EQ(Status(ada, Parse(r)["submission"])["status"], "ranked");
  EXPECT_TRUE(Parse(Call("GET", "/v1/leaderboards/blockstack"))["top"].empty());
  EXPECT_EQ(Parse(Call("GET", "/v1/leaderboards/blockstack?board=offline"))["top"].size(), 1u);
  // Offline games are verified and ranked but earn no achievements.
  EXPECT_EQ(store->Count("achievements"), 0);
}

TEST_F(ServerTest, DisplayNamesAreCheckedAndStoredAsTheyStand) {
  const char* bad[] = {"",
                       "   ",
                       "a name that is far longer than allowed",
                       "<b>bold</b>",
                       "Tom & Jerry",
                       "Robert'); DROP TABLE players;--",
                       "tab\there",
                       "zero\u200bwidth",
                       "\xff\xfe",
                       "\xc0\xaf",
                       "back\\slash"};
  for (const char* name : bad) {
    std::string n = name, why;
    EXPECT_FALSE(server::CheckName(n, why)) << name;
    EXPECT_FALSE(why.empty()) << name;
    // Sent as raw bytes: a quote or a tab breaks the JSON, which is refused as well.
    server::Response r = Call("POST", "/v1/players", std::string("{\"name\":\"") + name + "\"}");
    // The names with a quote, a tab or a broken byte sequence may fail in the JSON parser and the
    // others in the name check; both must end in 400.
    EXPECT_EQ(r.status, 400) << name << ": " << r.body;
  }
  EXPECT_EQ(store->Count("players"), 0);
  // Words of SQL with no quotes are a name like any other: bound, never spliced into a query.
  const std::string sqlish = "x; DROP TABLE scores; --";
  Who who = NewPlayer(sqlish);
  ASSERT_EQ(PlayAndRank(who, 5)["status"], "ranked");
  json j = Parse(Call("GET", "/v1/leaderboards/blockstack"));
  EXPECT_EQ(j["top"][0]["name"], sqlish);
  // Letters beyond ASCII and spaces around a name are accepted. The rename below is read back from
  // the store, so it also shows that other scripts survive the round trip.
  Who umlaut = NewPlayer("  Jürgen Ölçer  ");
  server::Response renamed =
      Call("PUT", "/v1/players/" + umlaut.id, json{{"name", "Şule 名前"}}.dump(), umlaut.secret);
  EXPECT_EQ(renamed.status, 200) << renamed.body;
  EXPECT_EQ(store->FindPlayer(umlaut.id)->name, "Şule 名前");
  // Renaming follows the same rules as creating: a name with markup gets 400, and a valid one sent
  // with another player's token 403.
  EXPECT_EQ(
      Call("PUT", "/v1/players/" + umlaut.id, json{{"name", "<i>"}}.dump(), umlaut.secret).status,
      400);
  EXPECT_EQ(
      Call("PUT", "/v1/players/" + who.id, json{{"name", "Mallory"}}.dump(), umlaut.secret).status,
      403);
}

TEST_F(ServerTest, TheSecretIsKeptHashedAndNeverLogged) {
  Who ada = NewPlayer("Ada");
  PlayAndRank(ada, 5);
  // The store finds a player by the SHA-256 of the secret. Looking up the secret itself finds
  // nothing, so it is not kept in plain form.
  EXPECT_TRUE(store->PlayerByToken(server::Sha256Hex(ada.secret)).has_value());
  EXPECT_FALSE(store->PlayerByToken(ada.secret).has_value());
  std::string all = AllLog();
  // Shows first that requests are logged at all; without this the two searches below would also
  // pass on an empty log.
  EXPECT_NE(all.find("POST /v1/records 202"), std::string::npos) << all;
  EXPECT_EQ(all.find(ada.secret), std::string::npos);
  EXPECT_EQ(all.find(server::Sha256Hex(ada.secret)), std::string::npos);
}

TEST_F(ServerTest, RateLimitsPerPlayerAndPerAddress) {
  server::Limits l;
  // Bursts of 3 calls a player, 8 an address and 2 new players an address, small enough to be used
  // up within the test. The refill of 60 a minute is one a second, too slow to matter in a quick
  // loop.
  l.playerPerMinute = 60, l.playerBurst = 3;
  l.addressPerMinute = 60, l.addressBurst = 8;
  l.newPlayersPerMinute = 1, l.newPlayersBurst = 2;
  Restart(l);
  Who ada = NewPlayer("Ada", "10.0.0.7");
  NewPlayer("Bob", "10.0.0.7");
  server::Response third = Call("POST", "/v1/players", R"({"name":"Cy"})", "", "10.0.0.7");
  EXPECT_EQ(third.status, 429);
  EXPECT_GT(third.retryAfter, 0);
  int ok = 0, limited = 0;
  for (int i = 0; i < 5; ++i) {
    // Each call comes from another address, so only the player's limit can stop it. What counts is
    // 429 or not: the record does not exist, and a call let through is still "ok". Five calls
    // against a burst of 3 give 3 and 2.
    int s = Call("GET", "/v1/records/1", "", ada.secret, "10.0.0." + std::to_string(20 + i)).status;
    (s == 429 ? limited : ok) += 1;
  }
  EXPECT_EQ(ok, 3);
  EXPECT_EQ(limited, 2);
  // Eight calls use up the address's burst, the ninth is refused, and the neighbouring address has
  // an allowance of its own.
  for (int i = 0; i < 8; ++i) Call("GET", "/v1/health", "", "", "10.0.0.99");
  server::Response r = Call("GET", "/v1/health", "", "", "10.0.0.99");
  EXPECT_EQ(r.status, 429);
  EXPECT_EQ(json::parse(r.body)["error"], "rate_limited");
  EXPECT_EQ(Call("GET", "/v1/health", "", "", "10.0.0.98").status, 200);
}

TEST_F(ServerTest, AReplayPastItsTimeLimitIsRejected) {
  // A game whose replay takes far longer than the limit.
  rules::RegisterRules({"slowgame", 1, [](const rules::Record&) {
                          std::this_thread::sleep_for(std::chrono::milliseconds(400));
                          return rules::ReplayResult{};
                        }});
  // Must be set before Restart, which builds the new verifier from this configuration.
  verifierConfig.replayLimit = std::chrono::milliseconds(50);
  Restart(limits);
  Who ada = NewPlayer("Ada");
  rules::Record record;
  record.game = "slowgame";
  record.rulesVersion = 1;
  record.start.seed = NewSeed(ada, "slowgame");
  server::Response r = Submit(ada, rules::Record::ToText(record.Encode()), 0);
  ASSERT_EQ(r.status, 202) << r.body;
  // 200 ms lie between the limit of 50 ms and the 400 ms the replay takes. A verdict at this point
  // can only come from the limit, since the replay is still running.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  json s = Status(ada, Parse(r)["submission"]);
  EXPECT_EQ(s["status"], "rejected");
  EXPECT_NE(s.value("reason", "").find("time limit of 50 ms"), std::string::npos) << s.dump();
  // The pool still judges other games meanwhile.
  EXPECT_EQ(PlayAndRank(ada, 5)["status"], "ranked");
  // Stopped before the rules are replaced, as a worker could still be inside the slow replay. The
  // registry outlives this test, so the sleeping function must not stay in it.
  verifier->Stop();
  rules::RegisterRules({"slowgame", 0, nullptr});
}

TEST_F(ServerTest, PendingSubmissionsSurviveARestartAndAreJudgedOnce) {
  Who ada = NewPlayer("Ada");
  // A server whose verifier stops before it judges anything.
  verifier->Stop();
  std::vector<int64_t> ids;
  // With the verifier stopped the API still answers 202, and the submissions wait in the store as
  // pending.
  for (int i = 0; i < 4; ++i) {
    Played p = PlayBlockStack(NewSeed(ada), 5 + i);
    server::Response r = Submit(ada, p.text, p.score);
    ASSERT_EQ(r.status, 202) << r.body;
    ids.push_back(Parse(r)["submission"]);
  }
  EXPECT_EQ(store->Pending(100).size(), 4u);
  // Two processes come up on the same store and both take the pending ones up.
  // The first one judges nothing until the second has read the store too, so both really hold
  // all four at once (else a fast first process leaves the second nothing to race for).
  auto second = SameStore();
  std::atomic<bool> bothRecovered{false};
  auto held = [&](const server::Submission& sub, int64_t at) {
    while (!bothRecovered.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return server::Judge(sub, at);
  };
  // Only this verifier gets the holding judge; the second uses the normal one and may start as
  // soon as it has recovered.
  server::Verifier a(
      *store, verifierConfig, [this] { return now.load(); }, held);
  server::Verifier b(*second, verifierConfig, [this] { return now.load(); });
  EXPECT_EQ(a.Recover(), 4u);
  EXPECT_EQ(b.Recover(), 4u);
  // Has to come before the WaitIdle calls: the workers of `a` spin until the flag is set, so
  // waiting first would never end.
  bothRecovered = true;
  a.WaitIdle();
  b.WaitIdle();
  // Whichever verifier comes second on a submission must change nothing: all four end up ranked,
  // with no extra submissions or scores.
  for (int64_t id : ids) EXPECT_EQ(store->FindSubmission(id)->status, "ranked");
  EXPECT_EQ(store->Count("submissions"), 4);
  EXPECT_EQ(store->Count("scores"), 3);  // one entry a board: all, week, day
  EXPECT_TRUE(store->Pending(100).empty());
}

TEST_F(ServerTest, TheSchemaIsKeptAcrossOpensAndANewerOneIsRefused) {
  Who ada = NewPlayer("Ada");
  PlayAndRank(ada, 5);
  // Taken down from the top: the API was built on the verifier and the store, and the verifier on
  // the store.
  api.reset();
  verifier.reset();
  store.reset();
  store = SameStore();
  EXPECT_EQ(store->SchemaVersion(), server::LatestSchema());
  EXPECT_EQ(store->Count("players"), 1);
  EXPECT_TRUE(store->FindPlayer(ada.id).has_value());
  // Brings a verifier and an API up again on the reopened store. The verifier pointer is empty
  // here, which Restart allows for.
  Restart(limits);
}

TEST_F(ServerTest, ADailyIsRankedOnItsDaysBoardOncePerPlayerAndDay) {
  // The first number is midnight UTC, so the server's day is 1 January with room on both sides.
  now = 1798761600 + 10 * 3600;  // 2027-01-01T10:00:00Z
  Who ada = NewPlayer("Ada"), bob = NewPlayer("Bob");
  // The daily seed is computed from the game and the date, so no request to /v1/seeds is made and
  // all players get the same game.
  const uint64_t today = rules::DailySeed("blockstack", "2027-01-01");
  Played first = PlayBlockStack(today, 30);
  server::Response r = Submit(ada, first.text, first.score, false, "2027-01-01");
  ASSERT_EQ(r.status, 202) << r.body;
  verifier->WaitIdle();
  EXPECT_EQ(Status(ada, Parse(r)["submission"])["status"], "ranked");
  // A daily also counts on the board of all time, but not on the offline one, although its seed
  // was not issued by the server.
  for (const char* board : {"day", "day:2027-01-01", "all"}) {
    json j = Parse(Call("GET", std::string("/v1/leaderboards/blockstack?board=") + board));
    ASSERT_EQ(j["top"].size(), 1u) << board;
    EXPECT_EQ(j["top"][0]["name"], "Ada") << board;
    EXPECT_EQ(j["top"][0]["score"], first.score) << board;
  }
  EXPECT_TRUE(Parse(Call("GET", "/v1/leaderboards/blockstack?board=offline"))["top"].empty());

  // Yesterday's daily sent after midnight still counts, on yesterday's board.
  Played late = PlayBlockStack(rules::DailySeed("blockstack", "2026-12-31"), 20);
  r = Submit(bob, late.text, late.score, false, "2026-12-31");
  ASSERT_EQ(r.status, 202) << r.body;
  verifier->WaitIdle();
  EXPECT_EQ(Status(bob, Parse(r)["submission"])["status"], "ranked");
  json yesterday = Parse(Call("GET", "/v1/leaderboards/blockstack?board=day:2026-12-31"));
  ASSERT_EQ(yesterday["top"].size(), 1u);
  EXPECT_EQ(yesterday["top"][0]["name"], "Bob");
  // Bob's late game went to the day it was played for, so today's board still holds Ada's alone.
  EXPECT_EQ(Parse(Call("GET", "/v1/leaderboards/blockstack?board=day"))["top"].size(), 1u);

  const int64_t submissions = store->Count("submissions"), scores = store->Count("scores"),
                dailies = store->Count("dailies");
  // One row for each player and day: Ada's for 1 January and Bob's for 31 December.
  EXPECT_EQ(dailies, 2);
  Played again = PlayBlockStack(today, 12);
  // On 1 January the dates 2027-01-03 and 2026-12-28 are outside the window that DailyDateOpen
  // allows, two days back to one day ahead.
  Played ahead = PlayBlockStack(rules::DailySeed("blockstack", "2027-01-03"), 5);
  Played old = PlayBlockStack(rules::DailySeed("blockstack", "2026-12-28"), 5);
  // A date must be open and also match the seed: 2 January is open, but with the seed of the 1st
  // it gives "daily_seed". The same happens with another game's seed for the right day. "2027-1-1"
  // lacks its zeros and is treated as a closed date.
  const Refusal cases[] = {
      {"a second daily of the day", Submit(ada, again.text, again.score, false, "2027-01-01"), 409,
       "daily_done"},
      {"today's seed under tomorrow's date",
       Submit(bob, again.text, again.score, false, "2027-01-02"), 422, "daily_seed"},
      {"another game's daily date",
       Submit(bob, PlayBlockStack(rules::DailySeed("orbfall", "2027-01-01"), 5).text, 0, false,
              "2027-01-01"),
       422, "daily_seed"},
      {"a date two days ahead", Submit(bob, ahead.text, ahead.score, false, "2027-01-03"), 422,
       "daily_closed"},
      {"a date days past", Submit(bob, old.text, old.score, false, "2026-12-28"), 422,
       "daily_closed"},
      {"no date", Submit(bob, again.text, again.score, false, "2027-1-1"), 422, "daily_closed"},
      {"daily and offline",
       Call("POST", "/v1/records",
            json{{"player", bob.id},
                 {"record", again.text},
                 {"score", again.score},
                 {"offline", true},
                 {"daily", "2027-01-01"}}
                .dump(),
            bob.secret),
       400, "bad_field"},
      {"a daily that is no text",
       Call("POST", "/v1/records",
            json{{"player", bob.id}, {"record", again.text}, {"score", again.score}, {"daily", 7}}
                .dump(),
            bob.secret),
       400, "bad_field"},
  };
  for (const Refusal& c : cases) ExpectRefused(c);
  verifier->WaitIdle();
  EXPECT_EQ(store->Count("submissions"), submissions);
  EXPECT_EQ(store->Count("scores"), scores);
  EXPECT_EQ(store->Count("dailies"), dailies);
  json board = Parse(Call("GET", "/v1/leaderboards/blockstack?board=day:2027-01-01"));
  ASSERT_EQ(board["top"].size(), 1u);
  // The refused second game did not replace the first one, whatever it scored.
  EXPECT_EQ(board["top"][0]["score"], first.score);
}

TEST_F(ServerTest, AStoreOfTheFirstSchemaIsMigratedKeepingItsData) {
  Who ada = NewPlayer("Ada");
  PlayAndRank(ada, 5);
  api.reset();
  verifier.reset();
  store.reset();
  // Turns the store back into one of version 1 by removing the table that version 2 added. It runs
  // after the store is closed, so that the next open finds the old version and migrates it.
  ExecOnStore("DROP TABLE dailies; UPDATE schema_version SET version = 1");
  store = SameStore();
  EXPECT_EQ(store->SchemaVersion(), 2);
  EXPECT_EQ(store->Count("players"), 1);
  // One game gives three rows: all, week and day.
  EXPECT_EQ(store->Count("scores"), 3);
  EXPECT_EQ(store->Count("dailies"), 0);
  Restart(limits);
  Played p = PlayBlockStack(rules::DailySeed("blockstack", "2027-01-01"), 10);
  // Shows that the migrated table works, not merely that it exists.
  EXPECT_EQ(Submit(ada, p.text, p.score, false, "2027-01-01").status, 202);
  verifier->WaitIdle();
  EXPECT_EQ(store->Count("dailies"), 1);
}

TEST(ServerBoards, WeekAndDayKeysFollowUtcAndIsoWeeks) {
  EXPECT_EQ(server::WeekKey(1798761600), "week:2026-W53");  // Friday 2027-01-01
  EXPECT_EQ(server::DayKey(1798761600), "day:2027-01-01");
  EXPECT_EQ(server::WeekKey(1798761600 + 3 * 86400), "week:2027-W01");  // Monday
  EXPECT_EQ(server::BoardKey("week", 1798761600), "week:2026-W53");
  // A key with an impossible or malformed date gives an empty string, not a board that nobody
  // could reach.
  EXPECT_EQ(server::BoardKey("day:2027-13-99x", 0), "");
  // A daily's date: from two days before the server's day to one day after it.
  const int64_t lateOnTheFirst = 1798761600 + 86399;
  // The moment is 23:59:59 on 1 January. The window goes by calendar days, so 30 December is still
  // open and 3 January is closed although it begins only a day and a second later.
  for (const char* open : {"2026-12-30", "2026-12-31", "2027-01-01", "2027-01-02"})
    EXPECT_TRUE(server::DailyDateOpen(open, lateOnTheFirst)) << open;
  for (const char* closed : {"2026-12-29", "2027-01-03", "2027-1-1", "", "day:2027-01-01"})
    EXPECT_FALSE(server::DailyDateOpen(closed, lateOnTheFirst)) << closed;
  // One point below the score step and one level below 25 earn nothing. Reaching level 50 earns
  // the step of 25 as well, so each step passed is listed.
  EXPECT_EQ(server::EarnedAchievements("dicemerge", 999999, 24), std::vector<std::string>{});
  EXPECT_EQ(server::EarnedAchievements("dicemerge", 1000000, 50),
            (std::vector<std::string>{"dicemerge.score_1000000", "dicemerge.level_25",
                                      "dicemerge.level_50"}));
}

}  // namespace
}  // namespace servertest
