// Orbfall's rules on boards written as text: a table of boards and moves with the steps they
// cause and the board they leave, the moves the rules refuse, and records played back.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>
#include <random>
#include <sstream>
#include <variant>

#include "games/orbfall/rules/Rules.h"
#include "support/RulesChecks.h"

namespace {

namespace r = orbfall::rules;

// The steps as short words, the Waiting and RowBall draws left out where `draws` is false.
std::string StepsText(const std::vector<r::Step>& steps) {
  // Writes the steps in the order they were made, so the tables below check the order of events as
  // well as their values.
  std::ostringstream out;
  for (const r::Step& s : steps) {
    std::string at = std::to_string(s.x) + "," + std::to_string(s.y);
    // There is no default case, so a kind missing here would add only the closing "; " and its
    // values would not show in a failure.
    switch (s.kind) {
      case r::StepKind::Land:
        out << "land " << at << "=" << s.a;
        break;
      case r::StepKind::Pass:
        out << "pass " << s.a;
        break;
      case r::StepKind::Pop:
        out << "pop " << at << "=" << s.a << " +" << s.points;
        break;
      case r::StepKind::Gift:
        out << "gift " << at;
        break;
      case r::StepKind::Combo:
        out << "combo " << s.a;
        break;
      case r::StepKind::ComboReward:
        out << "combo reward";
        break;
      case r::StepKind::Crack:
        // `a` is the count of cracks after this one: a gray ball cracked twice in one pass gives
        // "crack 1,1 1" and then "crack 1,1 2".
        out << "crack " << at << " " << s.a;
        break;
      case r::StepKind::Open:
        out << "open " << at << "=" << s.a;
        break;
      case r::StepKind::Fall:
        // Only the row changes in a fall, so one number is enough for the target: "fall 0,3>2"
        // takes the ball in column 0 from row 3 to row 2.
        out << "fall " << at << ">" << s.a;
        break;
      case r::StepKind::Bonus:
        out << "bonus +" << s.points;
        break;
      case r::StepKind::DropCounted:
        out << "drops " << s.a;
        break;
      case r::StepKind::RowBall:
        out << "row ball " << at << "=" << s.a;
        break;
      // `x` is the column whose ball rises out of row 0; a ball in column 2 gives "rise 2".
      case r::StepKind::Rise:
        out << "rise " << s.x;
        break;
      case r::StepKind::Waiting:
        out << "waiting " << s.a;
        break;
      case r::StepKind::LevelUp:
        out << "level " << s.a;
        break;
      case r::StepKind::Coins:
        out << "coins " << s.a;
        break;
      case r::StepKind::BombWait:
        out << "bomb wait";
        break;
      case r::StepKind::GameOver:
        out << "game over";
        break;
      case r::StepKind::Continue:
        out << "continue";
        break;
    }
    // The last step gets its "; " as well. Expected texts therefore end on a whole step, and a
    // prefix such as "drops 1; " cannot match "drops 10; ".
    out << "; ";
  }
  return out.str();
}

// The part of a text up to the first occurrence of `word` (all of it without one).
std::string Upto(const std::string& text, const std::string& word) {
  // Without the word, find gives npos, and substr takes that as "to the end".
  return text.substr(0, text.find(word));
}

// The cases fill this by position, so the order of the fields is part of the tables: {{"waiting
// 1"}, 3, true, 0} is level 3, rush mode, no coins. A new field belongs at the end, with a
// default.
struct Given {
  std::vector<std::string> board;  // "waiting N" first, then rows top first down to row 0
  int level = 1;
  bool rush = false;
  int coins = 1;
  // Drops left before the row rises, this move's own included: the default 5 gives "drops 4", and
  // 1 gives "drops 0" followed by the rise.
  int levelBalls = 5;
  // Drops made before this move. The move counts too, so 10 makes the eleventh drop and earns the
  // bonus for an emptied field, while 9 does not.
  int dropped = 0;
  // The board is lost. With `playing` still true the game waits for a bomb; the game-over panel is
  // open only once `playing` is false too.
  bool over = false;
  bool playing = true;  // false: the game-over panel is open
};

// Builds the state from the text first and then sets the other fields, so that the values in Given
// win over whatever the parser left there. A bad board is reported with EXPECT, because gtest's
// ASSERT macros can't be used in a function that returns a value.
r::State StateOf(const Given& g, uint64_t seed = 1) {
  r::State s;
  std::string why;
  EXPECT_TRUE(r::BoardFromText(g.board, s, &why)) << why;
  s.level = g.level;
  s.rush = g.rush;
  s.bombCoins = g.coins;
  s.levelBalls = g.levelBalls;
  s.dropped = g.dropped;
  s.over = g.over;
  s.playing = g.playing;
  // A fixed seed makes each draw, and so each expected text, the same on every run.
  s.random = rules::Random(seed);
  return s;
}

// Rows 7 down to 0 of a board, as BoardText writes them (without the waiting ball and row 8).
std::string Field(const r::State& s) {
  // Cuts from the front: the "waiting" line where there is one, then one more line, which is row
  // 8. What is left starts at row 7 and ends with row 0.
  std::string text = r::BoardText(s);
  if (text.rfind("waiting", 0) == 0) text.erase(0, text.find('\n') + 1);
  return text.substr(text.find('\n') + 1);
}

// One move on one board. The checks are partial on purpose: `steps` is a prefix, `field` covers
// only as many bottom rows as it holds, and the score can be left out, so drawn numbers need not
// be known.
struct Case {
  const char* name;
  Given given;
  r::Move move;
  // The steps up to the first of the end words (the drop counted, a new waiting ball...).
  const char* steps;
  std::string field;  // the bottom rows after the move, down to row 0 ("": not checked)
  int64_t score;      // -1: not checked
};

TEST(OrbfallRules, MovesGiveTheirStepsInOrder) {
  // One empty row with its line break, to be joined into expected fields. Balls land no lower than
  // row 1, so many of the fields end with this as row 0.
  const std::string e = ". . . . . . .\n";
  // A ball pops when its number equals the length of the unbroken line it stands in, across or
  // down. In the second-pass case the dropped 5 makes row 1 two balls long, so the 2 there pops
  // for 7. The 6 and the upper 2 fall, the column is now two balls high, and that 2 pops for 28,
  // which makes 35. A rise lifts only what stands above a ball in row 0: with the 0 in column 2,
  // the 5 in column 0 stays in row 1.
  const Case cases[] = {
      {"three 3s in a row all pop",
       {{"waiting 3", "3 3 . . . . .", std::string(". . . . . . .")}},
       r::Move::Drop(2),
       "land 2,1=3; pass 1; pop 0,1=3 +7; pop 1,1=3 +7; pop 2,1=3 +7; pass 2; ",
       e + e + e,
       21},
      {"a lone 1 pops",
       {{"waiting 1"}},
       r::Move::Drop(4),
       "land 4,1=1; pass 1; pop 4,1=1 +7; pass 2; ",
       "",
       7},
      {"a 2 beside one ball pops",
       {{"waiting 2", ". 5 . . . . .", std::string(". . . . . . .")}},
       r::Move::Drop(2),
       "land 2,1=2; pass 1; pop 2,1=2 +7; pass 2; ",
       ". 5 . . . . .\n" + e,
       7},
      {"a third ball in line, of any kind, stops a 2",
       {{"waiting 2", "0 5 . . . . .", std::string(". . . . . . .")}},
       r::Move::Drop(2),
       "land 2,1=2; pass 1; drops 4; ",
       "0 5 2 . . . .\n" + e,
       0},
      {"a 7 on top of a full column pops by the column",
       {{"waiting 7", "0 . . . . . .", "0 . . . . . .", "0 . . . . . .", "0 . . . . . .",
         "0 . . . . . .", "0 . . . . . .", std::string(". . . . . . .")}},
       r::Move::Drop(0),
       "land 0,7=7; pass 1; pop 0,7=7 +7; crack 0,6 1; pass 2; ",
       e +
           "0:1 . . . . . .\n0 . . . . . .\n0 . . . . . .\n0 . . . . . .\n0 . . . . . .\n"
           "0 . . . . . .\n" +
           e,
       7},
      {"a ball in row 0 never pops by matching",
       {{"waiting 4", std::string(". . . . . . ."), "1 . . . . . ."}},
       r::Move::Drop(5),
       "land 5,1=4; pass 1; drops 4; ",
       ". . . . . 4 .\n1 . . . . . .\n",
       0},
      {"a gray ball between two pops is cracked twice",
       {{"waiting 4", "1 0 1 . . . .", std::string(". . . . . . .")}},
       r::Move::Drop(6),
       "land 6,1=4; pass 1; pop 0,1=1 +7; pop 2,1=1 +7; crack 1,1 1; crack 1,1 2; pass 2; ",
       ". 0:2 . . . . 4\n" + e,
       14},
      {"in rush mode a gray cracked once opens at the first pop, the second sees a number",
       {{"waiting 4", "1 0:1 1 . . . .", std::string(". . . . . . .")}, 1, true, 0},
       r::Move::Drop(6),
       "land 6,1=4; pass 1; pop 0,1=1 +7; pop 2,1=1 +7; open 1,1=",
       "",
       -1},
      {"the second pass scores four times the first",
       {{"waiting 5", "2 . . . . . .", "6 . . . . . .", "2 . . . . . .",
         std::string(". . . . . . .")}},
       r::Move::Drop(1),
       "land 1,1=5; pass 1; pop 0,1=2 +7; fall 0,2>1; fall 0,3>2; pass 2; pop 0,2=2 +28; "
       "pass 3; drops 4; ",
       e + "6 5 . . . . .\n" + e,
       35},
      {"points by level: level 30 pays 75 a ball",
       {{"waiting 1"}, 30},
       r::Move::Drop(0),
       "land 0,1=1; pass 1; pop 0,1=1 +75; pass 2; ",
       "",
       75},
      {"rush mode pays the level times the points",
       {{"waiting 1"}, 3, true, 0},
       r::Move::Drop(0),
       "land 0,1=1; pass 1; pop 0,1=1 +63; pass 2; ",
       "",
       63},
      {"an emptied field after more than 10 drops gives the bonus",
       {{"waiting 1"}, 1, false, 1, 5, 10},
       r::Move::Drop(3),
       "land 3,1=1; pass 1; pop 3,1=1 +7; pass 2; bonus +10000; drops 4; ",
       "",
       10007},
      {"an emptied field earlier gives nothing",
       {{"waiting 1"}, 1, false, 1, 5, 9},
       r::Move::Drop(3),
       "land 3,1=1; pass 1; pop 3,1=1 +7; pass 2; drops 4; ",
       "",
       7},
      {"the last drop but one brings the rising ball into row 0 (level 1: one gray)",
       {{"waiting 5"}, 1, false, 1, 2},
       r::Move::Drop(0),
       "land 0,1=5; pass 1; drops 1; row ball ",
       "",
       0},
      {"the last drop lets the row rise and raises the level",
       {{"waiting 5", std::string(". . . . . . ."), ". . 0 . . . ."}, 1, false, 1, 1},
       r::Move::Drop(0),
       "land 0,1=5; pass 1; drops 0; rise 2; pass 1; level 2; waiting ",
       e + "5 . 0 . . . .\n" + e,
       0},
      {"a rise into the top row ends the game: the panel without bomb coins",
       {{"waiting 5", "3 . . . . . .", "4 . . . . . .", "5 . . . . . .", "6 . . . . . .",
         "0 . . . . . .", "0 . . . . . .", "0 . . . . . .", "0 . . . . . ."},
        1,
        false,
        0,
        1},
       r::Move::Drop(6),
       "land 6,1=5; pass 1; drops 0; rise 0; pass 1; game over; ",
       "",
       0},
      {"... and the wait for a bomb with a coin left",
       {{"waiting 5", "3 . . . . . .", "4 . . . . . .", "5 . . . . . .", "6 . . . . . .",
         "0 . . . . . .", "0 . . . . . .", "0 . . . . . .", "0 . . . . . ."},
        1,
        false,
        1,
        1},
       r::Move::Drop(6),
       "land 6,1=5; pass 1; drops 0; rise 0; pass 1; bomb wait; ",
       "",
       0},
      {"a level-up at the top of the range holds the level",
       {{"waiting 5"}, std::numeric_limits<int>::max(), false, 1, 0},
       r::Move::Drop(0),
       "land 0,1=5; pass 1; level 2147483647; waiting ",
       "",
       0},
      // A saved waiting ball over a lost board (a continued save): it may still be dropped, and
      // the board is judged again.
      {"a lost board that waits for a bomb takes the waiting ball",
       {{"waiting 5", "4 . . . . . .", "0 . . . . . .", "0 . . . . . .", "0 . . . . . .",
         "0 . . . . . .", "0 . . . . . .", "0 . . . . . .", "0 . . . . . .",
         std::string(". . . . . . .")},
        1,
        false,
        1,
        3,
        0,
        true},
       r::Move::Drop(3),
       "land 3,1=5; pass 1; bomb wait; ",
       "",
       0},
      {"a bomb pops rows 0 to 3 row by row and the waiting ball, at combo 1",
       {{"waiting 6", std::string(". . . . . . ."), std::string(". . . . . . ."),
         std::string(". . . . . . ."), "4 . . . . . .", "6 5 . . . . .", "0 4 . . . . .",
         "0 . 3 . . . .", "3 . . . . . .", "5 . . . . . ."},
        1,
        false,
        2,
        5,
        0,
        true},
       r::Move::Bomb(1),
       "coins 1; pop 0,0=5 +7; pop 0,1=3 +7; pop 0,2=0 +7; pop 2,2=3 +7; pop 0,3=0 +7; "
       "pop 1,3=4 +7; pop 1,8=6 +7; fall 0,4>1; fall 0,5>2; fall 1,4>1; pass 2; ",
       "",
       49},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    r::State s = StateOf(c.given);
    std::string why;
    // The move must be legal before it is applied. A failed ASSERT leaves the whole test, so the
    // cases after it are not run.
    ASSERT_TRUE(r::Legal(s, c.move, &why)) << why;
    std::vector<r::Step> steps;
    r::Apply(s, c.move, steps);
    const std::string text = StepsText(steps);
    // Compares just as many characters as the case gives; later steps, such as the newly drawn
    // waiting ball, are free to differ. The full text is printed on a failure.
    EXPECT_EQ(text.substr(0, std::string(c.steps).size()), c.steps) << text;
    if (!c.field.empty()) {
      const std::string field = Field(s);
      // Compares the tail of the field, since row 0 comes last. The min keeps the unsigned
      // subtraction from wrapping round when the expected text is the longer one.
      EXPECT_EQ(field.substr(field.size() - std::min(field.size(), c.field.size())), c.field)
          << field;
    }
    // The score is left out where it can hang on a drawn number, as when a gray ball opens and the
    // chain may go on from there.
    if (c.score >= 0) {
      EXPECT_EQ(s.score, c.score);
    }
  }
}

// Each case breaks one rule and expects the exact reason, so the wording of the messages is fixed
// here too.
TEST(OrbfallRules, RefusesMovesAndEventsTheGameDoesNotOffer) {
  struct Refused {
    const char* name;
    Given given;
    // Moves and events are refused through the same check, so one table holds both kinds.
    std::variant<r::Move, r::Event> what;
    const char* why;
  };
  // Seven of these rows over an empty row 0 fill column 0 from row 1 to row 7, which leaves no
  // room for a drop.
  const std::string full = "1 . . . . . .";
  // The 49 empty cells in the bomb's message are 7 columns times rows 1 to 7; row 0 is not
  // counted. On the lost board without a coin, the missing coin is the reason given, although that
  // board is just as empty.
  const Refused cases[] = {
      {"a drop into a full column",
       {{"waiting 2", full, full, full, full, full, full, full, ". . . . . . ."}},
       r::Move::Drop(0),
       "column 0 is full"},
      {"a drop off the board", {{"waiting 2"}}, r::Move::Drop(7), "there is no column 7"},
      {"a drop with no ball waiting", {{}}, r::Move::Drop(1), "no ball waits to be dropped"},
      {"a drop once the game-over panel is open",
       {{"waiting 2"}, 1, false, 0, 5, 0, true, false},
       r::Move::Drop(1),
       "the game is over"},
      {"a bomb on a board with room",
       {{"waiting 2"}},
       r::Move::Bomb(3),
       "the bomb is offered only with at most 21 empty cells, not 49"},
      {"a bomb without a coin",
       {{"waiting 2"}, 1, false, 0, 5, 0, true},
       r::Move::Bomb(3),
       "no bomb coin is held"},
      {"a continue while the game runs",
       {{"waiting 2"}},
       r::Event{r::Event::Kind::Continue, 3},
       "no game-over panel offers a continue"},
      {"a gift coin that says neither played nor not",
       {{"waiting 2"}},
       r::Event{r::Event::Kind::GiftCoin, 2},
       "a gift bomb arrives while a game is played (0) or not (1), not 2"},
      {"coins of an ad that say neither played nor not",
       {{"waiting 2"}},
       r::Event{r::Event::Kind::AdCoins, 2},
       "bomb coins for an ad arrive while a game is played (0) or not (1), not 2"},
      {"a level-up reward never offered",
       {{"waiting 2"}},
       r::Event{r::Event::Kind::LevelUpReward, 3},
       "no level-up panel offered a reward"},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.name);
    // Two states are the same here when their board texts match and as many numbers have been
    // drawn. The draws matter because one extra draw would change all the later balls without
    // showing on the board.
    auto same = [](const r::State& a, const r::State& b) {
      return r::BoardText(a) == r::BoardText(b) && a.random.Draws() == b.random.Draws();
    };
    // The generic lambda is compiled once for Move and once for Event, so each case reaches the
    // overload for its own type.
    std::visit(
        [&](const auto& w) {
          testing_support::ExpectRefused<r::Step>(StateOf(c.given), w, c.why, same);
        },
        c.what);
  }
}

TEST(OrbfallRules, ALostGameTakesOneContinueThatPopsTheBottomFourRows) {
  // A full field that nothing pops, lost without a bomb coin: the game-over panel is open.
  std::vector<std::string> rows(7, "4 2 3 3 3 3 3");
  // Row 0 stays empty and rows 1 to 7 are full. Every line is seven balls long and there is no 7
  // on the board, so nothing matches.
  rows.push_back(". . . . . . .");
  r::State lost = StateOf({rows, 1, false, 0, 5, 0, true});
  // StateOf left `playing` true; closing the game here is what opens the panel that a continue
  // needs.
  lost.playing = false;
  const r::Event cont{r::Event::Kind::Continue, 3};
  std::string why;
  ASSERT_TRUE(r::Legal(lost, cont, &why)) << why;
  std::vector<r::Step> steps;
  r::Apply(lost, cont, steps);
  const std::string text = StepsText(steps);
  EXPECT_EQ(Upto(text, "pop"), "continue; ");
  // Only the pops before the first fall belong to the continue itself. Rows 5 to 7 then drop to
  // rows 1 to 3, where the columns of three 3s match and pop in a later pass.
  const std::string firstPass = Upto(text, "fall");
  // With row 0 empty, the bottom four rows of balls are rows 1 to 4, one row higher than the
  // bomb's rows 0 to 3.
  EXPECT_NE(firstPass.find("pop 6,4="), std::string::npos) << text;
  EXPECT_EQ(firstPass.find("pop 0,5="), std::string::npos) << "row 5 stays: " << text;
  EXPECT_TRUE(lost.playing);
  for (int x = 0; x < r::kWidth; ++x) EXPECT_TRUE(lost.At(x, 7).Empty()) << "column " << x;
  // Loses the game again by hand with the panel open. Were `playing` left true, the refusal would
  // be for the missing panel and not for the continue already taken.
  lost.over = true, lost.playing = false;
  EXPECT_FALSE(r::Legal(lost, cont, &why));
  EXPECT_EQ(why, "the game's one continue was taken already");
}

// A drop whose lone 1 offers the gift bomb (no coin held), then the level's last drop lets the
// row rise into the top row: the chain ends with the board lost and no coin. The gift's coin (or
// the coins of an ad watched meanwhile) land after the move: while the game was still played they
// were there when the chain ended, so the game waits for a bomb; with the panel already open they
// only add to the coins.
TEST(OrbfallRules, CoinsThatLandBeforeTheChainEndsSaveTheLostBoardForABomb) {
  // Looks for a seed whose first number in 0 to 149 is 100, the draw that offers the gift. This
  // relies on the gift's draw being the first one the move makes; a draw added before it in the
  // rules would break the expected steps.
  uint64_t seed = 1;
  while (rules::Random(seed).Range(0, 149) != 100) ++seed;  // the first pop offers the gift
  // Column 0 is filled from row 0 to row 7, so the rise pushes its top ball into row 8 and loses
  // the board. No coin is held and one drop is left, which puts gift, rise and loss into a single
  // move.
  const Given given{
      {"waiting 1", "3 . . . . . .", "4 . . . . . .", "5 . . . . . .", "6 . . . . . .",
       "0 . . . . . .", "0 . . . . . .", "0 . . . . . .", "0 . . . . . ."},
      1,
      false,
      0,
      1};
  struct Landing {
    r::Event::Kind kind;
    int value;  // 0: landed while the game was played, 1: with no game being played
    const char* steps;
    int coins;
    bool playing;
    const char* bombRefused;  // "": the bomb is legal
  };
  using K = r::Event::Kind;
  const Landing cases[] = {
      {K::GiftCoin, 0, "coins 1; bomb wait; ", 1, true, ""},
      {K::GiftCoin, 1, "coins 1; ", 1, false, "the game-over panel is open"},
      {K::AdCoins, 0, "coins 2; bomb wait; ", 2, true, ""},
      {K::AdCoins, 1, "coins 2; ", 2, false, "the game-over panel is open"},
  };
  for (const Landing& c : cases) {
    SCOPED_TRACE("event " + std::to_string(static_cast<int>(c.kind)) + " value " +
                 std::to_string(c.value));
    // Each case plays the same drop again from the same seed, so the cases differ only in the
    // event that follows.
    r::State s = StateOf(given, seed);
    std::vector<r::Step> steps;
    r::Apply(s, r::Move::Drop(6), steps);
    // The whole text is compared here: nothing may follow "game over", neither a new level nor a
    // new waiting ball.
    EXPECT_EQ(StepsText(steps),
              "land 6,1=1; pass 1; pop 6,1=1 +7; gift 6,1; pass 2; drops 0; rise 0; pass 1; "
              "game over; ");
    ASSERT_FALSE(s.playing);
    const r::Event coins{c.kind, c.value};
    std::string why;
    ASSERT_TRUE(r::Legal(s, coins, &why)) << why;
    // Sends the event through its record form and back, as both its kind and its value decide what
    // a replay does.
    r::Event back;
    ASSERT_TRUE(r::Decode(r::Encode(coins), back));
    EXPECT_EQ(back, coins);
    steps.clear();
    r::Apply(s, coins, steps);
    EXPECT_EQ(StepsText(steps), c.steps);
    EXPECT_EQ(s.bombCoins, c.coins);
    // The board is still lost in all four cases. Coins that landed in time only bring `playing`
    // back, which is what makes the bomb legal.
    EXPECT_TRUE(s.over);
    EXPECT_EQ(s.playing, c.playing);
    // Emptied first, because a legal bomb is expected to leave no reason and the text must not
    // come from an earlier call.
    why.clear();
    EXPECT_EQ(r::Legal(s, r::Move::Bomb(3), &why), std::string(c.bombRefused).empty());
    EXPECT_EQ(why, c.bombRefused);
  }
}

// The tutorial's lessons and a bare board take the board as it stands: evaluated to its quiet
// end and no further (no drop counted, no waiting ball drawn), a row risen, or one crack.
TEST(OrbfallRules, ABoardAsItStandsIsEvaluatedToItsQuietEndOnly) {
  using Run = std::function<void(r::State&, std::vector<r::Step>&)>;
  // Holds the call itself, since each lesson uses a different entry point of the rules and not a
  // move.
  struct Lesson {
    const char* name;
    Given given;
    Run run;
    const char* steps;  // all of them ("...=" : up to a drawn number)
  };
  // The 2 hangs in row 3 over an empty row 2, with the 5 and the 6 in row 1. Where it hangs, its
  // line is one ball long; once it has fallen onto the 5 the column is two high and the 2 matches.
  const std::vector<std::string> floating = {"waiting 4", "2 . . . . . .", ". . . . . . .",
                                             "5 6 . . . . .", ". . . . . . ."};
  // PopRows(s, 3, 5) takes the highest row to pop and the column where the waiting ball pops,
  // shown as "pop 5,8=6". No "coins" step comes first, unlike with a bomb played as a move.
  const Lesson lessons[] = {
      {"a pass at once: the floating 2 stays and matches nothing",
       {floating},
       [](r::State& s, std::vector<r::Step>& steps) { r::Evaluate(s, false, steps); },
       "pass 1; "},
      {"floating balls fall first: the 2 lands on the 5 and pops",
       {floating},
       [](r::State& s, std::vector<r::Step>& steps) { r::Evaluate(s, true, steps); },
       "fall 0,3>2; pass 1; pop 0,2=2 +7; pass 2; "},
      {"a lesson's bomb pops rows 0 to 3 and the waiting ball",
       {{"waiting 6", "4 . . . . . .", "3 . . . . . ."}},
       [](r::State& s, std::vector<r::Step>& steps) { r::PopRows(s, 3, 5, steps); },
       "pop 0,0=3 +7; pop 0,1=4 +7; pop 5,8=6 +7; pass 2; "},
      {"a lesson's row rises and nothing is evaluated",
       {{"waiting 2", ". . . . . . .", "5 . . . . . .", ". 0 . . . . ."}},
       [](r::State& s, std::vector<r::Step>& steps) { r::RiseRow(s, steps); },
       "rise 1; "},
      {"a lesson's crack",
       {{"waiting 2", "0 . . . . . .", std::string(". . . . . . .")}},
       [](r::State& s, std::vector<r::Step>& steps) { r::CrackAt(s, 0, 1, steps); },
       "crack 0,1 1; "},
      {"a crack that opens a gray ball cracked twice",
       {{"waiting 2", "0:2 . . . . . .", std::string(". . . . . . .")}},
       [](r::State& s, std::vector<r::Step>& steps) { r::CrackAt(s, 0, 1, steps); },
       "open 0,1="},
  };
  for (const Lesson& c : lessons) {
    SCOPED_TRACE(c.name);
    r::State s = StateOf(c.given);
    std::vector<r::Step> steps;
    c.run(s, steps);
    const std::string text = StepsText(steps);
    const std::string want = c.steps;
    // A text ending in "=" stops before a drawn number and is matched as a prefix. The others must
    // match in full, which is what proves that no drop is counted and no ball is drawn.
    if (want.back() == '=')
      EXPECT_EQ(text.substr(0, want.size()), want) << text;
    else
      EXPECT_EQ(text, want);
    EXPECT_TRUE(s.playing);
    EXPECT_FALSE(s.over);
  }
}

TEST(OrbfallRules, NewGamesDrawTheirFirstBallsByTheLevelsRules) {
  std::map<int, int> level1, level2, rush;
  // The seeds are fixed, so the counts below come out the same on every run and change only when
  // the rules or the generator do.
  for (uint64_t seed = 1; seed <= 600; ++seed) {
    rules::Random random(seed);
    ++level1[r::NewGame(1, false, 0, random).waiting];
    ++level2[r::NewGame(2, false, 0, random).waiting];
    r::State s = r::NewGame(1, true, 5, random);
    ++rush[s.waiting];
    EXPECT_EQ(s.bombCoins, 0);  // a rush game holds no bombs
    // Its first rows fall and are evaluated, and that counts as the level's first drop.
    EXPECT_EQ(s.levelBalls, 6);
  }
  EXPECT_EQ(r::NewGame(1, false, 0, rules::Random(3)).bombCoins, 1);  // a new game has a coin
  EXPECT_EQ(r::NewGame(1, false, 0, rules::Random(3)).levelBalls, 10);
  // Level 1 never gray and never 1; level 2 gray about 11 in 100; rush never gray.
  EXPECT_EQ(level1.count(0) + level1.count(1), 0u);
  // 11 in 100 of 600 games is about 66, so 30 to 110 is a wide band around it.
  EXPECT_GT(level2[0], 30);
  EXPECT_LT(level2[0], 110);
  // Uses count because rush[0] would insert the key 0 and make the size checked next one too
  // large.
  EXPECT_EQ(rush.count(0), 0u);
  EXPECT_EQ(rush.size(), 7u);
}

TEST(OrbfallRules, AContinuedGameSettlesWithoutScoring) {
  r::State saved;
  std::string why;
  ASSERT_TRUE(r::BoardFromText(
      {"waiting 4", "1 . . . . . .", ". . . . . . .", ". . . . . . .", ". . . . . . ."}, saved,
      &why));
  // A score that is not zero, so that both added points and a reset would show.
  saved.score = 500;
  std::vector<r::Step> steps;
  r::State s = r::ContinueGame(saved, rules::Random(2), &steps);
  // Settling numbers its passes from 0 and pays 0 for a pop, where a move starts at pass 1. The
  // text is complete: no drop is counted and no new ball drawn, so the waiting 4 is kept.
  EXPECT_EQ(StepsText(steps), "fall 0,3>1; pass 0; pop 0,1=1 +0; pass 1; ");
  EXPECT_EQ(s.score, 500);
  EXPECT_EQ(s.waiting, 4);
}

// Random legal moves from many seeds: the record of each game replays to the same end, is small,
// and its first illegal entry is named.
TEST(OrbfallRules, RecordsReplayToTheSameGame) {
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // The choice of moves has its own generator, so it takes no draws from the game's. The numbers
    // mt19937 gives are fixed by the C++ standard, and taking them modulo the size keeps the games
    // equal on all platforms.
    std::mt19937 choose(static_cast<uint32_t>(seed));
    rules::Random random(seed);
    // Starts the game partway into the generator's sequence, 12 draws in for seed 4, so the record
    // has to keep that position too.
    random.Skip(seed * 3);
    const bool rush = seed % 4 == 0;
    // Seeds 3, 6, 9 and 12 start at level 25 and seeds 4, 8 and 12 are rush games, so seed 12
    // covers both at once.
    rules::Record record = r::NewRecord(seed % 3 == 0 ? 25 : 1, rush, 0, random);
    r::State s;
    ASSERT_TRUE(r::StartOf(record, s, nullptr));
    std::vector<r::Step> steps;
    for (int move = 0; move < 400 && s.playing; ++move) {
      steps.clear();
      // A lost board with a coin left is answered with a bomb, which keeps the game going and puts
      // bombs into the record.
      if (s.over && s.bombCoins > 0) {
        r::Move bomb = r::Move::Bomb(3);
        // Every entry is recorded next to its Apply and in the same order; a move applied without
        // its entry would make the replay part from the game.
        record.entries.push_back(r::Encode(bomb));
        r::Apply(s, bomb, steps);
        continue;
      }
      std::vector<int> open;
      for (int x = 0; x < r::kWidth; ++x)
        if (r::Legal(s, r::Move::Drop(x), nullptr)) open.push_back(x);
      // Must come before the choice below, which would otherwise take a remainder by zero.
      if (open.empty()) break;
      r::Move drop = r::Move::Drop(open[choose() % open.size()]);
      record.entries.push_back(r::Encode(drop));
      r::Apply(s, drop, steps);
      // Adds an ad's coins after drops at moves 36, 73, 110 and so on, so that records mix events
      // with moves.
      if (move % 37 == 36) {
        r::Event ad{r::Event::Kind::AdCoins};
        record.entries.push_back(r::Encode(ad));
        r::Apply(s, ad, steps);
      }
    }
    const std::string bytes = record.Encode();
    rules::Record back;
    std::string error;
    ASSERT_TRUE(rules::Record::Decode(bytes, back, error, "orbfall")) << error;
    // Allows less than three bytes an entry plus 64 for the rest: 400 entries must stay below 1264
    // bytes.
    EXPECT_LT(bytes.size(), 3 * back.entries.size() + 64);
    rules::ReplayResult replay = r::Replay(back);
    // -1 means that no entry was refused; otherwise this is the index of the first one that was,
    // counted from 0.
    EXPECT_EQ(replay.refused, -1) << replay.why;
    EXPECT_EQ(replay.score, s.score);
    EXPECT_EQ(replay.level, s.level);
    EXPECT_EQ(replay.moves, back.Moves());

    // A drop into a column that is full at that point is named with its move number.
    rules::Record bad = back;
    r::State at;
    ASSERT_TRUE(r::StartOf(bad, at, nullptr));
    for (size_t i = 0; i < bad.entries.size(); ++i) {
      r::Move m;
      // The ad events in the record do not decode as moves and are passed over, but they still
      // count in the index.
      if (!r::Decode(bad.entries[i], m)) continue;
      if (i > 5 && m.kind == r::Move::Kind::Drop) {
        // Column 9 lies outside the columns 0 to 6. The entry is turned down when it is decoded,
        // hence "it is no Orbfall move" below and not the "there is no column" reason that Legal
        // gives.
        bad.entries[i] = r::Encode(r::Move::Drop(9));
        rules::ReplayResult refused = r::Replay(bad);
        EXPECT_EQ(refused.refused, static_cast<long>(i));
        EXPECT_EQ(refused.why, "it is no Orbfall move");
        break;
      }
    }
  }
}

}  // namespace
