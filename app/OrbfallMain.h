#pragma once

#include <functional>

#include "engine/Engine.h"

namespace orbfall_app {

// What a build of the executable adds to the app: the test build's binary registers the test
// scenes (tests/support/scenes) beside the app's.
struct Extras {
  std::function<void(engine::Engine&)> moreScenes;
};

// The whole command line of orbfall; the exit code.
int Main(int argc, char** argv, const Extras& extras = {});

}  // namespace orbfall_app
