// A record replayed in its game's scene: the game the rules play, on a store of the replay's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "framework/PlayerPrefsManager.h"
#include "framework/SaveKeys.h"
#include "rules/Record.h"
#include "rules/Registry.h"
#include "scenario/GameRules.h"
#include "scenario/Replay.h"
#include "scenario/bots/BlockStackBot.h"
#include "scenario/bots/CommitJournal.h"
#include "scenario/bots/OrbfallBot.h"
#include "support/SceneHarness.h"

namespace {

// A game of Orbfall played by its bot (bombs, ads and continues among its moves), as bytes.
const std::string& BotRecord() {
  static const std::string bytes = [] {
    testing_support::SceneHarness h{11};
    h.engine.log().KeepLines(false);
    h.services.ads.SetAllReady();
    bots::OrbfallBot bot;
    bots::BotContext ctx{h.engine, h.driver, h.services, 11};
    h.Load(bot.SceneName());
    std::vector<std::string> failures;
    std::string error;
    EXPECT_TRUE(bot.Begin(ctx, failures, error)) << error;
    for (int i = 0; i < 80; ++i)
      if (bot.Play(ctx) != bots::GameBot::Outcome::Moved) break;
    return bot.RecordBytes(ctx);
  }();
  return bytes;
}

// A harness whose store holds a player's saves, and the replayer on it.
struct ReplayFixture {
  testing_support::SceneHarness h{3};
  ReplayFixture() {
    h.engine.log().KeepLines(false);
    auto& p = h.prefs();
    p.SetInt("orbfall_slvl", 17);
    p.SetString("orbfall_best", "123456");
    p.SetInt("bombCoin", 9);
    p.Commit();
  }
  scenario::ReplayOutcome Play(const std::string& bytes) {
    scenario::Replayer replayer(h.engine, h.driver, h.services);
    return replayer.Play(bytes);
  }
};

TEST(Replay, PlaysTheRulesGameInTheSceneAndLeavesTheStoreAsItWas) {
  const std::string& bytes = BotRecord();
  ASSERT_FALSE(bytes.empty());
  rules::Record record;
  std::string error;
  ASSERT_TRUE(rules::Record::Decode(bytes, record, error)) << error;
  catalogue::RegisterRules();
  rules::ReplayResult ruled = rules::FindRules("orbfall")->replay(record);
  ASSERT_LT(ruled.refused, 0) << ruled.why;
  ASSERT_GT(ruled.moves, 10);

  ReplayFixture f;
  const uint64_t before = bots::StoreDigest(f.h.prefs());
  scenario::ReplayOutcome out = f.Play(bytes);
  ASSERT_TRUE(out.ok) << out.error;
  EXPECT_EQ(out.game, "orbfall");
  EXPECT_EQ(out.score, ruled.score);
  EXPECT_EQ(out.level, ruled.level);
  EXPECT_EQ(out.moves, ruled.moves);
  EXPECT_EQ(bots::StoreDigest(f.h.prefs()), before);
  EXPECT_EQ(f.h.prefs().GetInt("orbfall_slvl"), 17);
}

TEST(Replay, SpeaksThePlayersLanguage) {
  ReplayFixture f;
  f.h.prefs().SetInt("lng", 3);
  f.h.prefs().Commit();
  engine::PreferenceStore& player = f.h.prefs();
  scenario::Replayer replayer(f.h.engine, f.h.driver, f.h.services);
  ASSERT_TRUE(replayer.Play(BotRecord()).ok);
  EXPECT_NE(&f.h.engine.prefs(), &player);
  EXPECT_EQ(f.h.engine.prefs().GetInt("lng"), 3);
  EXPECT_NE(f.h.engine.prefs().GetInt("orbfall_slvl", -1), 17);  // the saves stay the player's
}

TEST(Replay, RefusesWhatItCannotPlayWithAReasonAndWritesNothing) {
  rules::Record good;
  std::string error;
  ASSERT_TRUE(rules::Record::Decode(BotRecord(), good, error)) << error;
  auto changed = [&](auto change) {
    rules::Record r = good;
    change(r);
    return r.Encode();
  };
  std::string damaged = BotRecord();
  damaged[damaged.size() / 2] ^= 0x5a;
  struct Case {
    const char* name;
    std::string bytes;
    const char* says;
  } cases[] = {
      {"truncated", BotRecord().substr(0, BotRecord().size() - 5), ""},
      {"damaged", damaged, ""},
      {"empty", "", ""},
      {"over 1 MiB", std::string(scenario::kMaxReplayBytes + 1, 'x'), "over 1 MiB"},
      {"newer rules", changed([](rules::Record& r) { r.rulesVersion += 1; }), "newer than"},
      {"unknown game", changed([](rules::Record& r) { r.game = "tetris"; }), "does not have"},
      {"illegal move", changed([](rules::Record& r) {
         r.entries.insert(r.entries.begin(), rules::Entry::Move({0, 99}));
       }),
       "not legal"},
  };
  ReplayFixture f;
  const uint64_t before = bots::StoreDigest(f.h.prefs());
  for (const Case& c : cases) {
    scenario::ReplayOutcome out = f.Play(c.bytes);
    EXPECT_FALSE(out.ok) << c.name;
    EXPECT_FALSE(out.error.empty()) << c.name;
    EXPECT_NE(out.error.find(c.says), std::string::npos) << c.name << ": " << out.error;
    EXPECT_EQ(bots::StoreDigest(f.h.prefs()), before) << c.name;
  }
}

// Each game over keeps the game's record as the last one, and as the best one unless a better is
// kept; a kept record replays to the game's score.
TEST(KeptRecords, TheLastAndTheBestGameAreKept) {
  testing_support::SceneHarness h{21};
  h.engine.log().KeepLines(false);
  h.services.ads.SetAllReady();
  bots::BlockStackBot bot;
  bots::BotContext ctx{h.engine, h.driver, h.services, 21};
  h.Load(bot.SceneName());
  std::vector<std::string> failures;
  std::string error;
  ASSERT_TRUE(bot.Begin(ctx, failures, error)) << error;
  int64_t best = -1;
  std::string bestRecord;
  for (int game = 0; game < 4; ++game) {
    for (int move = 0; move < 200 && bot.Play(ctx) == bots::GameBot::Outcome::Moved; ++move) {
    }
    const std::string finished = bot.RecordBytes(ctx);
    ASSERT_FALSE(finished.empty());
    const int64_t score = bot.Score(ctx);
    if (score > best) best = score, bestRecord = finished;
    auto* prefs = h.Get<PlayerPrefsManager>();
    std::string last, kept;
    ASSERT_TRUE(rules::Record::FromText(prefs->ReadText(savekeys::LastRecord), last));
    ASSERT_TRUE(rules::Record::FromText(prefs->ReadText(savekeys::BestRecord), kept));
    EXPECT_EQ(last, finished) << "game " << game;
    EXPECT_EQ(kept, bestRecord) << "game " << game;
    EXPECT_EQ(prefs->ReadText(savekeys::BestRecordScore), std::to_string(best));
    ASSERT_TRUE(bot.Restart(ctx, error)) << error;
  }
  ReplayFixture f;
  scenario::ReplayOutcome out = f.Play(bestRecord);
  ASSERT_TRUE(out.ok) << out.error;
  EXPECT_EQ(out.score, best);
}

// After an internal error the running game's record is written into the folder and named in the
// log; it replays to the game as it stood.
TEST(ErrorRecord, TheRunningGamesRecordIsWrittenAndNamed) {
  EXPECT_TRUE(scenario::IsInternalError("Routine stopped by an error: bad"));
  EXPECT_FALSE(scenario::IsInternalError("SpawnBallOnTop"));
  testing_support::SceneHarness h{5};
  h.services.ads.SetAllReady();
  bots::BlockStackBot bot;
  bots::BotContext ctx{h.engine, h.driver, h.services, 5};
  h.Load(bot.SceneName());
  std::vector<std::string> failures;
  std::string error;
  ASSERT_TRUE(bot.Begin(ctx, failures, error)) << error;
  for (int move = 0; move < 3 && bot.Play(ctx) == bots::GameBot::Outcome::Moved; ++move) {
  }
  const auto folder = std::filesystem::temp_directory_path() / "orbfall-error-record-test";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string path = scenario::WriteErrorRecord(h.engine, folder.string());
  ASSERT_FALSE(path.empty());
  std::string bytes;
  ASSERT_TRUE(scenario::ReadReplayFile(path, bytes, error)) << error;
  EXPECT_EQ(bytes, bot.RecordBytes(ctx));
  bool named = false;
  for (const auto& line : h.log().Lines()) named = named || line.find(path) != std::string::npos;
  EXPECT_TRUE(named);
  EXPECT_TRUE(scenario::WriteErrorRecord(h.engine, (folder / "missing").string()).empty());
  std::filesystem::remove_all(folder);
}

// Every record of tests/records ends in its game's scene as its name says, and as its rules say.
TEST(RecordsReplay, EveryRecordEndsAsItsNameSays) {
  namespace fs = std::filesystem;
  catalogue::RegisterRules();
  const std::regex name(R"(([a-z]+)-([0-9]+)-level([0-9]+)\.orbrec)");
  int played = 0;
  for (const auto& file : fs::directory_iterator(fs::path(ORBFALL_TEST_DIR) / "records")) {
    std::smatch m;
    const std::string base = file.path().filename().string();
    if (file.path().extension() != ".orbrec") continue;
    ASSERT_TRUE(std::regex_match(base, m, name)) << base << " is not named GAME-SCORE-levelL";
    std::string bytes, error;
    ASSERT_TRUE(scenario::ReadReplayFile(file.path().string(), bytes, error)) << error;
    ReplayFixture f;
    scenario::ReplayOutcome out = f.Play(bytes);
    ASSERT_TRUE(out.ok) << base << ": " << out.error;
    EXPECT_EQ(out.game, m[1].str()) << base;
    EXPECT_EQ(out.score, std::stoll(m[2].str())) << base;
    EXPECT_EQ(out.level, std::stoi(m[3].str())) << base;
    rules::CheckResult ruled = rules::CheckRecord(bytes);
    EXPECT_NE(ruled.out.find("score " + m[2].str() + " level " + m[3].str()), std::string::npos)
        << base << ": " << ruled.out;
    ++played;
  }
  EXPECT_GT(played, 0);
}

}  // namespace
