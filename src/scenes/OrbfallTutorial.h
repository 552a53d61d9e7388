#pragma once

#include <vector>

#include "games/orbfall/TutorialStepsOrbfall.h"

namespace scenes {

// The Orbfall lesson's thirty-five steps, step 1 first.
std::vector<TutorialStepsOrbfall> OrbfallTutorialSteps();

}  // namespace scenes
