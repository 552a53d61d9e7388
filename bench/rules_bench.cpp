// Dice Merge's and Block Game's rules alone: one move applied, a 1,000-move record replayed, and
// a player's moves found and applied as fast as they go.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "games/blockgame/rules/Rules.h"
#include "games/dicemerge/rules/Rules.h"

namespace {

namespace dm = dicemerge::rules;
namespace bg = blockgame::rules;

// --- Dice Merge -------------------------------------------------------------------------------

// A full board but one cell on which a 1 chains six merges, up to a top-value blast.
dm::State DiceChainBoard() {
  // NewState wants a list to write its steps to; this one is dropped on return, as the caller
  // needs the board alone.
  std::vector<dm::Step> steps;
  dm::State s = dm::NewState(dm::Start{}, steps);
  dm::ParseBoard(
      "6 5 3 4 6\n"
      "6 5 4 3 3\n"
      "5 3 1 1 2\n"
      "7 6 . 2 4\n"
      "7 1 6 5 4\n",
      s, nullptr);
  // Set after NewState so that the drop is a fixed single 1, whatever the new game offered. The
  // board's one gap is at x = 2, y = 1 counted from the bottom, which is where the chain benchmark
  // drops it.
  s.offer = {1, {1, dm::kNone}};
  return s;
}

// The first legal drop next to a die of the offer's value, or any; a bomb or a continue when the
// board is full.
bool DiceMove(const dm::State& s, dm::Move& move, dm::Event& event, bool& isEvent) {
  isEvent = false;
  if (s.over) {
    isEvent = true;
    event = {dm::EventKind::Continue};
    return true;
  }
  bool any = false;
  // Remembers the first legal drop of the scan, used when no drop lands beside a matching die.
  dm::Move first{};
  for (int x = 0; x < dm::kWidth; ++x)
    for (int y = 0; y < dm::kHeight; ++y)
      for (int t = 0; t < (s.offer.count == 2 ? 4 : 1); ++t) {
        // With two dice on offer the four values of t are tried for a cell; a single die needs
        // just t = 0.
        dm::Move m{dm::MoveKind::Drop, x, y, t};
        if (!dm::Legal(s, m, nullptr)) continue;
        if (!any) first = m, any = true;
        // Looks at the four cells around (x, y), comparing with the offer's first value whatever t
        // is. The first match ends the scan, so lower x, then lower y, then lower t wins. At the
        // edges this asks for cells one step off the board, such as x = -1.
        for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
          if (s.At(x + dx, y + dy) == s.offer.values[0]) return move = m, true;
      }
  if (any) return move = first, true;
  move = {dm::MoveKind::Bomb};
  // False means that neither a drop nor a bomb is legal; `move` has been overwritten with the bomb
  // even then.
  return dm::Legal(s, move, nullptr);
}

::rules::Record DiceRecord(int moves) {
  ::rules::Random random(11);
  ::rules::Record record = dm::NewRecord(1, false, 0, random);
  // The state is built from the record itself, so the moves chosen below follow from the same
  // start that the record holds.
  dm::State s;
  dm::StartOf(record, s, nullptr);
  std::vector<dm::Step> steps;
  while (s.moves < moves) {
    dm::Move move;
    dm::Event event;
    bool isEvent;
    // With no move left the record ends short of the requested count, which is why the replay
    // benchmark reports the record's own count.
    if (!DiceMove(s, move, event, isEvent)) break;
    steps.clear();
    if (isEvent) {
      dm::Apply(s, event, steps);
      // Entries go in the order they were applied, continues among the moves, since each choice
      // depended on the state left by the one before.
      record.entries.push_back(dm::Encode(event));
    } else {
      dm::Apply(s, move, steps);
      record.entries.push_back(dm::Encode(move));
    }
  }
  return record;
}

void BM_DiceMergeRules_ApplyChainDrop(benchmark::State& state) {
  const dm::State start = DiceChainBoard();
  std::vector<dm::Step> steps;
  for (auto _ : state) {
    // A fresh copy gives every iteration the same full chain; the cost of copying the state is
    // part of the measured time.
    dm::State s = start;
    steps.clear();
    dm::Apply(s, dm::Move{dm::MoveKind::Drop, 2, 1}, steps);
    benchmark::DoNotOptimize(s.score);
  }
}
BENCHMARK(BM_DiceMergeRules_ApplyChainDrop);

// Does the same copy, clear and apply as the chain benchmark but on a new game's board, which
// gives a baseline to compare the chain with.
void BM_DiceMergeRules_ApplyQuietDrop(benchmark::State& state) {
  std::vector<dm::Step> steps;
  const dm::State start = dm::NewState(dm::Start{}, steps);
  for (auto _ : state) {
    dm::State s = start;
    steps.clear();
    dm::Apply(s, dm::Move{dm::MoveKind::Drop, 2, 2}, steps);
    benchmark::DoNotOptimize(s.score);
  }
}
BENCHMARK(BM_DiceMergeRules_ApplyQuietDrop);

void BM_DiceMergeRules_Replay1000Moves(benchmark::State& state) {
  // Built once before the loop, so choosing the moves is not timed.
  const ::rules::Record record = DiceRecord(1000);
  for (auto _ : state) benchmark::DoNotOptimize(dm::Replay(record).score);
  state.counters["moves"] = static_cast<double>(record.Moves());
  state.counters["bytes"] = static_cast<double>(record.Encode().size());
}
BENCHMARK(BM_DiceMergeRules_Replay1000Moves)->Unit(benchmark::kMillisecond);

void BM_DiceMergeRules_BotMoves(benchmark::State& state) {
  std::vector<dm::Step> steps;
  dm::State s = dm::NewState(dm::Start{}, steps);
  // Counts moves but not continues, although an iteration that applies a continue is still timed.
  int64_t moves = 0;
  for (auto _ : state) {
    dm::Move move;
    dm::Event event;
    bool isEvent;
    if (!DiceMove(s, move, event, isEvent)) s = dm::NewState(dm::Start{}, steps);
    steps.clear();
    if (isEvent)
      dm::Apply(s, event, steps);
    else
      dm::Apply(s, move, steps), ++moves;
  }
  state.SetItemsProcessed(moves);
}
BENCHMARK(BM_DiceMergeRules_BotMoves);

// --- Block Game -------------------------------------------------------------------------------

bg::State BlockTwoLines() {
  std::vector<bg::Step> steps;
  bg::State s = bg::NewState(bg::Start{}, steps);
  bg::ParseBoard(
      ". . . . . . . .\n"
      ". . . . . . . .\n"
      ". . . . . . . .\n"
      ". . . . . . . .\n"
      ". . . . . . . .\n"
      "1 1 . . 1 1 . .\n"
      "2 2 2 2 2 2 . 2\n"
      "2 2 2 2 2 2 . 2\n",
      s, nullptr);
  // Replaces the slots after NewState so that the piece played is fixed. The two bottom rows both
  // lack just column 6, so a piece covering both gaps completes two lines at once.
  s.slots = {bg::Slot{1, 1}, bg::Slot{4, 0}, bg::Slot{4, 0}};
  return s;
}

// Takes the first legal placement in the order slot, rotation, x, y, with no preference among
// them, and tries a bomb when nothing fits. For a finished game it returns true with `isEvent` set
// and leaves `move` untouched, so callers must test `isEvent` first.
bool BlockMove(const bg::State& s, bg::Move& move, bool& isEvent) {
  isEvent = s.over;
  if (isEvent) return true;
  for (int slot = 0; slot < bg::kSlots; ++slot)
    for (int r = 0; r < 4; ++r)
      for (int x = 0; x < bg::kWidth; ++x)
        for (int y = 0; y < bg::kHeight; ++y) {
          // Starts from the slot's current rotation and wraps at four: a slot at rotation 3 is
          // tried at 3, 0, 1 and 2.
          move = {bg::MoveKind::Place, slot, x, y, (s.slots[slot].rotation + r) & 3};
          if (bg::Legal(s, move, nullptr)) return true;
        }
  move = {bg::MoveKind::Bomb};
  return bg::Legal(s, move, nullptr);
}

::rules::Record BlockRecord(int moves) {
  ::rules::Random random(5);
  ::rules::Record record = bg::NewRecord(1, false, 0, 0, random);
  bg::State s;
  bg::StartOf(record, s, nullptr);
  std::vector<bg::Step> steps;
  while (s.moves < moves) {
    bg::Move move;
    bool isEvent;
    // Stops early when no piece fits and no bomb is legal, so the record may hold fewer moves than
    // asked.
    if (!BlockMove(s, move, isEvent)) break;
    steps.clear();
    if (isEvent) {
      bg::Apply(s, bg::Event{bg::EventKind::Continue}, steps);
      record.entries.push_back(bg::Encode(bg::Event{bg::EventKind::Continue}));
    } else {
      bg::Apply(s, move, steps);
      record.entries.push_back(bg::Encode(move));
    }
  }
  return record;
}

void BM_BlockGameRules_ApplyTwoLines(benchmark::State& state) {
  const bg::State start = BlockTwoLines();
  std::vector<bg::Step> steps;
  for (auto _ : state) {
    bg::State s = start;
    steps.clear();
    // Plays slot 0 with rotation 1 at column 6, the gap shared by the two bottom rows.
    bg::Apply(s, bg::Move{bg::MoveKind::Place, 0, 6, 1, 1}, steps);
    benchmark::DoNotOptimize(s.score);
  }
}
BENCHMARK(BM_BlockGameRules_ApplyTwoLines);

void BM_BlockGameRules_Replay1000Moves(benchmark::State& state) {
  const ::rules::Record record = BlockRecord(1000);
  for (auto _ : state) benchmark::DoNotOptimize(bg::Replay(record).score);
  // Taken from the record rather than written as 1000, because BlockRecord can stop early.
  state.counters["moves"] = static_cast<double>(record.Moves());
  state.counters["bytes"] = static_cast<double>(record.Encode().size());
}
BENCHMARK(BM_BlockGameRules_Replay1000Moves)->Unit(benchmark::kMillisecond);

void BM_BlockGameRules_BotMoves(benchmark::State& state) {
  std::vector<bg::Step> steps;
  bg::State s = bg::NewState(bg::Start{}, steps);
  int64_t moves = 0;
  for (auto _ : state) {
    bg::Move move;
    bool isEvent;
    if (!BlockMove(s, move, isEvent)) s = bg::NewState(bg::Start{}, steps);
    steps.clear();
    if (isEvent)
      bg::Apply(s, bg::Event{bg::EventKind::Continue}, steps);
    else
      bg::Apply(s, move, steps), ++moves;
  }
  // Turns the count into a moves-per-second figure, with the search for a move included in the
  // time.
  state.SetItemsProcessed(moves);
}
BENCHMARK(BM_BlockGameRules_BotMoves);

}  // namespace
