// Slide Puzzle's records: moves and events as entries, saved states as a start, and what a
// replay says of records that are damaged, foreign, of a future version or hold a move that is
// not legal.
#include <gtest/gtest.h>

#include <iostream>
#include <random>

#include "games/slidepuzzle/rules/SlideRecord.h"

namespace slidepuzzle_test {
namespace {

using namespace slidepuzzle::rules;

// A game played through the rules alone, with its record: random slides, now and then the
// hammer, the bomb whenever the board is lost and one is held, the rewarded continue or coins
// from an ad otherwise, until `moves` moves were made and the board waits for the next.
struct PlayedGame {
  State state;
  ::rules::Record record;
};
// Two generators share the seed but not their draws: `pick` chooses what the player does, `random`
// feeds the rules. The choices may therefore change without touching the rules' stream, and the
// record needs only the seed and the entries to replay.
PlayedGame PlayRandom(uint64_t seed, long moves, int level = 1) {
  std::mt19937_64 pick(seed);
  ::rules::Random random(seed);
  std::vector<Step> steps;
  PlayedGame g;
  g.state = NewGame(level, false, 1, 1, random, steps);
  g.record = NewGameRecord(level, false, 1, 1, seed, 0);
  // Each entry is checked, applied and recorded in that order. Legal must see the state before the
  // move, and an Apply without its push_back would make the replay drift from `g.state`. The
  // checks are EXPECT because gtest's ASSERT cannot be used in a function that returns a value.
  auto move = [&](const Move& m) {
    EXPECT_TRUE(Legal(g.state, m, nullptr));
    Apply(g.state, m, steps);
    g.record.entries.push_back(Encode(m));
  };
  auto event = [&](const Event& e) {
    EXPECT_TRUE(Legal(g.state, e, nullptr));
    Apply(g.state, e, steps);
    g.record.entries.push_back(Encode(e));
  };
  for (;;) {
    steps.clear();
    switch (g.state.phase) {
      case Phase::LevelUpPanel:
        event(Event::LevelUpClosed(pick() % 2));
        continue;
      // The first loss takes the rewarded continue, which a game allows once. Later ones get two
      // bombs and two hammers and spend one bomb at once, so a bomb is left and the next loss can
      // come as a BombOffer.
      case Phase::GameOver:
        if (!g.state.adContinueUsed) {
          event(Event::AdContinue());
        } else {
          event(Event::Coins(2, 2));
          move(Move::Bomb());
        }
        continue;
      case Phase::BombOffer:
        move(Move::Bomb());
        continue;
      case Phase::Settling:
        ADD_FAILURE() << "the rules stopped in the middle of a cycle";
        return g;
      case Phase::Ready:
        break;
    }
    // Tested only while the board is ready, so the count may be passed: if move 1,000 loses the
    // game, the bomb that revives it is move 1,001. Events are entries too but do not count as
    // moves.
    if (g.record.Moves() >= moves) return g;
    if (pick() % 9 == 0 && g.state.hammers > 0) {
      move(Move::Hammer());
      continue;
    }
    std::vector<Move> slides = Slides(g.state);
    // A board without a slide would leave nothing to pick from, and the modulo below would divide
    // by zero. The bomb opens the board again, with a coin given first if none is held.
    if (slides.empty()) {
      if (g.state.bombs < 1) event(Event::Coins(1, 0));
      move(Move::Bomb());
      continue;
    }
    move(slides[pick() % slides.size()]);
  }
}

TEST(SlidePuzzleRecord, AThousandMovesReplayToTheSameGameInFewBytes) {
  for (uint64_t seed : {1u, 2u, 3u}) {
    std::cout << "seed " << seed << "\n";
    SCOPED_TRACE("seed " + std::to_string(seed));
    PlayedGame g = PlayRandom(seed, 1000);
    std::string bytes = g.record.Encode();
    // 8,192 bytes for 1,000 moves is about eight bytes a move, with the header and the events in
    // between paid from the same budget.
    EXPECT_LT(bytes.size(), 8u * 1024) << "a 1,000-move record";
    ::rules::Record back;
    std::string error;
    ASSERT_TRUE(::rules::Record::Decode(bytes, back, error, kGameName)) << error;
    Played p = Play(back);
    // -1 means that no entry was refused. The values after it are compared one by one before the
    // whole state, so that a failure names what differs.
    EXPECT_EQ(p.result.refused, -1) << p.result.why;
    EXPECT_EQ(p.result.moves, g.record.Moves());
    EXPECT_GE(p.result.moves, 1000);
    EXPECT_EQ(p.result.score, g.state.score);
    EXPECT_EQ(p.result.level, g.state.level);
    EXPECT_EQ(p.state, g.state);
  }
}

TEST(SlidePuzzleRecord, AContinuedGameReplaysFromItsSavedState) {
  PlayedGame g = PlayRandom(5, 40, 25);
  State loaded = g.state;
  ::rules::Record record = ContinuedRecord(loaded, 77, 3);
  std::vector<Step> steps;
  ::rules::Random random(77);
  // The stream that the record describes as seed 77 and 3 draws is built here by hand. It must be
  // in the state before ContinueGame, which goes on from `loaded.random`; the record was made
  // earlier, from the state as it was saved.
  random.Skip(3);
  loaded.random = random;
  ContinueGame(loaded, steps);
  Played p = Play(record);
  ASSERT_TRUE(p.started) << p.result.why;
  EXPECT_EQ(p.state, loaded);
  // The same game resumed as an entry of the record it had.
  record = g.record;
  // Replaying the old entries leads to `g.state`, and the Resume entry then puts the new stream in
  // place. Both ways, a fresh record and a longer one, must end in the same state.
  record.entries.push_back(
      Encode(Event::Resume(77, 3, g.state.spawnRowCount, g.state.adContinueUsed)));
  EXPECT_EQ(Play(record).state, loaded);
}

TEST(SlidePuzzleRecord, RecordsThatDoNotReplay) {
  PlayedGame g = PlayRandom(9, 30);
  struct Case {
    const char* what;
    std::function<void(::rules::Record&)> change;
    // `refused` is the entry's index from 0, `refusedMove` the move's number from 1, or 0 when no
    // move is to blame. For the bombs put in at index 3, the first spends the only coin and the
    // second, entry 4 and move 5, is refused. A record refused as a whole gives 0 and 0.
    long refused, refusedMove;
    const char* why;
  } cases[] = {
      {"a slide off the board",
       [](::rules::Record& r) {
         r.entries.insert(r.entries.begin(), Encode(Move::Slide(0, 1, 7)));
       },
       0, 1, ""},
      {"a bomb too many",
       [](::rules::Record& r) { r.entries.insert(r.entries.begin() + 3, 3, Encode(Move::Bomb())); },
       4, 5, "the bomb, but no bomb coin is held"},
      {"a continue while the board waits for a move",
       [](::rules::Record& r) { r.entries.insert(r.entries.begin(), Encode(Event::AdContinue())); },
       0, 0, "a rewarded continue, but the game is waiting for a move"},
      {"a move of an unknown kind",
       [](::rules::Record& r) { r.entries.insert(r.entries.begin(), ::rules::Entry::Move({7})); },
       0, 1, "a move of an unknown kind 7"},
      {"another game's record", [](::rules::Record& r) { r.game = "orbfall"; }, 0, 0,
       "a record of orbfall, not of slidepuzzle"},
      {"a future version of the rules", [](::rules::Record& r) { r.rulesVersion = 9; }, 0, 0,
       "a record under rules version 9, these are version 1"},
      {"a start further into its stream than any game goes",
       [](::rules::Record& r) { r.start.draws = uint64_t{1} << 60; }, 0, 0,
       "it starts 1152921504606846976 draws into its random stream, further than any "
       "game goes"},
      {"a level no game reaches", [](::rules::Record& r) { r.start.level = 2'000'000'000; }, 0, 0,
       "the record's start is not one of a new game"},
      {"a start that is no saved state", [](::rules::Record& r) { r.start.state = "\x01\x02"; }, 0,
       0, "the saved state's values are out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ::rules::Record r = g.record;
    c.change(r);
    ::rules::ReplayResult result = Replay(r);
    EXPECT_EQ(result.refused, c.refused);
    EXPECT_EQ(result.refusedMove, c.refusedMove);
    // An empty `why` in the table leaves the wording open and asks only that some reason is given.
    if (*c.why) {
      EXPECT_EQ(result.why, c.why);
    } else {
      EXPECT_FALSE(result.why.empty());
    }
  }
}

TEST(SlidePuzzleRecord, SavedStatesThatAreNoGame) {
  State s;
  s.Put(0, 1, {3, 1});
  s.Put(5, 0, {2, 0});
  std::string good = EncodeState(s);
  State back;
  std::string why;
  ASSERT_TRUE(DecodeState(good, back, &why)) << why;
  EXPECT_EQ(back.root, s.root);
  EXPECT_EQ(back.covered, s.covered);
  // The board is the tail of the bytes, one for each cell, row by row from row 0, so cell x,y lies
  // at `board + y * 8 + x`. Offset 9 is cell 1,1, which the block at 0,1 already covers; offset 7
  // is the last column, where a wider block would leave the board.
  size_t board = good.size() - kWidth * kHeight;
  struct Case {
    const char* what;
    std::string bytes;
    const char* why;
  } cases[] = {
      {"cut short", good.substr(0, good.size() - 5), "the saved state's board is cut short"},
      {"another form", "\x02" + good.substr(1), "the saved state is of an unknown form"},
      {"bytes after it", good + "x", "the saved state is followed by bytes of no use"},
      {"a block over another", good.substr(0, board + 9) + "\x01" + good.substr(board + 10),
       "the saved state's board holds a block that cannot be at 1,1"},
      {"a block off the board", good.substr(0, board + 7) + "\x02" + good.substr(board + 8),
       "the saved state's board holds a block that cannot be at 7,0"},
      {"a template that is not there", good.substr(0, board) + "\x19" + good.substr(board + 1),
       "the saved state's board holds a block that cannot be at 0,0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Decoding goes into a copy of a good state, so a refusal that had already written some values
    // would show in the comparison with `back`.
    State kept = back;
    EXPECT_FALSE(DecodeState(c.bytes, kept, &why));
    EXPECT_EQ(why, c.why);
    EXPECT_EQ(kept, back) << "a refused state changed the game";
  }
}

TEST(SlidePuzzleRecord, EntriesBackAsTheyWere) {
  for (const Move& m : {Move::Slide(3, 4, 0), Move::Hammer(), Move::Bomb()}) {
    Move back;
    ASSERT_TRUE(Decode(Encode(m), back, nullptr));
    EXPECT_EQ(back, m);
  }
  for (const Event& e : {Event::AdContinue(), Event::Coins(1, 3), Event::LevelUpClosed(true),
                         Event::Resume(123456789, 42, 3, true)}) {
    Event back;
    ASSERT_TRUE(Decode(Encode(e), back, nullptr));
    EXPECT_EQ(back, e);
  }
  std::string why;
  Event e;
  // Encode takes any values; the limits are checked on the way back, because a record may come
  // from elsewhere than the rules.
  EXPECT_FALSE(Decode(Encode(Event::Coins(5000, 0)), e, &why));
  EXPECT_EQ(why, "coins of 5000 bombs and 0 hammers, more than any reward gives");
  Move m;
  // The first number is the kind of move, 0 for a slide. The 9 after it is no column of a board
  // eight cells wide.
  EXPECT_FALSE(Decode(::rules::Entry::Move({0, 9, 1, 2}), m, &why));
  EXPECT_EQ(why, "a slide that names no cell of the board");
}

}  // namespace
}  // namespace slidepuzzle_test
