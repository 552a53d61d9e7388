/*
 * Follows a daily challenge from start to saved result, once by pressing the menu's buttons in a
 * harness and once by running the app with command-line options. The first test fixes the date and
 * language, ends the game by hand and reads the texts the menu then shows. The second reads the
 * saved values from a JSON dump, and its later runs share one data folder so that one run sees
 * what another saved.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "framework/DailyChallenge.h"
#include "framework/Manager.h"
#include "platform/store/TempFolder.h"
#include "scenario/GameCatalogue.h"
#include "support/Process.h"
#include "support/SceneHarness.h"

namespace {

using testing_support::SceneHarness;

// An object that is missing or has no text reads as empty, so the caller's comparison fails
// instead of the test crashing.
std::string TextOf(SceneHarness& h, const std::string& name) {
  auto* o = h.Find(name);
  return o && o->text ? o->text->text : "";
}

// From the card: the Daily button, its panel, Play; after the game over the card says Done and
// Share hands the player's language's text to the share service.
TEST(DailyMenuTest, TheCardOpensTodaysDailyAndSharesItsResult) {
  const GameInfo& game = catalogue::Find("slidepuzzle")->info;
  SceneHarness h;
  // Days are counted from 1970-01-01: 57 years of 365 days and 14 leap days make 20819 for
  // 2027-01-01, so the next day is 20820.
  h.engine.calendar().SetToday(20820);  // 2027-01-02
  h.prefs().SetInt("lng", 2);           // French
  h.Load("Menu");
  h.Frames(2);
  EXPECT_EQ(TextOf(h, "SlideBlockButtonDailyText"), "Défi : nouveau");
  h.Press("SlideBlockButtonDaily");
  h.Frames(1);
  EXPECT_TRUE(h.Find("dailyPanel")->activeSelf());
  EXPECT_EQ(TextOf(h, "dailyPanelDate"), "02/01/2027");
  EXPECT_FALSE(h.Find("dailyPanelShareButton")->activeSelf());
  h.Press("dailyPanelPlayButton");
  h.Frames(1);
  ASSERT_EQ(h.scene().Name(), game.scene);
  auto* manager = h.Get<Manager>();
  ASSERT_TRUE(h.RunUntil([&] { return manager->_isGamePlaying; }, 5));
  EXPECT_EQ(manager->_start.slot, daily::CountedSlot(game.prefix));
  // The seed depends only on the game and the day, so it can be worked out here again and compared
  // with the one the engine was given.
  EXPECT_EQ(h.engine.random().SeedValue(), daily::Seed("slidepuzzle", 20820));
  // Score and level are set directly, so no real play is needed. The same numbers must come back,
  // grouped in threes, on the card and in the shared text.
  manager->score = 1234567;
  manager->Level = 4;
  manager->OpenGameOverPanel();
  h.Frames(1);

  h.Load("Menu");
  h.Frames(2);
  EXPECT_EQ(TextOf(h, "SlideBlockButtonDailyText"), "Défi ✓ 1\u202f234\u202f567");
  h.Press("SlideBlockButtonDaily");
  h.Frames(1);
  h.Press("dailyPanelShareButton");
  h.Frames(2);
  ASSERT_EQ(h.services.share.shared.size(), 1u);
  const std::string& text = h.services.share.shared[0].text;
  EXPECT_EQ(
      text,
      "Slide Puzzle · Défi du jour 02/01/2027\nScore 1\u202f234\u202f567 · Niveau 4 · Série 1");
  EXPECT_EQ(text.find("http"), std::string::npos);
  EXPECT_EQ(TextOf(h, "dailyPanelShareText"), text);
  EXPECT_EQ(TextOf(h, "dailyPanelPlayButtonLabel"), "Entraînement");
}

}  // namespace

namespace {

TEST(DailyMenuTest, TheCommandLineOpensADaily) {
  auto dump = testing_support::TempPath("daily.json");
  auto r = testing_support::RunOrbfall(
      "--headless --daily dicemerge --date 2031-12-31 --frames 90 --dump " + dump.string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  std::ifstream in(dump);
  auto json = nlohmann::json::parse(in);
  std::filesystem::remove(dump);
  EXPECT_EQ(json["scene"], "DiceMerge");
  // 2031-12-31 is day 22644, counted from 1970-01-01. The book names it although no game was
  // finished, so starting the daily is enough to write it.
  EXPECT_EQ(json["prefs"]["dicemerge_dailyBook"]["value"], "2;22644;22644;");
  EXPECT_TRUE(json["prefs"].contains("dly_dicemerge_slvl"));
  EXPECT_FALSE(json["prefs"].contains("dicemerge_slvl"));
  // Each line must be refused with exit code 2: a game name that is not known, a scene given along
  // with a daily, and a bot for a different game than the daily's.
  for (const char* args : {"--headless --daily chess", "--headless --daily orbfall --scene Menu",
                           "--headless --daily orbfall --bot dicemerge"})
    EXPECT_EQ(testing_support::RunOrbfall(args).exitCode, 2) << args;

  // A bot of the same game plays the daily: its first game is the day's counted one, the next
  // practice; the statistics hold both.
  storetest::TempFolder folder;
  const std::string data = " --headless --date 2031-12-31 --data-dir " + folder.Str();
  r = testing_support::RunOrbfall("--bot dicemerge --daily dicemerge --games 2 --seed 3" + data);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // The bot's run writes no dump, so a short run on the same folder loads what it saved and dumps
  // that.
  r = testing_support::RunOrbfall("--scene Menu --frames 2 --dump " + dump.string() + data);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  std::ifstream again(dump);
  json = nlohmann::json::parse(again);
  std::filesystem::remove(dump);
  const std::string book = json["prefs"]["dicemerge_dailyBook"]["value"];
  // rfind from position 0 succeeds only if the text starts with this. The rest depends on how the
  // bot played and is left open.
  EXPECT_EQ(book.rfind("2;22644;22644;22644:", 0), 0u) << book;
  const std::string stats = json["prefs"]["dicemerge_stats"]["value"];
  EXPECT_EQ(stats.rfind("1;2;", 0), 0u) << stats;
  EXPECT_FALSE(json["prefs"].contains("dicemerge_slvl")) << "the normal game is untouched";
}

}  // namespace
