// A board never waits without a word: in every game of the catalogue, whenever no game runs and
// no panel is open, the card over the board offers a new game (and the saved game, when there is
// one); while a game runs or a panel is open it stays away. Block Stack, which saves no tower,
// asks before the back key ends a running game.
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "framework/Manager.h"
#include "framework/UI_Manager.h"
#include "framework/panels/IdlePrompt.h"
#include "scenario/GameCatalogue.h"
#include "support/SceneHarness.h"

namespace {

using testing_support::SceneHarness;

// An object that does not exist counts as not shown, and so does one whose parent is inactive. A
// check that something is hidden therefore also passes when its name is not found.
bool Shows(SceneHarness& h, const std::string& name) {
  auto* o = h.Find(name);
  return o && o->ActiveInHierarchy();
}
bool PromptShows(SceneHarness& h) {
  return Shows(h, "idlePromptCard");
}

// Gives the engine one step with the back key set, then runs one more frame before the caller
// looks at the result.
void PressBack(SceneHarness& h) {
  engine::InputFrame back;
  back.back = true;
  h.engine.Step(back);
  h.Frames(1);
}

TEST(IdleBoardTest, EveryGameOffersANewGameWheneverNoGameRunsAndNoPanelIsOpen) {
  // Counts the games that got through the whole loop body, so that a catalogue with nothing built
  // could not pass unnoticed.
  int checked = 0;
  for (const auto& game : catalogue::Games()) {
    if (!game.Built()) continue;
    // One seed serves both the harness and the bot, and it is printed so that a failing run can be
    // repeated.
    const uint64_t seed = 23;
    SCOPED_TRACE(game.name() + ", seed " + std::to_string(seed));
    std::cout << "IdleBoardTest " << game.name() << ": seed " << seed << "\n";
    SceneHarness h(seed);
    h.engine.log().KeepLines(false);
    // With this key set the game opens on its settings panel, which the check below relies on.
    h.prefs().SetInt(game.info.prefix + "stut", 1);
    h.Load(game.scene());
    h.Tick(1);
    auto* manager = h.Get<Manager>();
    ASSERT_TRUE(Shows(h, "settingsPanel"));
    EXPECT_FALSE(PromptShows(h)) << "the panel the game opens with is open";

    h.Press("Settings_CloseButton");
    h.Frames(2);
    // Which path applies is read from the state after the panel closes: a game that already runs,
    // in an entry without a board, must show no card. The others must offer a new game and lead
    // through the difficulty panel.
    if (!manager->_isGameOver && manager->_isGamePlaying && !game.board) {
      // Block Stack starts a game when its first panel closes.
      EXPECT_FALSE(PromptShows(h));
    } else {
      ASSERT_TRUE(PromptShows(h)) << "closed before a game started";
      EXPECT_FALSE(Shows(h, "idlePrompt_ContinueButton")) << "no saved game";
      h.Press("idlePrompt_NewGameButton");
      h.Frames(2);
      ASSERT_TRUE(Shows(h, "chooseDifficultyPanel")) << "the new-game path";
      EXPECT_FALSE(PromptShows(h));
      // Leaving the difficulty panel without a choice starts nothing, so the card has to come back
      // and can be used a second time.
      h.Press("ChooseDifficulty_CloseButton");
      h.Frames(2);
      EXPECT_TRUE(PromptShows(h)) << "the new-game path left";
      h.Press("idlePrompt_NewGameButton");
      // Picking a difficulty is what starts the game that the bot plays below.
      h.Press("ChooseDifficultyButton_1");
      h.Tick(1);
      EXPECT_FALSE(PromptShows(h)) << "a new game";
    }

    // A game runs: the card stays away after every move, until the game ends on its panel.
    auto bot = game.bot(bots::BotStyle::Short);
    bots::BotContext ctx(h.engine, h.driver, h.services, seed);
    std::vector<std::string> failures;
    std::string error;
    ASSERT_TRUE(bot->Begin(ctx, failures, error)) << error;
    // A game may end on either of two panels, and both count as the end.
    auto ended = [&] { return Shows(h, "gameOverPanel") || Shows(h, "_gameOverPanelXSliderli"); };
    // The limit of 600 moves keeps a game that never ends from hanging the test; the check after
    // the loop then fails.
    for (int move = 0; move < 600 && !ended(); ++move) {
      bots::GameBot::Outcome outcome = bot->Play(ctx);
      ASSERT_NE(outcome, bots::GameBot::Outcome::Stuck) << bot->StuckReason();
      // A lost board with a bomb coin left waits for the bomb, whose button glows.
      ASSERT_FALSE(PromptShows(h)) << "move " << move;
      // The bot can report the end while no end panel is open. Using the bomb lets play go on, and
      // the loop runs until a panel does open.
      if (outcome == bots::GameBot::Outcome::GameOver && !ended()) {
        h.Press("bombBtn");
        h.Tick(2);
      }
    }
    ASSERT_TRUE(ended());
    h.Frames(2);
    EXPECT_FALSE(PromptShows(h)) << "the game-over panel is open";
    // Which of the two panels opened is not known here, so just the close button that shows is
    // pressed.
    for (const char* close : {"GameOverPanel_CloseButton", "GameOverPanelXSliderli_CloseButton"})
      if (Shows(h, close)) h.Press(close);
    h.Frames(2);
    EXPECT_TRUE(PromptShows(h)) << "a finished game whose panel was closed";
    // A finished game leaves nothing to continue, so the card offers the new game alone.
    EXPECT_FALSE(Shows(h, "idlePrompt_ContinueButton"));
    h.Press("idlePrompt_NewGameButton");
    h.Tick(1);
    EXPECT_FALSE(PromptShows(h)) << "the new-game path";
    ++checked;
  }
  // Must be changed together with the catalogue whenever a further game is built.
  EXPECT_EQ(checked, 5);
}

TEST(IdleBoardTest, AFinishedRushGameOffersTheSavedNormalGame) {
  SceneHarness h(9);
  h.prefs().SetInt("dicemerge_stut", 1);
  h.Load("DiceMerge");
  h.Tick(1);
  const catalogue::Game* game = catalogue::Find("dicemerge");
  auto bot = game->bot(bots::BotStyle::Short);
  bots::BotContext ctx(h.engine, h.driver, h.services, 9);
  std::vector<std::string> failures;
  std::string error;
  ASSERT_TRUE(bot->Begin(ctx, failures, error)) << error;
  // A few moves of a normal game, so that there is a saved game to come back to. The key checked
  // below confirms that it was stored.
  for (int move = 0; move < 3; ++move) bot->Play(ctx);
  h.Tick(1);
  ASSERT_EQ(h.prefs().GetInt("dicemerge_igcnt", 0), 1);
  // Taken before the rush game starts, because the same manager field holds the score of whichever
  // game is being played.
  int64_t savedScore = h.Get<Manager>()->score;

  // Calls the button's handler directly instead of pressing it. The same bot then plays on in the
  // rush game without a second Begin.
  h.Get<UI_Manager>()->Settings_RushModeButton();
  bots::GameBot::Outcome outcome = bots::GameBot::Outcome::Moved;
  // Stops at the first outcome other than a plain move, or after 400 moves. The check below
  // accepts a game over alone, so a stuck bot or a spent limit fails.
  for (int move = 0; move < 400 && outcome == bots::GameBot::Outcome::Moved; ++move)
    outcome = bot->Play(ctx);
  ASSERT_EQ(outcome, bots::GameBot::Outcome::GameOver);
  h.Press("GameOverPanel_CloseButton");
  h.Frames(2);
  ASSERT_TRUE(PromptShows(h));
  ASSERT_TRUE(Shows(h, "idlePrompt_ContinueButton"));
  // Continuing must leave rush mode and bring back the normal game's score, not the one of the
  // rush game just finished.
  h.Press("idlePrompt_ContinueButton");
  h.Tick(1);
  auto* manager = h.Get<Manager>();
  EXPECT_FALSE(manager->_isRushModeActive);
  EXPECT_TRUE(manager->_isGamePlaying);
  EXPECT_EQ(manager->score, savedScore) << "the saved normal game goes on";
  EXPECT_FALSE(PromptShows(h));
}

TEST(IdleBoardTest, BlockStackAsksBeforeBackEndsARunningGame) {
  SceneHarness h(4);
  h.Load("BlockStack");
  h.Tick(1);
  PressBack(h);
  EXPECT_EQ(h.scene().Name(), "Menu") << "no game runs: back leaves at once";

  // Back has left for the menu, so the scene is loaded again for the part with a running game.
  h.Load("BlockStack");
  h.Tick(1);
  h.Press("Settings_CloseButton");  // a new game
  h.Tick(1);
  // Fetched after this load, and used just while this scene stays open; a later load needs a new
  // lookup.
  auto* manager = h.Get<Manager>();
  ASSERT_TRUE(manager->_isGamePlaying);
  PressBack(h);
  ASSERT_EQ(h.scene().Name(), "BlockStack");
  EXPECT_TRUE(Shows(h, "leaveGamePanel"));
  EXPECT_FALSE(manager->_isGamePlaying) << "the question pauses the game";
  // The clock stands still while the question is open, and staying has to set it going again at
  // rate 1.
  EXPECT_EQ(h.engine.clock().Rate(), 0);
  h.Press("leaveGamePanel_StayButton");
  EXPECT_FALSE(Shows(h, "leaveGamePanel"));
  EXPECT_TRUE(manager->_isGamePlaying);
  EXPECT_EQ(h.engine.clock().Rate(), 1);

  PressBack(h);
  ASSERT_TRUE(Shows(h, "leaveGamePanel"));
  // A second back closes the question as the stay button does, so pressing the key twice cannot
  // lose the tower.
  PressBack(h);
  EXPECT_FALSE(Shows(h, "leaveGamePanel")) << "back again stays";
  EXPECT_EQ(h.scene().Name(), "BlockStack");
  EXPECT_TRUE(manager->_isGamePlaying);

  // The game is running again here, so the question must come up a third time before its leave
  // button can be pressed.
  PressBack(h);
  h.Press("leaveGamePanel_LeaveButton");
  h.Frames(1);
  EXPECT_EQ(h.scene().Name(), "Menu");

  // The same from a scenario script.
  h.Script(
      "scene BlockStack\ntick 1\npress Settings_CloseButton\ntick 1\nback\n"
      "expect-active leaveGamePanel 1\nback\nexpect-active leaveGamePanel 0\n");
  // Two backs in the script open and close the question, so the scene must not have changed.
  EXPECT_EQ(h.scene().Name(), "BlockStack");

  // A finished tower leaves at once.
  h.Load("BlockStack");
  h.Tick(1);
  // Closing the settings panel starts the game, and the bot plays it to its end from here.
  h.Press("Settings_CloseButton");
  h.Tick(1);
  const catalogue::Game* game = catalogue::Find("blockstack");
  auto bot = game->bot(bots::BotStyle::Short);
  bots::BotContext ctx(h.engine, h.driver, h.services, 4);
  bots::GameBot::Outcome outcome = bots::GameBot::Outcome::Moved;
  for (int move = 0; move < 400 && outcome == bots::GameBot::Outcome::Moved; ++move)
    outcome = bot->Play(ctx);
  // Makes sure that the tower really ended. Were the game still running, back would ask first and
  // the last check would fail for another reason.
  ASSERT_EQ(outcome, bots::GameBot::Outcome::GameOver);
  PressBack(h);
  EXPECT_EQ(h.scene().Name(), "Menu");
}

}  // namespace
