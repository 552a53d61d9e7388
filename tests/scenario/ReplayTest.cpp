// A record replayed in its game's scene: the game the rules play, on a store of the replay's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "framework/PlayerPrefsManager.h"
#include "framework/Replays.h"
#include "framework/SaveKeys.h"
#include "framework/UI_Manager.h"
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

// --- watching a replay ---------------------------------------------------------------------------

namespace watching {

using Action = scenario::ReplayControls::Action;

// A screen that answers each poll as the test's script says and counts what it was asked to do.
struct ScriptedScreen : scenario::ReplayScreen {
  std::function<engine::InputFrame(ScriptedScreen&)> script;
  long polls = 0, shows = 0, idles = 0;
  bool ranAway = false;
  engine::DrawList last;

  engine::InputFrame Poll() override {
    ++polls;
    if (polls > 400'000) {  // a script that never leaves: leave, and fail the test
      ranAway = true;
      engine::InputFrame in;
      in.back = true;
      return in;
    }
    return script ? script(*this) : engine::InputFrame{};
  }
  void Show(const engine::DrawList& list) override { ++shows, last = list; }
  void Idle() override { ++idles; }
  int Width() const override { return 1080; }
  int Height() const override { return 1920; }

  // Whether a text of the shown frame holds `part`.
  bool Shows(const std::string& part) const {
    for (const auto& cmd : last.cmds)
      if (cmd.kind == engine::DrawCmd::Kind::Text && cmd.text.find(part) != std::string::npos)
        return true;
    return false;
  }
};

engine::InputFrame Key(engine::Key key) {
  engine::InputFrame in;
  in.keys.push_back(key);
  return in;
}

// A tap on the bar's button at the canvas of the screen above.
engine::InputFrame Tap(Action action) {
  const engine::Vec2 size{1080, 1920};
  engine::InputFrame in;
  for (float x = 0; x < size.x; x += 4) {
    const engine::Vec2 at{x, size.y - scenario::ReplayControls::kBarHeight / 2 + 5};
    if (scenario::ReplayControls::ButtonAt(at, size) == action) {
      in.pointer.push_back({engine::PointerEvent::Type::Down, at});
      in.pointer.push_back({engine::PointerEvent::Type::Up, at});
      break;
    }
  }
  EXPECT_FALSE(in.pointer.empty());
  return in;
}

// The speeds, a pause, two steps and leaving, through the keys and the bar's buttons; the
// player's store is as it was.
TEST(Watch, SpeedsPauseStepAndLeaveOnAStoreOfItsOwn) {
  ReplayFixture f;
  engine::PreferenceStore& player = f.h.prefs();
  const uint64_t before = bots::StoreDigest(player);
  ScriptedScreen screen;
  scenario::WatchSession session(f.h.engine, screen);
  const scenario::ReplayControls& c = session.controls();
  enum Phase { At1x, At2x, At4x, Paused, Stepped, SteppedAgain, Done } phase = At1x;
  long run0 = 0, shown0 = 0, idlesAtPause = 0, runAtPause = 0;
  size_t stepEntry = 0;
  struct Ratio {
    long run, shown;
  } ratio[3] = {};
  auto mark = [&] { run0 = session.framesRun(), shown0 = session.framesShown(); };
  auto measured = [&](int i) {
    ratio[i] = {session.framesRun() - run0, session.framesShown() - shown0};
  };
  screen.script = [&](ScriptedScreen& s) -> engine::InputFrame {
    const long shownSince = session.framesShown() - shown0;
    switch (phase) {
      case At1x:
        if (session.framesRun() == 0 || run0 == 0) {
          if (session.framesRun() > 30) mark();
          return {};
        }
        if (shownSince < 120) return {};
        measured(0), mark(), phase = At2x;
        return Tap(Action::Speed);
      case At2x:
        if (shownSince < 120) return {};
        measured(1), mark(), phase = At4x;
        return Key(engine::Key::Up);
      case At4x:
        if (shownSince < 120) return {};
        measured(2), phase = Paused, idlesAtPause = s.idles, runAtPause = session.framesRun();
        return Key(engine::Key::Space);
      case Paused:
        EXPECT_TRUE(c.paused());
        EXPECT_EQ(session.framesRun(), runAtPause);  // nothing moves while paused
        if (s.idles < idlesAtPause + 5) return {};
        EXPECT_TRUE(s.Shows("Paused"));
        phase = Stepped;
        return Tap(Action::Step);
      case Stepped:
        // The entry under way plays to its end; the replay waits before the next one.
        if (!c.paused()) return {};
        stepEntry = c.entry();
        phase = SteppedAgain;
        return Key(engine::Key::Right);
      case SteppedAgain:
        if (!c.paused()) return {};
        EXPECT_EQ(c.entry(), stepEntry + 1);  // one entry a step
        phase = Done;
        return Tap(Action::Leave);
      case Done:
        return {};
    }
    return {};
  };
  scenario::ReplayOutcome out = session.Play(BotRecord());
  ASSERT_TRUE(out.ok) << out.error;
  EXPECT_FALSE(screen.ranAway);
  EXPECT_EQ(phase, Done);
  EXPECT_TRUE(out.left);
  EXPECT_FALSE(out.over);
  EXPECT_EQ(c.speed(), 4);
  // 1x shows every frame run, 2x every second, 4x every fourth (give or take the frames shown
  // around the entries).
  const int speeds[] = {1, 2, 4};
  for (int i = 0; i < 3; ++i) {
    ASSERT_GT(ratio[i].shown, 0) << speeds[i] << "x";
    EXPECT_NEAR(static_cast<double>(ratio[i].run) / ratio[i].shown, speeds[i], 0.35 * speeds[i])
        << speeds[i] << "x: " << ratio[i].run << " frames run, " << ratio[i].shown << " shown";
  }
  EXPECT_EQ(bots::StoreDigest(player), before);
  EXPECT_EQ(&f.h.engine.prefs(), &player);
  EXPECT_EQ(player.GetInt("orbfall_slvl"), 17);
}

// The end of a replay stays on the screen, with the game's final score, until the player leaves.
TEST(Watch, TheEndStaysUntilThePlayerLeaves) {
  ReplayFixture f;
  ScriptedScreen screen;
  scenario::WatchSession session(f.h.engine, screen);
  long idlesAtEnd = -1;
  screen.script = [&](ScriptedScreen& s) -> engine::InputFrame {
    if (!session.controls().ended()) return Key(engine::Key::Up);  // 2x, then 4x
    if (idlesAtEnd < 0) idlesAtEnd = s.idles;
    if (s.idles < idlesAtEnd + 3) return {};
    EXPECT_TRUE(s.Shows("End of the replay"));
    engine::InputFrame in;
    in.back = true;  // Escape
    return in;
  };
  scenario::ReplayOutcome out = session.Play(BotRecord());
  ASSERT_TRUE(out.ok) << out.error;
  EXPECT_FALSE(out.left);
  catalogue::RegisterRules();
  rules::Record record;
  std::string error;
  ASSERT_TRUE(rules::Record::Decode(BotRecord(), record, error));
  rules::ReplayResult ruled = rules::FindRules("orbfall")->replay(record);
  EXPECT_EQ(out.score, ruled.score);
  EXPECT_EQ(out.moves, ruled.moves);
  EXPECT_TRUE(
      screen.Shows("Move " + std::to_string(ruled.moves) + " of " + std::to_string(ruled.moves)));
}

// From the game-over panel of a game just played: Watch plays it on a store of its own and the
// player's scene is as it was; Save replay writes the file and says where; the best game is
// offered once it is another game than the last one; without a replay service nothing is offered.
TEST(Watch, TheGameOverPanelWatchesAndSavesTheGameJustPlayed) {
  testing_support::SceneHarness h{11};
  h.engine.log().KeepLines(false);
  h.services.ads.SetAllReady();
  const auto folder = std::filesystem::temp_directory_path() / "orbfall-watch-test";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  scenario::WindowReplays replays(folder.string());
  h.engine.Provide<ReplayService>(&replays);
  // Short games, each ending on the game-over panel.
  bots::OrbfallBot::Odds odds = bots::OrbfallBot::OddsFor(bots::BotStyle::Short);
  odds.bombWhenLost = 100;
  odds.panels.adContinue = 0;
  bots::OrbfallBot bot{odds};
  bots::BotContext ctx{h.engine, h.driver, h.services, 11};
  h.Load(bot.SceneName());
  std::vector<std::string> failures;
  std::string error;
  ASSERT_TRUE(bot.Begin(ctx, failures, error)) << error;
  auto playToTheEnd = [&] {
    for (int i = 0; i < 2000; ++i)
      if (bot.Play(ctx) != bots::GameBot::Outcome::Moved) break;
    h.Frames(2);
  };
  playToTheEnd();
  auto* ui = h.Get<UI_Manager>();
  ASSERT_TRUE(ui && ui->gameOverPanel && ui->gameOverPanel->activeSelf());
  ASSERT_TRUE(h.Find("ReplayWatchButton")->ActiveInHierarchy());
  EXPECT_TRUE(h.Find("ReplaySaveButton")->ActiveInHierarchy());
  EXPECT_FALSE(h.Find("ReplayBestButton")->ActiveInHierarchy());  // the last game is the best
  const int64_t score = bot.Score(ctx);

  h.prefs().SetInt("lng", 3);  // the replay speaks the player's language
  h.engine.localization().SelectLocale(3);
  const uint64_t before = bots::StoreDigest(h.prefs());
  h.Press("ReplayWatchButton");
  ASSERT_TRUE(replays.HasPending());
  ScriptedScreen screen;
  screen.script = [](ScriptedScreen& s) -> engine::InputFrame {
    if (s.shows < 90) return {};
    EXPECT_TRUE(s.Shows("Hamle"));
    return Key(engine::Key::Escape);  // in a window Escape is back too
  };
  engine::Scene* scene = &h.scene();
  scenario::ReplayOutcome out = replays.RunPending(h.engine, screen);
  ASSERT_TRUE(out.ok) << out.error;
  EXPECT_TRUE(out.left);
  EXPECT_FALSE(replays.HasPending());
  EXPECT_EQ(bots::StoreDigest(h.prefs()), before);
  EXPECT_EQ(&h.scene(), scene);
  EXPECT_TRUE(ui->gameOverPanel->activeSelf());
  h.prefs().SetInt("lng", 0);
  h.engine.localization().SelectLocale(0);

  h.engine.log().KeepLines(true);
  h.Press("ReplaySaveButton");
  h.Press("ReplaySaveButton");
  std::vector<std::string> names;
  for (const auto& file : std::filesystem::directory_iterator(folder))
    names.push_back(file.path().filename().string());
  std::sort(names.begin(), names.end());
  ASSERT_EQ(names.size(), 2u);
  const std::regex saved("orbfall-" + std::to_string(score) + R"(-\d{4}-\d{2}-\d{2}(-2)?\.orbrec)");
  for (const auto& name : names) EXPECT_TRUE(std::regex_match(name, saved)) << name;
  bool said = false;
  for (const auto& line : h.log().Lines())
    said = said || (line.find("Replay saved as ") != std::string::npos &&
                    line.find(folder.string()) != std::string::npos);
  EXPECT_TRUE(said);
  std::string bytes;
  ASSERT_TRUE(scenario::ReadReplayFile((folder / names[0]).string(), bytes, error)) << error;
  EXPECT_EQ(bytes, bot.RecordBytes(ctx));

  // A second game: the first one stays the best unless the second beats it.
  ASSERT_TRUE(bot.Restart(ctx, error)) << error;
  playToTheEnd();
  const bool newBest = bot.Score(ctx) > score;
  EXPECT_EQ(h.Find("ReplayBestButton")->ActiveInHierarchy(), !newBest);

  // Without a replay service (headless runs) the panel offers no replay.
  h.engine.Provide<ReplayService>(nullptr);
  ui->gameOverPanel->SetActive(false);
  ui->gameOverPanel->SetActive(true);
  h.Frames(2);
  EXPECT_FALSE(h.Find("ReplayWatchButton")->ActiveInHierarchy());
  EXPECT_FALSE(h.Find("ReplaySaveButton")->ActiveInHierarchy());
  std::filesystem::remove_all(folder);
}

// A game continued from a save is not replayed: the panel offers no Watch for it, and saving it
// stays (its file still holds the game).
TEST(Watch, AGameContinuedFromASaveIsNotOffered) {
  testing_support::SceneHarness h{31};
  h.engine.log().KeepLines(false);
  scenario::WindowReplays replays("/tmp");
  h.engine.Provide<ReplayService>(&replays);
  std::ifstream file(std::string(ORBFALL_TEST_DIR) + "/scenarios/orbfall_game_over.scenario");
  std::stringstream text;
  text << file.rdbuf();
  h.Script(text.str());
  h.Frames(2);
  ASSERT_TRUE(h.Find("gameOverPanel")->ActiveInHierarchy());
  EXPECT_FALSE(h.Find("ReplayWatchButton")->ActiveInHierarchy());
  EXPECT_TRUE(h.Find("ReplaySaveButton")->ActiveInHierarchy());
  h.engine.Provide<ReplayService>(nullptr);
}

// A page plays the replay to its end at once and shows its end until the player leaves; the
// record travels in a link as base64url.
TEST(Watch, APagePlaysTheReplayToItsEndAndTheLinkCarriesTheRecord) {
  std::string bytes;
  EXPECT_TRUE(scenario::FromLinkText(scenario::ToLinkText(BotRecord()), bytes));
  EXPECT_EQ(bytes, BotRecord());
  const std::string link = scenario::ToLinkText(BotRecord());
  EXPECT_EQ(link.find_first_of("+/="), std::string::npos) << link;
  for (const char* bad : {"a", "ab+c", "ab/c", "abc=", "a*bc"})
    EXPECT_FALSE(scenario::FromLinkText(bad, bytes)) << bad;

  ReplayFixture f;
  const uint64_t before = bots::StoreDigest(f.h.prefs());
  scenario::FinishedReplay replay(f.h.engine, 1080, 1920);
  const scenario::ReplayOutcome& out = replay.Play(BotRecord());
  ASSERT_TRUE(out.ok) << out.error;
  ScriptedScreen seen;
  seen.last = replay.Frame();
  EXPECT_TRUE(seen.Shows("End of the replay"));
  EXPECT_FALSE(replay.Input({}));
  engine::InputFrame back;
  back.back = true;
  EXPECT_TRUE(replay.Input(back));
  EXPECT_EQ(bots::StoreDigest(f.h.prefs()), before);
}

}  // namespace watching
