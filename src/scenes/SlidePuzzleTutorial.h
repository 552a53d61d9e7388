#pragma once

#include <vector>

#include "engine/Scene.h"
#include "games/slidepuzzle/TutorialManager_SlidePuzzle.h"

class Manager_SlidePuzzle;
class Themes;

namespace scenes {

// The lesson's scene data: its panel with text and continue button, the arrow templates, the
// highlights over the level badge and the bomb button, and the step list.
void BuildSlidePuzzleTutorial(engine::Scene& scene, TutorialManager_SlidePuzzle& tutorial,
                              Manager_SlidePuzzle& game, Themes& themes, float toolSpread,
                              float toolCentreFromBottom, float toolSize);

// The step list, built on the game's block templates.
std::vector<TutorialSteps_SlidePuzzle> SlidePuzzleTutorialSteps(const Manager_SlidePuzzle& game);

}  // namespace scenes
