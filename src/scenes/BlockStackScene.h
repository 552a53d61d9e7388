#pragma once

#include "engine/Scene.h"
#include "scenes/MenuPreview.h"

namespace scenes {

// "BlockStack": the stacking game. A row of blocks bounces across an 8 x 13 board; a touch on
// the board or the pad below it stops the row.
void BuildBlockStackScene(engine::Scene& scene, const GameEntry& entry);
// The points pop-up that rises over a stacked row.
engine::Template BlockStackPointsPopup();

// The board pictured on the game's menu card.
MenuPreview BlockStackPreview();

}  // namespace scenes
