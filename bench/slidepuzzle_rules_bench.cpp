// Slide Puzzle's rules alone: the move cycle with two cascades, a slide of a game in progress,
// the replay of a 1,000-move record, and a player of random moves (throughput).
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "games/slidepuzzle/rules/SlideRecord.h"

namespace {

namespace sp = slidepuzzle::rules;

// Row 4 is full; its pop lets blocks fall into two more full rows, one after the other (the
// board of the scene's move-cycle benchmark), over a waiting preview row.
const char* kTwoCascades =
    "1.2-..2-\n"
    "3--2-3--\n"
    ".13--12-\n"
    "2-..4---\n"
    "13--.2-1\n"
    "2-.3--.1\n";

sp::State TwoCascadeBoard() {
  sp::State s;
  sp::BoardFromText(s, kTwoCascades, 0, nullptr);
  s.level = 3;
  s.zorluk = 12;
  s.bombs = s.hammers = 1;
  s.random.Seed(5);
  return s;
}

// The cycle a move causes on that board (as the move leaves it: the raise still due): the falls
// and three pop events, the raise of the preview row, the settle after it, the game-over check
// and the next generated row.
void BM_Rules_MoveCycle_TwoCascades(benchmark::State& state) {
  const sp::State board = TwoCascadeBoard();
  std::vector<sp::Step> steps;
  steps.reserve(256);
  int events = 0;
  for (auto _ : state) {
    sp::State s = board;
    steps.clear();
    s.movedUp = false;
    s.rowPopped = false;
    s.slided += 1;
    sp::Resolve(s, steps);
    events = s.popped;
    benchmark::DoNotOptimize(s.score);
  }
  if (events != 3) state.SkipWithError("the board did not pop three times");
}
BENCHMARK(BM_Rules_MoveCycle_TwoCascades);

// A game of random legal moves through the rules with its record: slides, now and then the
// hammer, the bomb or the rewarded continue when the board is lost, the level-up panel closed.
// `endless`: a lost game goes on with bombs from an ad, so that a record grows as long as asked.
struct RandomPlayer {
  bool endless = false;
  std::mt19937_64 pick;
  std::vector<sp::Step> steps;
  sp::State state;
  rules::Record record;
  explicit RandomPlayer(uint64_t seed) : pick(seed) {
    rules::Random random(seed);
    state = sp::NewGame(1, false, 1, 1, random, steps);
    record = sp::NewGameRecord(1, false, 1, 1, seed, 0);
  }
  template <class T>
  void Take(const T& what) {
    steps.clear();
    sp::Apply(state, what, steps);
    record.entries.push_back(sp::Encode(what));
  }
  // One move (with the events the game waited for before it); false when the game is over.
  bool Move() {
    for (;;) {
      switch (state.phase) {
        case sp::Phase::LevelUpPanel:
          Take(sp::Event::LevelUpClosed(pick() % 2));
          continue;
        case sp::Phase::GameOver:
          if (!state.adContinueUsed) {
            Take(sp::Event::AdContinue());
          } else {
            if (!endless) return false;
            Take(sp::Event::Coins(2, 2));
            Take(sp::Move::Bomb());
            return true;
          }
          continue;
        case sp::Phase::BombOffer:
          Take(sp::Move::Bomb());
          return true;
        case sp::Phase::Settling:  // never left there by Apply
          return false;
        case sp::Phase::Ready:
          break;
      }
      if (pick() % 9 == 0 && state.hammers > 0) {
        Take(sp::Move::Hammer());
        return true;
      }
      std::vector<sp::Move> slides = sp::Slides(state);
      if (slides.empty()) {
        if (state.bombs < 1 && !endless) return false;
        if (state.bombs < 1) Take(sp::Event::Coins(1, 0));
        Take(sp::Move::Bomb());
        return true;
      }
      Take(slides[pick() % slides.size()]);
      return true;
    }
  }
};

// One slide of a game in progress (the game as random moves left it), with its whole cycle.
void BM_Rules_ApplySlide(benchmark::State& state) {
  RandomPlayer game(11);
  for (int i = 0; i < 30; ++i) game.Move();
  const sp::State board = game.state;
  std::vector<sp::Move> slides = sp::Slides(board);
  if (slides.empty()) return state.SkipWithError("no slide on the board");
  std::vector<sp::Step> steps;
  size_t i = 0;
  for (auto _ : state) {
    sp::State s = board;
    steps.clear();
    sp::Apply(s, slides[i++ % slides.size()], steps);
    benchmark::DoNotOptimize(s.score);
  }
}
BENCHMARK(BM_Rules_ApplySlide);

// A record of 1,000 moves, played through the rules from its start.
void BM_Rules_Replay1000Moves(benchmark::State& state) {
  RandomPlayer game(3);
  game.endless = true;
  while (game.record.Moves() < 1000) game.Move();
  const std::string bytes = game.record.Encode();
  for (auto _ : state) {
    rules::Record record;
    std::string error;
    rules::Record::Decode(bytes, record, error);
    rules::ReplayResult result = sp::Replay(record);
    if (result.refused >= 0) return state.SkipWithError(result.why.c_str());
    benchmark::DoNotOptimize(result.score);
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_Rules_Replay1000Moves)->Unit(benchmark::kMillisecond);

// Random games through the rules alone, one after the other: moves per second on one core.
void BM_Rules_BotThroughput(benchmark::State& state) {
  uint64_t seed = 1;
  RandomPlayer game(seed);
  long moves = 0;
  for (auto _ : state) {
    if (!game.Move()) game = RandomPlayer(++seed);
    ++moves;
  }
  state.counters["moves/s"] =
      benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Rules_BotThroughput);

}  // namespace
