/*
 * Binds the names of the test scenes to their builder functions, so the engine can build each one
 * when asked by name.
 */
#include "support/scenes/TestScenes.h"

#include "support/scenes/PlaceholderScene.h"
#include "support/scenes/SessionTestScene.h"
#include "support/scenes/SharedPanelsScene.h"

namespace scenes {

void RegisterTestScenes(engine::Engine& engine) {
  engine.RegisterScene("Placeholder", BuildPlaceholderScene);
  engine.RegisterScene("SharedPanelsDemo", BuildSharedPanelsDemoScene);
  engine.RegisterScene("SessionTest", BuildSessionTestScene);
}

}  // namespace scenes
