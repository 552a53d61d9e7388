// Random boards and random slides (and now and then the hammer), played in the scene through the
// player's touches and through the rules on the same random stream; both must agree on every
// block, point, combo, level and coin after every move, and the scene's grids, objects and saves
// must agree with each other.
#include <functional>
#include <iostream>
#include <random>

#include "games/slidepuzzle/SceneRules.h"
#include "games/slidepuzzle/SlidePuzzleFixture.h"
#include "games/slidepuzzle/rules/SlideRecord.h"

namespace slidepuzzle_test {
namespace {

namespace rules = slidepuzzle::rules;
constexpr int kW = rules::kWidth;

class SceneAndRules : public SlidePuzzleFixture, public ::testing::WithParamInterface<uint64_t> {
 public:
  SceneAndRules() : SlidePuzzleFixture(GetParam()) {}

 protected:
  rules::State state;

  slidepuzzle::SceneParts Parts() const { return {manager, game, controller}; }

  void Check(const std::string& step) {
    SCOPED_TRACE(step);
    for (const std::string& d : slidepuzzle::Differences(state, Parts())) ADD_FAILURE() << d;
    EXPECT_EQ(SavedGrid(11, 0), Grid(11, 0));
    ExpectConsistent();
  }

  // The scene's stream and the rules' start each move from the same seed.
  void SameStream(uint64_t seed) {
    h.engine.random().Seed(seed);
    state.random.Seed(seed);
  }

  void RandomBoard(std::mt19937& gen) {
    int rows = std::uniform_int_distribution<int>(1, 6)(gen);
    for (int y = 0; y <= rows; ++y) {
      int x = std::uniform_int_distribution<int>(0, 2)(gen);
      int covered = 0;
      while (x < kW) {
        int w = std::min(std::uniform_int_distribution<int>(1, 4)(gen), kW - x);
        if (covered + w >= kW) break;  // a placed row is never full
        if (gen() % 4 != 0) {
          Place(x, y, w);
          covered += w;
        }
        x += w + static_cast<int>(gen() % 2);
      }
    }
  }
};

TEST_P(SceneAndRules, AgreeAfterEveryMove) {
  uint64_t seed = GetParam();
  std::cout << "seed " << seed << "\n";
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 gen(static_cast<uint32_t>(seed));
  manager->Level = std::uniform_int_distribution<int>(1, 19)(gen);
  controller->_zorlukLevel = std::uniform_int_distribution<int>(1, 120)(gen);
  controller->_slidedBlockCount = std::uniform_int_distribution<int>(0, 12)(gen);
  game->hammerCoin = 3;
  manager->bombCoin = 1;
  manager->bestLevel = 999;  // no "Best Level" message, no panel at a multiple of 25
  RandomBoard(gen);
  // The board as placed settles like one after a raise: falls and pops, then the check.
  state = slidepuzzle::RulesStateOf(Parts());
  SameStream(gen());
  std::vector<rules::Step> steps;
  rules::Resolve(state, steps);
  controller->_isBlocksReadyForMoving = false;
  controller->StartCoroutine(controller->CheckTheBlocksForDropTheDown());
  ASSERT_TRUE(Settle());
  Check("placed board");

  for (int move = 0; move < 16 && !HasFailure() && !state.over && state.level < 23; ++move) {
    SameStream(gen());
    steps.clear();
    if (move % 6 == 5 && game->hammerCoin > 0) {
      rules::Apply(state, rules::Move::Hammer(), steps);
      h.Press("hammerButton");
      // The hammer holds the game while it splits.
      ASSERT_TRUE(h.RunUntil([&] { return manager->_isGamePlaying; }, 20));
      ASSERT_TRUE(Settle());
      Check("hammer at move " + std::to_string(move));
      continue;
    }
    std::vector<rules::Move> options = rules::Slides(state);
    if (options.empty()) break;
    rules::Move m = options[gen() % options.size()];
    rules::Apply(state, m, steps);
    Slide(m.x, m.y, m.to - m.x);
    ASSERT_TRUE(Settle());
    Check("move " + std::to_string(move) + ": the block at " + std::to_string(m.x) + "," +
          std::to_string(m.y) + " to column " + std::to_string(m.to));
  }
}

INSTANTIATE_TEST_SUITE_P(SlidePuzzle, SceneAndRules, ::testing::Range<uint64_t>(1, 25));

// What comes between moves from outside the board: the level-up panel closing (with and without
// the slider's reward), the bomb on a lost board, the rewarded continue. The scene takes them as
// a player's taps and the ads deliver them; the rules as events.
struct Outside {
  const char* what;
  int level, bombs;
  std::function<void(Manager&, Manager_SlidePuzzle&, UI_Manager&)> scene;
  rules::Event event;
  bool isBomb;
};

void PrintTo(const Outside& o, std::ostream* os) {
  *os << o.what;
}

class SceneAndRulesOutside : public SlidePuzzleFixture,
                             public ::testing::WithParamInterface<Outside> {
 protected:
  slidepuzzle::SceneParts Parts() const { return {manager, game, controller}; }
  void Check(const rules::State& state, const std::string& when) {
    SCOPED_TRACE(when);
    for (const std::string& d : slidepuzzle::Differences(state, Parts())) ADD_FAILURE() << d;
    ExpectConsistent();
  }
};

TEST_P(SceneAndRulesOutside, AgreeAfterTheEvent) {
  const Outside& c = GetParam();
  bool levelUp = c.level == 24;
  manager->Level = c.level;
  manager->bombCoin = c.bombs;
  manager->bestLevel = 999;
  game->hammerCoin = 1;
  controller->_zorlukLevel = 30;
  controller->_popedRowCount = 4;
  if (levelUp) {
    PlaceRows({"1.......", "2-......", "1.1.....", "3--2-...", "2-..3--.", "1.2-3--1", "3--1.2-1",
               ".....1..", "111111.1", "4---.3--"},
              0);
  } else {
    std::vector<std::string> rows(9, "1.......");
    rows.insert(rows.end(), {"1.....1.", "1.......", "3--.2-.."});
    PlaceRows(rows, 0);
  }
  rules::State state = slidepuzzle::RulesStateOf(Parts());
  h.engine.random().Seed(9);
  state.random.Seed(9);
  std::vector<rules::Step> steps;
  rules::Move slide = levelUp ? rules::Move::Slide(5, 2, 6) : rules::Move::Slide(6, 2, 7);
  rules::Apply(state, slide, steps);
  Slide(slide.x, slide.y, slide.to - slide.x);
  ASSERT_TRUE(Settle());
  Check(state, "after the move");
  ASSERT_EQ(state.phase, levelUp       ? rules::Phase::LevelUpPanel
                         : c.bombs > 0 ? rules::Phase::BombOffer
                                       : rules::Phase::GameOver);

  steps.clear();
  if (c.isBomb)
    rules::Apply(state, rules::Move::Bomb(), steps);
  else
    rules::Apply(state, c.event, steps);
  ASSERT_FALSE(steps.empty()) << "the rules refused the event";
  c.scene(*manager, *game, *ui);
  ASSERT_TRUE(Settle());
  h.Tick(1);
  ASSERT_TRUE(Settle());
  Check(state, c.what);
  EXPECT_EQ(state.phase, rules::Phase::Ready);
}

INSTANTIATE_TEST_SUITE_P(
    SlidePuzzle, SceneAndRulesOutside,
    ::testing::Values(
        Outside{"the level-up panel closed", 24, 1,
                [](Manager&, Manager_SlidePuzzle&, UI_Manager& ui) { ui.LevelUpPanelClose(0); },
                rules::Event::LevelUpClosed(false), false},
        Outside{"the level-up panel closed with the slider's reward", 24, 1,
                [](Manager&, Manager_SlidePuzzle&, UI_Manager& ui) { ui.LevelUpPanelClose(3); },
                rules::Event::LevelUpClosed(true), false},
        Outside{"the bomb on a lost board", 5, 2,
                [](Manager&, Manager_SlidePuzzle& game, UI_Manager&) { game.BombButtonClicked(); },
                rules::Event{}, true},
        Outside{"the rewarded continue", 5, 0,
                [](Manager& manager, Manager_SlidePuzzle& game, UI_Manager&) {
                  manager.whereFromComeThisRewardedAd = 0;
                  game.ReklamOdulluIzlendi();
                },
                rules::Event::AdContinue(), false}));

}  // namespace
}  // namespace slidepuzzle_test

namespace slidepuzzle_test {
namespace {

class SceneRecordEntries : public SlidePuzzleFixture {
 protected:
  slidepuzzle::SceneParts Parts() const { return {manager, game, controller}; }
};

// The hammer is a move of its own: pressed while a move's cycle waits between its steps, it is
// not taken (it would split blocks under the cycle); the game goes on as the rules say.
TEST_F(SceneRecordEntries, TheHammerWaitsForTheEndOfACycle) {
  game->hammerCoin = 2;
  PlaceRows({"1....4--", "111111.1", "2-......"}, 0);
  controller->_zorlukLevel = 12;
  rules::State state = slidepuzzle::RulesStateOf(Parts());
  h.engine.random().Seed(3);
  state.random.Seed(3);
  std::vector<rules::Step> steps;
  rules::Apply(state, rules::Move::Slide(0, 2, 1), steps);
  Slide(0, 2, 1);
  ASSERT_FALSE(controller->_isBlocksReadyForMoving);
  ASSERT_EQ(controller->_movingBlockCount, 0);
  game->HammerButtonClicked();
  EXPECT_EQ(controller->_zorlukLevel, 12) << "the hammer was taken in the middle of a cycle";
  ASSERT_TRUE(Settle());
  EXPECT_EQ(game->hammerCoin, 2);
  for (const std::string& d : slidepuzzle::Differences(state, Parts())) ADD_FAILURE() << d;
}

// The rating panel's bombs come from outside the game's rules: they enter its record.
TEST_F(SceneRecordEntries, TheRatingRewardEntersTheRecord) {
  PlaceRows({"1.......", "2-......"}, 0);
  game->record = rules::ContinuedRecord(slidepuzzle::RulesStateOf(Parts()), 1, 0);
  game->_isRecording = true;
  int bombs = manager->bombCoin;
  ui->RatePanel_IWantRateButton();
  EXPECT_EQ(manager->bombCoin, bombs + 10);
  ASSERT_EQ(game->record.entries.size(), 1u);
  EXPECT_EQ(game->record.entries[0], rules::Encode(rules::Event::Coins(10, 0)));
}

}  // namespace
}  // namespace slidepuzzle_test
