#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "framework/Manager.h"
#include "games/blockgame/Block.h"
#include "games/blockgame/BlockCell.h"
#include "games/blockgame/BlocksController_BlockGame.h"
#include "games/blockgame/BoardTile.h"
#include "games/blockgame/Board_BlockGame.h"
#include "games/blockgame/Manager_BlockGame.h"
#include "scenario/GameCatalogue.h"
#include "scenes/BlockGameScene.h"

namespace {

// The BlockGame scene without its flow: the board built, pieces made on demand.
struct BlockGameBoard {
  engine::Engine engine;
  Manager* manager = nullptr;
  Manager_BlockGame* game = nullptr;
  BlocksController_BlockGame* controller = nullptr;
  Board_BlockGame* board = nullptr;

  BlockGameBoard() {
    engine.log().KeepLines(false);
    engine.RegisterScene("BlockGame", [](engine::Scene& scene) {
      scenes::BlockGameSceneOptions options;
      options.gameFlow = false;
      scenes::BuildBlockGameSceneWith(scene, catalogue::Entry("blockgame"), options);
    });
    engine.LoadScene("BlockGame");
    engine.Step();
    manager = engine.scene()->FindObjectOfType<Manager>();
    game = engine.scene()->FindObjectOfType<Manager_BlockGame>();
    controller = engine.scene()->FindObjectOfType<BlocksController_BlockGame>();
    board = engine.scene()->FindObjectOfType<Board_BlockGame>();
    manager->Level = 3;
    manager->_isGamePlaying = true;
  }
  void Fill(int x, int y, bool filled) { board->Tile(x, y)->isTileEmpty = !filled; }
};

// The end-of-move search on a nearly full board where none of three large pieces fits in any
// rotation (rotate coins held): every anchor of every rotation of every piece is tried.
void BM_FitSearch_NearlyFullBoard_ThreePiecesFourRotations(benchmark::State& state) {
  BlockGameBoard b;
  // Free tiles scattered so that no two are side by side: nothing of two cells or more fits.
  for (int x = 0; x < 8; ++x)
    for (int y = 0; y < 8; ++y) b.Fill(x, y, (x + y) % 2 != 0 || (x * 7 + y * 3) % 5 != 0);
  b.game->_rotateButtonCoin = 5;
  Block* pieces[3];
  for (int s = 0; s < 3; ++s) pieces[s] = b.controller->CreateBlockInSlot(12 + s, s);  // 5-6 cells
  b.engine.Step();
  for (auto _ : state) {
    bool fits = false;
    for (Block* piece : pieces) fits = fits || b.controller->CheckBoardForBlock(piece);
    benchmark::DoNotOptimize(fits);
  }
}
BENCHMARK(BM_FitSearch_NearlyFullBoard_ThreePiecesFourRotations)->Unit(benchmark::kMicrosecond);

// A placement that completes two lines: the tiles of the piece filled and saved, the board
// redrawn, two lines cleared with their effects and the pop-up and points, the end-of-move check
// started. Each iteration sets the board up again outside the timing.
void BM_Placement_TwoLinesCleared(benchmark::State& state) {
  BlockGameBoard b;
  for (auto _ : state) {
    state.PauseTiming();
    for (auto* o : b.engine.scene()->FindGameObjectsWithTag("Block")) b.engine.scene()->Destroy(o);
    for (auto* o : b.engine.scene()->FindGameObjectsWithTag("BurstEffect"))
      b.engine.scene()->Destroy(o);
    for (auto* o : b.engine.scene()->FindGameObjectsWithTag("PopUp")) b.engine.scene()->Destroy(o);
    b.controller->StopAllCoroutines();
    b.engine.Step();
    for (int x = 0; x < 8; ++x)
      for (int y = 0; y < 8; ++y) b.Fill(x, y, (y == 0 || y == 1) && x >= 2);
    Block* domino = b.controller->CreateBlockInSlot(0, 0);
    b.engine.Step();
    domino->RotateBlock(1);  // upright: the anchor over (0, 1), the other cell over (0, 0)
    domino->_rotationIlkDeger = 1;
    b.Fill(1, 0, true);
    b.Fill(1, 1, true);
    // The cells stand over their tiles as the contacts of a carry leave them.
    auto cells = domino->Cells();
    cells[0]->targetTile = b.board->Tile(0, 1);
    cells[1]->targetTile = b.board->Tile(0, 0);
    for (auto* cell : cells) cell->isBlockOnEmptyBoardTile = true;
    state.ResumeTiming();
    domino->_MouseButtonUp();
  }
}
BENCHMARK(BM_Placement_TwoLinesCleared)->Unit(benchmark::kMicrosecond);

}  // namespace
