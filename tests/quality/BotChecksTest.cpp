// The bots' checks must see a broken game: each case breaks one thing in a running game and
// expects the check that names it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "framework/Manager.h"
#include "framework/PlayerPrefsManager.h"
#include "games/blockstack/BlockBS.h"
#include "games/blockstack/BlocksController_BlockStack.h"
#include "games/blockstack/Manager_BlockStack.h"
#include "games/orbfall/Ball.h"
#include "games/orbfall/Board_Orbfall.h"
#include "games/orbfall/Manager_Orbfall.h"
#include "scenario/GameCatalogue.h"
#include "scenario/bots/BlockStackBot.h"
#include "scenario/bots/BotRunner.h"
#include "scenario/bots/OrbfallBot.h"
#include "support/SceneHarness.h"

namespace {

using bots::BotContext;
using bots::GameBot;

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (auto& l : lines) out += l + "\n";
  return out;
}

// Looks for a fragment in any line, so further failures caused by the same break do no harm, and
// the numbers in a message need not be known.
bool Mentions(const std::vector<std::string>& lines, const std::string& fragment) {
  for (auto& l : lines)
    if (l.find(fragment) != std::string::npos) return true;
  return false;
}

// A game started by its bot and played for a few moves, ready to be broken.
struct BotGameFixture {
  // ctx is built from parts of h, and members are initialised in the order they are declared, so h
  // has to stay above ctx.
  testing_support::SceneHarness h{7};
  std::unique_ptr<GameBot> bot;
  BotContext ctx{h.engine, h.driver, h.services, 7};

  BotGameFixture(std::unique_ptr<GameBot> b, const std::string& scene, int moves)
      : bot(std::move(b)) {
    h.engine.log().KeepLines(false);
    // Done before the scene loads, so that the game finds the three formats ready from its first
    // frame.
    for (auto format : {services::AdFormat::Interstitial, services::AdFormat::Rewarded,
                        services::AdFormat::RewardedInterstitial})
      h.services.ads.SetReady(format, true);
    h.Load(scene);
    std::vector<std::string> failures;
    std::string error;
    EXPECT_TRUE(bot->Begin(ctx, failures, error)) << error;
    // A game that ends or gets stuck early just stops the loop; the cases then work on whatever
    // board it left.
    for (int i = 0; i < moves; ++i)
      if (bot->Play(ctx) != GameBot::Outcome::Moved) break;
    // The untouched game must pass first, otherwise a failure after the break could not be put
    // down to the break.
    EXPECT_TRUE(Check().empty()) << Joined(Check());
  }
  // Starts from an empty list at every call, so the result after a break holds nothing from the
  // check made before it.
  std::vector<std::string> Check() {
    std::vector<std::string> failures;
    bot->Check(ctx, failures);
    return failures;
  }
};

struct OrbfallCase {
  const char* name;
  // Breaks one rule in the running game. Where the game keeps the same fact in several places, a
  // case updates the others too, so that the check under test is the one that has to notice.
  std::function<void(Manager_Orbfall&, Board_Orbfall&, PlayerPrefsManager&)> breakIt;
  const char* expected;
};

// The first ball of the grid, with its cell.
Ball* AnyBall(Manager_Orbfall& o, int* x = nullptr, int* y = nullptr) {
  // Goes column by column and upwards from row 1, so it finds the lowest ball of the leftmost
  // column that has one. x and y are written only when a ball is found.
  for (int cx = 0; cx < 7; ++cx)
    for (int cy = 1; cy < 9; ++cy)
      if (Ball* b = o.BallAt(cx, cy)) {
        if (x) *x = cx;
        if (y) *y = cy;
        return b;
      }
  return nullptr;
}

// Looks at row 1 alone, which is enough because balls rest on each other from there up. Returns -1
// if no column is empty.
int EmptyColumn(Manager_Orbfall& o) {
  for (int x = 0; x < 7; ++x)
    if (!o.BallAt(x, 1)) return x;
  return -1;
}

TEST(BotChecksTest, OrbfallChecksNameEachBrokenRule) {
  const OrbfallCase cases[] = {
      {"a ball that takes itself for another cell",
       [](Manager_Orbfall& o, Board_Orbfall&, PlayerPrefsManager&) { AnyBall(o)->boardY += 1; },
       "takes itself for"},
      {"a ball away from its tile",
       [](Manager_Orbfall& o, Board_Orbfall&, PlayerPrefsManager&) {
         AnyBall(o)->transform().localPosition.x += 0.2f;
       },
       "its tile at"},
      {"one ball in two cells",
       [](Manager_Orbfall& o, Board_Orbfall&, PlayerPrefsManager&) {
         // The ball's own cell and position stay right; the same pointer merely turns up in the
         // grid a second time.
         o.boardBalls[EmptyColumn(o)][1] = AnyBall(o);
       },
       "holds a second cell"},
      {"a ball that left the grid",
       [](Manager_Orbfall& o, Board_Orbfall&, PlayerPrefsManager&) {
         int x = 0, y = 0;
         AnyBall(o, &x, &y);
         // Only the grid forgets the ball; the object itself stays in the scene, which is how the
         // check can still come across it.
         o.boardBalls[x][y] = nullptr;
       },
       "is in no cell of the grid"},
      {"a cell saved with another ball",
       [](Manager_Orbfall& o, Board_Orbfall&, PlayerPrefsManager& prefs) {
         int x = 0, y = 0;
         Ball* b = AnyBall(o, &x, &y);
         // Picks a number that is certain to differ: a 5 is saved as 6, and everything else as 5.
         prefs.SaveBallNumber(x, y, b->number == 5 ? 6 : 5);
       },
       "is saved as"},
      {"a ball floating over a hole",
       [](Manager_Orbfall& o, Board_Orbfall& board, PlayerPrefsManager& prefs) {
         int x = 0, y = 0;
         Ball* b = AnyBall(o, &x, &y);
         // Searches downwards from row 7 for a free cell. For a ball at row 1 under an empty row 7
         // the search stops at once, and the ball moves from row 1 to row 7, leaving a hole below
         // it.
         int top = 7;
         while (o.BallAt(x, top)) --top;
         if (top == y + 1) ++top;  // leave a hole under it
         o.boardBalls[x][y] = nullptr;
         o.boardBalls[x][top] = b;
         // The ball's own row, its position and both saved cells follow the move, so that grid,
         // screen and save agree with each other and only the comparison with the rules can
         // object.
         b->boardY = top;
         b->transform().localPosition = board.TilePosition(x, top);
         prefs.SaveBallNumber(x, y, 99);
         prefs.SaveBallNumber(x, top, b->number);
       },
       "is not the rules' board"},
      {"a ball that should have popped",
       [](Manager_Orbfall& o, Board_Orbfall&, PlayerPrefsManager& prefs) {
         int x = 0, y = 0;
         Ball* b = AnyBall(o, &x, &y);
         // Counts the unbroken row of balls through this one. With balls in columns 2, 3 and 4 and
         // this one in column 2, run becomes 3, and a ball numbered 3 in a row of three should be
         // gone. The left loop adds nothing for a ball from AnyBall, as the columns before it are
         // empty.
         int run = 1;
         for (int l = x - 1; l >= 0 && o.BallAt(l, y); --l) ++run;
         for (int r = x + 1; r < 7 && o.BallAt(r, y); ++r) ++run;
         b->number = run;
         // Saved with its new number, so that the mismatch with the save does not show up as well.
         prefs.SaveBallNumber(x, y, run);
       },
       "is not the rules' board"},
      {"points the rules did not give",
       [](Manager_Orbfall& o, Board_Orbfall&, PlayerPrefsManager& prefs) {
         auto& m = *o.scene().FindObjectOfType<Manager>();
         // The score is changed in the game and in the save alike, so it is wrong only by the
         // rules. The last case does the reverse and changes the save alone.
         m.score += 7;
         prefs.SetScore(m.score);
       },
       "the score is"},
      {"a bomb coin the rules did not give",
       [](Manager_Orbfall& o, Board_Orbfall&, PlayerPrefsManager&) {
         o.scene().FindObjectOfType<Manager>()->bombCoin += 1;
       },
       "the bomb coin count is"},
      {"a gameplay draw the rules did not take",
       [](Manager_Orbfall& o, Board_Orbfall&, PlayerPrefsManager&) {
         // The drawn number is thrown away; taking it moves the count of draws one ahead of what
         // the rules account for.
         o.engine().random().Range(0, 6);
       },
       "the count of draws from the random source"},
      {"a waiting ball saved as another",
       [](Manager_Orbfall& o, Board_Orbfall&, PlayerPrefsManager& prefs) {
         // The remainder keeps the number within 0 to 7 and still different: 3 is saved as 4, and
         // 7 as 0.
         prefs.SaveTopBall(3, 8, (o.topBall->number + 1) % 8);
       },
       "the waiting ball is saved as"},
      {"a level marker gone",
       [](Manager_Orbfall& o, Board_Orbfall&, PlayerPrefsManager&) {
         o.scene().Destroy(o.scene().FindWithTag("LevelBall"));
       },
       "level markers show"},
      {"drops left that were not saved",
       [](Manager_Orbfall& o, Board_Orbfall&, PlayerPrefsManager& prefs) {
         prefs.SetLevelBallsCount(o._levelBallsCount + 1);
       },
       "drops are left, saved"},
      {"a score that was not saved",
       [](Manager_Orbfall&, Board_Orbfall&, PlayerPrefsManager& prefs) {
         prefs.SetScore(prefs.GetScore() + 5);
       },
       "the score is"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh game for every case, so that one break cannot hide or cause the failure of the next.
    BotGameFixture f(std::make_unique<bots::OrbfallBot>(), "OrbfallGame", 6);
    auto& o = *f.h.Get<Manager_Orbfall>();
    // Most of the breaks use the found ball without a null check. A failed ASSERT leaves the whole
    // test, so the cases after it do not run either.
    ASSERT_NE(AnyBall(o), nullptr);
    c.breakIt(o, *f.h.Get<Board_Orbfall>(), *f.h.Get<PlayerPrefsManager>());
    auto failures = f.Check();
    EXPECT_TRUE(Mentions(failures, c.expected)) << Joined(failures);
  }
}

struct BlockStackCase {
  const char* name;
  std::function<void(BlocksController_BlockStack&, Manager&, Manager_BlockStack&)> breakIt;
  const char* expected;
};

TEST(BotChecksTest, BlockStackChecksNameEachBrokenRule) {
  const BlockStackCase cases[] = {
      {"points the rules did not give",
       [](BlocksController_BlockStack&, Manager& m, Manager_BlockStack&) { m.score += 10; },
       "the rules say"},
      {"a gameplay draw the rules did not take",
       [](BlocksController_BlockStack& c, Manager&, Manager_BlockStack&) {
         c.engine().random().Range(0, 1);
       },
       "the count of draws from the random source"},
      {"a block outside the board",
       [](BlocksController_BlockStack& c, Manager&, Manager_BlockStack&) {
         // Changes only the cell the block believes it is in, not where it is drawn.
         c._blocksList.front()->_position.x = 40;
       },
       "is outside the"},
      {"two blocks in one cell",
       [](BlocksController_BlockStack& c, Manager&, Manager_BlockStack&) {
         // Needs two blocks, which is why the size of the list is asserted before a case runs.
         c._blocksList[1]->_position = c._blocksList[0]->_position;
       },
       "shares its cell"},
      {"a block off its tile",
       [](BlocksController_BlockStack& c, Manager&, Manager_BlockStack&) {
         auto& o = c._blocksList.front()->gameObject();
         // The reverse of the case with x = 40: the block is drawn 0.3 to the side while its cell
         // stays right.
         o.SetWorldPosition(o.WorldPosition() + engine::Vec2{0.3f, 0});
       },
       "is not on its tile"},
      {"a level that is not the row",
       [](BlocksController_BlockStack&, Manager& m, Manager_BlockStack&) { m.Level += 1; },
       "on row"},
      {"a block the board lost",
       [](BlocksController_BlockStack& c, Manager&, Manager_BlockStack&) {
         // The block leaves the list but is not destroyed, so the scene still shows a block that
         // the board does not know.
         c._blocksList.erase(c._blocksList.begin());
       },
       "not on the board"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bots::BlockStackBot::Odds odds;
    odds.aim = 100;  // stacks every row, so that the board has blocks to break
    BotGameFixture f(std::make_unique<bots::BlockStackBot>(odds), "BlockStack", 3);
    auto* game = f.h.Get<Manager_BlockStack>();
    ASSERT_NE(game->blocksController(), nullptr);
    ASSERT_GE(game->blocksController()->_blocksList.size(), 2u);
    c.breakIt(*game->blocksController(), *f.h.Get<Manager>(), *game);
    auto failures = f.Check();
    EXPECT_TRUE(Mentions(failures, c.expected)) << Joined(failures);
  }
}

// A game that counts moves and ends after a few; its score follows a script.
class ScriptedBot : public GameBot {
 public:
  std::vector<int64_t> scores;  // score after each move
  int movesPerGame = 3;
  bool stickAt = false;
  // Runs on through the whole run and is not reset between games, so it indexes scores across
  // games; inGame is the count that starts over.
  size_t move = 0;
  int inGame = 0;

  std::string SceneName() const override { return "Menu"; }
  bool Begin(BotContext&, std::vector<std::string>&, std::string&) override { return true; }
  Outcome Play(BotContext&) override {
    // move stays at 2 from then on, so every later call is stuck too.
    if (stickAt && move == 2) return Outcome::Stuck;
    // The end of a game takes a call of its own: with three moves a game, the fourth call reports
    // GameOver and counts no move. inGame is cleared before the return, so Score() is already 0
    // when the runner sees the end.
    if (inGame == movesPerGame) return inGame = 0, Outcome::GameOver;
    ++inGame;
    ++move;
    return Outcome::Moved;
  }
  // Nothing to do, as Play() has already reset the count for the new game.
  bool Restart(BotContext&, std::string&) override { return true; }
  void Check(BotContext&, std::vector<std::string>&) override {}
  int Level(BotContext&) const override { return static_cast<int>(move); }
  // A new game starts at 0.
  int64_t Score(BotContext&) const override {
    // After the third move with scores {10, 20, 15, ...} this gives scores[2] = 15. Between games,
    // and past the end of the script, it gives 0.
    return inGame == 0 || move > scores.size() ? 0 : scores[move - 1];
  }
  std::string RecordBytes(BotContext&) const override {
    // Naming the move lets a test tell at which moment the runner took the record.
    return "record of move " + std::to_string(move);
  }
};

TEST(BotRunnerTest, CountsGamesAndMovesAndSeesAScoreGoingDown) {
  testing_support::SceneHarness h;
  BotContext ctx(h.engine, h.driver, h.services, 3);
  ScriptedBot bot;
  bot.scores = {10, 20, 15, 0, 5, 9};  // down within game 1; game 2 starts again from 0
  bots::BotOptions options;
  options.game = "scripted";
  options.games = 2;
  options.seed = 3;
  bots::BotSummary s = bots::BotRunner(ctx, bot, options).Run();
  EXPECT_EQ(s.gamesFinished, 2);
  EXPECT_EQ(s.moves, 6);
  EXPECT_EQ(s.highestScore, 20);
  // Only the step from 20 to 15 counts, at move 3. The fall from 15 to 0 lies between two games
  // and is no failure.
  ASSERT_EQ(s.failureCount, 1) << s.Text();
  EXPECT_EQ(s.failures[0].game, 1);
  EXPECT_EQ(s.failures[0].move, 3);
  // The failure came in game 1, so the command to repeat it asks for one game, not the two of this
  // run.
  EXPECT_NE(s.Text().find("--bot scripted --seed 3 --games 1"), std::string::npos) << s.Text();
}

TEST(BotRunnerTest, AFailedGamesRecordIsWrittenOnceAndNamed) {
  testing_support::SceneHarness h;
  BotContext ctx(h.engine, h.driver, h.services, 3);
  ScriptedBot bot;
  bot.scores = {10, 5, 1, 0, 5, 9};  // down twice within game 1
  bots::BotOptions options;
  options.game = "scripted";
  options.games = 2;
  options.seed = 3;
  const auto folder = std::filesystem::temp_directory_path() / "orbfall-failure-records-test";
  // Clears what an earlier run may have left, so that the file read below was written by this one.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  options.failureRecords = folder.string();
  bots::BotSummary s = bots::BotRunner(ctx, bot, options).Run();
  ASSERT_EQ(s.failureCount, 2) << s.Text();
  const std::string path = (folder / "scripted-seed3-game1-failed.orbrec").string();
  EXPECT_EQ(s.failures[0].record, path);
  EXPECT_EQ(s.failures[1].record, "");  // once a game
  std::ifstream file(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The score first falls at move 2, from 10 to 5, and the record dates from then; the second
  // fall, at move 3, did not overwrite it.
  EXPECT_EQ(bytes, "record of move 2");
  EXPECT_NE(s.Text().find("--replay " + path), std::string::npos) << s.Text();
  std::filesystem::remove_all(folder);
}

TEST(BotRunnerTest, AGameThatStopsAnsweringEndsTheRunWithAFailure) {
  testing_support::SceneHarness h;
  BotContext ctx(h.engine, h.driver, h.services, 1);
  ScriptedBot bot;
  bot.stickAt = true;
  bots::BotOptions options;
  // Asks for more games than can be played, as the bot sticks in the first one; the run must end
  // instead of going on to the next.
  options.games = 5;
  bots::BotSummary s = bots::BotRunner(ctx, bot, options).Run();
  EXPECT_FALSE(s.Ok());
  EXPECT_EQ(s.failureCount, 1);
  EXPECT_NE(s.error.find("stopped answering"), std::string::npos) << s.error;
}

// A window that shows the run sits around every frame of the driver; closing it asks the engine to
// quit, which ends the run between two moves without counting a failure.
TEST(BotRunnerTest, AQuitFromTheWindowEndsTheRunCleanlyAndOnlyAWatchedRunDraws) {
  for (bool draw : {false, true}) {
    SCOPED_TRACE(draw ? "watched" : "headless");
    testing_support::SceneHarness h(11);
    h.engine.log().KeepLines(false);
    BotContext ctx(h.engine, h.driver, h.services, 11);
    int before = 0, after = 0;
    size_t mostDrawn = 0;
    h.driver.SetFrameHooks([&] { ++before; },
                           [&] {
                             mostDrawn = std::max(mostDrawn, h.engine.drawList().cmds.size());
                             // Equality makes this ask once, at the end of the 400th frame.
                             if (++after == 400) h.engine.RequestQuit();
                           });
    auto bot = catalogue::Find("orbfall")->bot(bots::BotStyle::Random);
    bots::BotOptions options;
    options.game = "orbfall";
    // Far more games than 400 frames leave room for, so the quit is what ends the run; the check
    // that fewer than 50 finished relies on it.
    options.games = 50;
    options.draw = draw;
    bots::BotSummary s = bots::BotRunner(ctx, *bot, options).Run();
    EXPECT_TRUE(s.quit);
    EXPECT_TRUE(s.Ok()) << s.Text();
    EXPECT_GT(s.moves, 0);
    EXPECT_LT(s.gamesFinished, 50);
    EXPECT_NE(s.Text().find("stopped: the app was asked to quit"), std::string::npos);
    // The frame that asks for the quit is still finished, so the two hooks stay paired.
    EXPECT_EQ(before, after);
    EXPECT_EQ(after, 400);  // no frame runs once the quit is asked for
    // Compares two truth values: a watched run must have drawn something in at least one frame,
    // and a headless run nothing in all 400.
    EXPECT_EQ(mostDrawn > 0, draw);
  }
}

}  // namespace
