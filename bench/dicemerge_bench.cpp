#include <benchmark/benchmark.h>

#include <algorithm>

#include <sstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "framework/Manager.h"
#include "games/dicemerge/Dice.h"
#include "games/dicemerge/Manager_DiceMerge.h"
#include "scenario/GameCatalogue.h"
#include "scenes/DiceMergeScene.h"

namespace {

// A full board but one cell on which a 1 dropped at (2, 1) chains six merges: the ones into a
// two, the twos into a three, and so on up to a seven. Rows top first.
const std::vector<std::string> kChainBoard = {
    "6 5 3 4 6", "6 5 4 3 3", "5 3 1 1 2", "7 6 . 2 4", "7 1 6 5 4",
};
constexpr int kDropX = 2, kDropY = 1;

// The DiceMerge scene without its game flow.
struct DiceMergeBoard {
  engine::Engine engine;
  Manager* manager = nullptr;
  Manager_DiceMerge* game = nullptr;

  DiceMergeBoard() {
    engine.log().KeepLines(false);
    engine.SetDrawing(false);
    engine.RegisterScene("DiceMerge", [](engine::Scene& scene) {
      scenes::DiceMergeSceneOptions options;
      options.gameFlow = false;
      scenes::BuildDiceMergeScene(scene, catalogue::Entry("dicemerge"), options);
    });
    engine.LoadScene("DiceMerge");
    engine.Step();
    manager = engine.scene()->FindObjectOfType<Manager>();
    game = engine.scene()->FindObjectOfType<Manager_DiceMerge>();
    manager->Level = 1;
    manager->_isGamePlaying = true;
  }

  // The chain board with the dropped 1 in place, as a drop leaves it for its resolution.
  void Set() {
    for (auto* o : engine.scene()->FindGameObjectsWithTag("Dice")) engine.scene()->Destroy(o);
    engine.Step();
    game->AllocateBoardDices();
    for (int row = 0; row < 5; ++row) {
      std::istringstream cells(kChainBoard[row]);
      std::string cell;
      for (int x = 0; cells >> cell; ++x)
        if (cell != ".") game->CreateBoardDice(std::stoi(cell), x, 4 - row);
    }
    game->_droppedDices = {game->CreateBoardDice(1, kDropX, kDropY)};
    manager->_comboCount = 0;
  }
};

// The pair's order and the first dropped die whose group has three or more (null for none),
// as the merge routine finds them, with the group in _foundDices.
Dice* FindMergeGroup(Manager_DiceMerge& game) {
  std::erase_if(game._droppedDices,
                [](const engine::Ref<Dice>& d) { return !d || d->gameObject().IsDestroying(); });
  auto& dropped = game._droppedDices;
  if (dropped.size() == 2 && dropped[1]->_value < dropped[0]->_value)
    std::rotate(dropped.begin(), dropped.begin() + 1, dropped.end());
  for (size_t i = 0; i < dropped.size(); ++i) {
    Dice* dice = dropped[i].get();
    game._foundDices = {dice};
    game.FloodFill(dice);
    if (game._foundDices.size() > 2) {
      dropped.erase(dropped.begin() + static_cast<long>(i));
      return dice;
    }
  }
  game._foundDices.clear();
  return nullptr;
}

// The resolution of the long chain: each check, flood fill, choice of the target and merge of
// the board's data, the saves and the new dice, without the slides and waits between them.
void BM_ResolveLongChain_FullBoard(benchmark::State& state) {
  DiceMergeBoard b;
  int merges = 0;
  for (auto _ : state) {
    state.PauseTiming();
    b.Set();
    state.ResumeTiming();
    while (Dice* dropped = FindMergeGroup(*b.game)) {
      (void)dropped;
      b.game->ChooseMergeTarget();
      std::vector<engine::Ref<Dice>> group = b.game->_foundDices;
      Dice* target = group.front().get();
      int value = target->_value;
      std::vector<BoardPosition> slid;
      for (size_t i = 1; i < group.size(); ++i) {
        slid.push_back(group[i]->_boardPosition);
        b.game->RemoveMergedDice(group[i].get());
      }
      b.game->SaveSlidDice(slid, static_cast<int>(slid.size()) * value * b.manager->Level);
      ++merges;
      if (value >= b.game->TopValue()) break;
      b.game->CreateMergedDice(target, value);
    }
  }
  state.counters["merges"] = benchmark::Counter(merges, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ResolveLongChain_FullBoard)->Unit(benchmark::kMicrosecond);

// The same drop resolved by the game's routines, run headless frame by frame to the next offer:
// slides, pops and waits included.
void BM_ResolveLongChain_Routines(benchmark::State& state) {
  DiceMergeBoard b;
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    b.Set();
    b.game->_isDicesMoving = true;
    state.ResumeTiming();
    b.game->StartCoroutine(b.game->CheckDicesForMergeCo());
    while (b.game->_isDicesMoving || b.engine.scheduler().RoutineCountOf(b.game) > 0) {
      b.engine.Step();
      ++frames;
      if (!b.engine.scene()->Find("SpawnController")) continue;
      b.game->_isDicesMoving = false;
    }
    state.PauseTiming();
    if (auto* spawner = b.engine.scene()->Find("SpawnController"))
      b.engine.scene()->Destroy(spawner);
    b.engine.Step();
    state.ResumeTiming();
  }
  state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ResolveLongChain_Routines)->Unit(benchmark::kMillisecond);

}  // namespace
