// orbfall_test_app: the orbfall executable with the test build's scenes beside the app's, for the
// command-line tests and scripts that load them (tests/scenarios/placeholder_taps.scenario,
// tests/scenarios/panels/, the reward slider's scripts). The app itself does not ship them.
#include "OrbfallMain.h"
#include "support/scenes/TestScenes.h"

int main(int argc, char** argv) {
  return orbfall_app::Main(argc, argv, {.moreScenes = scenes::RegisterTestScenes});
}
