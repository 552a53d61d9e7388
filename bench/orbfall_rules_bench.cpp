// Orbfall's and Block Stack's rules alone: one move applied, a 1,000-move record replayed, and a
// player's moves found and applied as fast as they go.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "games/blockstack/rules/Rules.h"
#include "games/orbfall/rules/Rules.h"

namespace {

namespace of = orbfall::rules;
namespace bs = blockstack::rules;

// --- Orbfall ------------------------------------------------------------------------------------

// A board of level 30 (rows 1 to 3 nearly full) on which a dropped 3 starts a three-pass chain.
of::State OrbfallChainBoard() {
  of::State s;
  of::BoardFromText(
      {"waiting 3", ". . . . . . .", ". . . . . . .", ". . . . . . .", ". . . . . . .",
       ". . . . . . .", "4 . 6 . 0:1 . .", "5 6 0 5 6 . 4", "6 0 2 5 3 . 6", ". 0 . . . . ."},
      s, nullptr);
  s.level = 30;
  s.levelBalls = 4;
  s.bombCoins = 1;
  return s;
}

// The next entry of a player: the lowest open column, a bomb when the board is lost with a coin,
// and bombs for an ad whenever none is held. False at the end of the game.
bool OrbfallNext(const of::State& s, ::rules::Entry& entry, bool& isEvent) {
  isEvent = false;
  if (s.bombCoins <= 0) {
    isEvent = true;
    entry = of::Encode(of::Event{of::Event::Kind::AdCoins});
    return true;
  }
  if (s.over) {
    entry = of::Encode(of::Move::Bomb(3));
    return s.playing;
  }
  int best = -1, lowest = 99;
  for (int x = 0; x < of::kWidth; ++x) {
    if (!of::Legal(s, of::Move::Drop(x), nullptr)) continue;
    int height = 0;
    for (int y = 1; y < of::kHeight; ++y) height += s.Has(x, y);
    if (height < lowest) best = x, lowest = height;
  }
  if (best < 0) return false;
  entry = of::Encode(of::Move::Drop(best));
  return true;
}

void OrbfallApply(of::State& s, const ::rules::Entry& entry, std::vector<of::Step>& steps) {
  of::Move move;
  of::Event event;
  if (of::Decode(entry, move))
    of::Apply(s, move, steps);
  else if (of::Decode(entry, event))
    of::Apply(s, event, steps);
}

::rules::Record OrbfallRecord(long moves) {
  ::rules::Random random(17);
  ::rules::Record record = of::NewRecord(1, false, 0, random);
  of::State s;
  of::StartOf(record, s, nullptr);
  std::vector<of::Step> steps;
  ::rules::Entry entry;
  bool isEvent;
  while (record.Moves() < moves && OrbfallNext(s, entry, isEvent)) {
    steps.clear();
    OrbfallApply(s, entry, steps);
    record.entries.push_back(entry);
  }
  return record;
}

// The evaluation passes and pops of the move measured, as counters beside its time.
void CountPasses(benchmark::State& state, const std::vector<of::Step>& steps) {
  int passes = 0, pops = 0;
  for (const of::Step& step : steps)
    passes += step.kind == of::StepKind::Pass, pops += step.kind == of::StepKind::Pop;
  state.counters["passes"] = passes;
  state.counters["pops"] = pops;
}

void BM_OrbfallRules_ApplyChainDrop(benchmark::State& state) {
  const of::State start = OrbfallChainBoard();
  std::vector<of::Step> steps;
  for (auto _ : state) {
    of::State s = start;
    steps.clear();
    of::Apply(s, of::Move::Drop(5), steps);
    benchmark::DoNotOptimize(s.score);
  }
  CountPasses(state, steps);
}
BENCHMARK(BM_OrbfallRules_ApplyChainDrop);

// The heaviest move: a bomb on a lost board (every field row full), its pops, cracks, falls and
// the chain after them.
void BM_OrbfallRules_ApplyBombFullBoard(benchmark::State& state) {
  of::State start;
  std::vector<std::string> rows(7, "4 2 0 3 0 3 5");
  rows.insert(rows.begin(), "waiting 6");
  rows.push_back("0 . 0 . 0 . 0");
  of::BoardFromText(rows, start, nullptr);
  start.level = 30;
  start.bombCoins = 2;
  start.over = true;
  std::vector<of::Step> steps;
  for (auto _ : state) {
    of::State s = start;
    steps.clear();
    of::Apply(s, of::Move::Bomb(3), steps);
    benchmark::DoNotOptimize(s.score);
  }
  CountPasses(state, steps);
}
BENCHMARK(BM_OrbfallRules_ApplyBombFullBoard);

void BM_OrbfallRules_ApplyQuietDrop(benchmark::State& state) {
  const of::State start = of::NewGame(2, false, 1, ::rules::Random(5));
  std::vector<of::Step> steps;
  for (auto _ : state) {
    of::State s = start;
    steps.clear();
    of::Apply(s, of::Move::Drop(0), steps);
    benchmark::DoNotOptimize(s.score);
  }
}
BENCHMARK(BM_OrbfallRules_ApplyQuietDrop);

void BM_OrbfallRules_Replay1000Moves(benchmark::State& state) {
  const ::rules::Record record = OrbfallRecord(1000);
  for (auto _ : state) benchmark::DoNotOptimize(of::Replay(record).score);
  state.counters["moves"] = static_cast<double>(record.Moves());
  state.counters["bytes"] = static_cast<double>(record.Encode().size());
}
BENCHMARK(BM_OrbfallRules_Replay1000Moves)->Unit(benchmark::kMillisecond);

void BM_OrbfallRules_BotMoves(benchmark::State& state) {
  of::State s = of::NewGame(1, false, 0, ::rules::Random(3));
  std::vector<of::Step> steps;
  ::rules::Entry entry;
  bool isEvent;
  int64_t moves = 0;
  for (auto _ : state) {
    if (!OrbfallNext(s, entry, isEvent)) s = of::NewGame(1, false, 0, s.random);
    steps.clear();
    OrbfallApply(s, entry, steps);
    moves += !isEvent;
  }
  state.SetItemsProcessed(moves);
}
BENCHMARK(BM_OrbfallRules_BotMoves);

// --- Block Stack --------------------------------------------------------------------------------

// The stop that keeps the whole row (the first such step), or a step that keeps part of it.
long StackStop(const bs::State& s, bool aim) {
  for (long k = 1; k <= 2 * bs::kWidth; ++k)
    if ((bs::StaysAfter(s, k) == s.rowBlocks) == aim && bs::StaysAfter(s, k) > 0) return k;
  return 1;
}

void BM_BlockStackRules_ApplyStop(benchmark::State& state) {
  bs::State start = bs::NewGame(::rules::Random(5));
  std::vector<bs::Step> steps;
  for (int i = 0; i < 10; ++i) bs::Apply(start, bs::Move{StackStop(start, true)}, steps);
  const long k = StackStop(start, false);
  for (auto _ : state) {
    bs::State s = start;
    steps.clear();
    bs::Apply(s, bs::Move{k}, steps);
    benchmark::DoNotOptimize(s.score);
  }
}
BENCHMARK(BM_BlockStackRules_ApplyStop);

::rules::Record StackRecord(long moves) {
  ::rules::Random random(23);
  ::rules::Record record = bs::NewRecord(random);
  bs::State s;
  bs::StartOf(record, s, nullptr);
  std::vector<bs::Step> steps;
  for (long i = 0; i < moves; ++i) {
    const bs::Move stop{StackStop(s, true)};
    steps.clear();
    bs::Apply(s, stop, steps);
    record.entries.push_back(bs::Encode(stop));
  }
  return record;
}

void BM_BlockStackRules_Replay1000Moves(benchmark::State& state) {
  const ::rules::Record record = StackRecord(1000);
  for (auto _ : state) benchmark::DoNotOptimize(bs::Replay(record).score);
  state.counters["moves"] = static_cast<double>(record.Moves());
  state.counters["bytes"] = static_cast<double>(record.Encode().size());
}
BENCHMARK(BM_BlockStackRules_Replay1000Moves)->Unit(benchmark::kMillisecond);

void BM_BlockStackRules_BotMoves(benchmark::State& state) {
  bs::State s = bs::NewGame(::rules::Random(3));
  std::vector<bs::Step> steps;
  int64_t moves = 0, stops = 0;
  for (auto _ : state) {
    if (!s.playing) s = bs::NewGame(s.random);
    steps.clear();
    // Mostly aimed, every seventh stop early: games of a few dozen rows.
    bs::Apply(s, bs::Move{StackStop(s, ++stops % 7 != 0)}, steps);
    ++moves;
  }
  state.SetItemsProcessed(moves);
}
BENCHMARK(BM_BlockStackRules_BotMoves);

}  // namespace
