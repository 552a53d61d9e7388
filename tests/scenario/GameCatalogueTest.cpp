// The game catalogue is the one list of games: every game in it must have what the lists that
// read it expect (a menu card that opens it, a bot and fuzz coverage once it is built), so that a
// new game cannot be half added.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "framework/PlayerPrefsManager.h"
#include "scenario/GameCatalogue.h"
#include "support/SceneHarness.h"

namespace {

using testing_support::SceneHarness;

TEST(GameCatalogueTest, NamesScenesButtonsAndPrefixesAreUniqueAndWellFormed) {
  std::set<std::string> names, scenes, buttons, prefixes;
  for (const auto& game : catalogue::Games()) {
    const auto& info = game.info;
    SCOPED_TRACE(info.name);
    EXPECT_TRUE(names.insert(info.name).second) << "short name twice";
    EXPECT_TRUE(scenes.insert(info.scene).second) << "scene twice";
    EXPECT_TRUE(buttons.insert(info.menuButton).second) << "menu button twice";
    EXPECT_TRUE(prefixes.insert(info.prefix).second) << "save prefix twice";
    EXPECT_FALSE(info.name.empty());
    EXPECT_TRUE(std::all_of(info.name.begin(), info.name.end(), [](char c) {
      return c >= 'a' && c <= 'z';
    })) << "a short name is one lower-case word, as scripts pass it";
    EXPECT_EQ(info.prefix, info.name + "_");
    EXPECT_NE(info.scene, "Menu");
    EXPECT_FALSE(info.displayName.empty());
    EXPECT_FALSE(info.preview.rows.empty());
    EXPECT_TRUE(info.preview.paint);
    EXPECT_EQ(catalogue::Find(info.name), &game);
    EXPECT_EQ(catalogue::FindByScene(info.scene), &game);
  }
  EXPECT_EQ(catalogue::Find("nogame"), nullptr);
}

TEST(GameCatalogueTest, EveryBuiltGameHasABotForItsSceneAndFuzzCoverage) {
  const auto fuzzed = catalogue::FuzzScenes();
  EXPECT_EQ(fuzzed.front(), "Menu");
  for (const auto& game : catalogue::Games()) {
    SCOPED_TRACE(game.name());
    bool inFuzz = std::find(fuzzed.begin(), fuzzed.end(), game.scene()) != fuzzed.end();
    EXPECT_EQ(inFuzz, game.Built()) << "the fuzzer loads exactly the built games";
    EXPECT_EQ(static_cast<bool>(game.bot), game.Built())
        << "a built game needs a bot; a bot needs its game's scene";
    if (!game.bot) continue;
    for (auto style : {bots::BotStyle::Random, bots::BotStyle::Short}) {
      auto bot = game.bot(style);
      ASSERT_NE(bot, nullptr);
      EXPECT_EQ(bot->SceneName(), game.scene());
    }
  }
}

// The achievement-sent flags of the save are keyed by the ids, and the games service tells the
// games apart by them: no id is used by two games, and the score tiers a game reports are among
// the achievements its entry lists.
TEST(GameCatalogueTest, LeaderboardAndAchievementIdsAreEachGamesOwn) {
  std::set<std::string> seen;
  for (const auto& game : catalogue::Games()) {
    if (!game.Built()) continue;
    SCOPED_TRACE(game.name());
    ASSERT_NE(game.services, nullptr);
    GameServices::Config config = game.services();
    std::set<std::string> own(game.achievements.begin(), game.achievements.end());
    for (const std::string& id : {config.highScore, config.highLevel})
      EXPECT_TRUE(seen.insert(id).second) << id;
    for (const auto& tier : config.scoreTiers)
      EXPECT_TRUE(own.count(tier.achievement)) << tier.achievement;
    for (const std::string& id : own) EXPECT_TRUE(seen.insert(id).second) << id;
  }
}

TEST(GameCatalogueTest, ABuiltSceneSavesUnderItsPrefixAndBackReturnsToTheMenu) {
  for (const auto& game : catalogue::Games()) {
    if (!game.Built()) continue;
    SCOPED_TRACE(game.name());
    SceneHarness h;
    h.Load(game.scene());
    auto* prefs = h.Get<PlayerPrefsManager>();
    ASSERT_NE(prefs, nullptr);
    // The fuzzer and the menu cards read the game's keys under this prefix.
    EXPECT_EQ(prefs->_game, game.info.prefix);
    EXPECT_NE(h.Find("~BackToMenu"), nullptr);
  }
}

TEST(GameCatalogueTest, EveryGameHasAMenuCardWithItsTextsAndABuiltOneOpensFromIt) {
  for (const auto& game : catalogue::Games()) {
    SCOPED_TRACE(game.name());
    SceneHarness h;
    h.Load("Menu");
    const auto& info = game.info;
    ASSERT_NE(h.Find(info.menuButton), nullptr) << "no menu card";
    for (const auto& code : {"en", "de", "fr", "tr"}) {
      EXPECT_TRUE(h.engine.localization().Has(code, "Strings", info.titleEntry)) << code;
      EXPECT_TRUE(h.engine.localization().Has(code, "Strings", info.taglineEntry)) << code;
    }
    EXPECT_EQ(h.Find(info.menuButton + "ComingSoon")->activeSelf(), !game.Built());
    h.Press(info.menuButton + "Preview");
    h.Frames(1);
    EXPECT_EQ(h.scene().Name(), game.Built() ? info.scene : "Menu");
  }
}

// "More games" in a game's settings panel: a button for every other built game, titled with its
// full name, that opens it; none for the game itself.
TEST(GameCatalogueTest, EveryOtherBuiltGameIsOfferedInTheSettingsPanelAndOpensFromIt) {
  for (const auto& from : catalogue::Games()) {
    if (!from.Built()) continue;
    for (const auto& to : catalogue::Games()) {
      SCOPED_TRACE(from.name() + " -> " + to.name());
      SceneHarness h;
      // Past the tutorial the game opens on its settings panel.
      h.prefs().Preload(from.info.prefix + "stut", 1);
      h.Load(from.scene());
      h.Frames(1);
      engine::GameObject* button = h.Find("Settings_" + to.info.menuButton);
      if (&from == &to || !to.Built()) {
        EXPECT_EQ(button, nullptr);
        continue;
      }
      ASSERT_NE(button, nullptr);
      const auto& label = button->Find("Label")->Text();
      EXPECT_EQ(label.table, "Strings");
      EXPECT_EQ(label.entry, to.info.titleEntry);
      // (Block Stack opens on its hint instead.)
      if (!h.Find("settingsPanel")->activeSelf()) h.Press("menuBtn");
      h.Press("Settings_" + to.info.menuButton);
      h.Frames(1);
      EXPECT_EQ(h.scene().Name(), to.scene());
    }
  }
}

TEST(GameCatalogueTest, ListForScriptsHasOneLinePerGame) {
  const std::string list = catalogue::ListText();
  for (const auto& game : catalogue::Games()) {
    std::string line = game.name() + " " + game.scene() + (game.Built() ? " built" : " planned") +
                       (game.bot ? " bot" : " nobot") + "\n";
    EXPECT_NE(list.find(line), std::string::npos) << line;
  }
  EXPECT_EQ(std::count(list.begin(), list.end(), '\n'),
            static_cast<long>(catalogue::Games().size()));
}

}  // namespace
