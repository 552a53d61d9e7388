#pragma once

#include <utility>
#include <vector>

#include "engine/Scene.h"
#include "games/blockgame/rules/Rules.h"
#include "scenes/MenuPreview.h"

namespace scenes {

struct BlockGameSceneOptions {
  // The game's flow: its start (tutorial or settings panel) and the tutorial. Off, the scene is a
  // bare board for the rules' own tests and benchmarks.
  bool gameFlow = true;
};

// "BlockGame": camera, background, the shared session components with the heads-up display,
// panels and ads, the 8 x 8 board, the three spawn slots, the piece catalogue, the drag
// controller, the rotate and hint buttons, the pop-up and burst effects and the tutorial.
void BuildBlockGameSceneWith(engine::Scene& scene, const GameEntry& entry,
                             const BlockGameSceneOptions& options = {});
void BuildBlockGameScene(engine::Scene& scene, const GameEntry& entry);

// The piece catalogue's shapes, easy first: the cells of each piece in rotation 0, in tiles from
// the bottom-left of its box, the anchor cell first.
using PieceShape = blockgame::rules::PieceShape;
const std::vector<PieceShape>& BlockGamePieceShapes();

// The board pictured on the game's menu card.
MenuPreview BlockGamePreview();

}  // namespace scenes
