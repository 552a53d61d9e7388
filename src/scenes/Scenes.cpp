/*
 * Pairs scene names with the functions that build them and picks the scene to open on. FirstScene
 * asks the engine at the time of the call, so RegisterAll comes first; without a registered Menu
 * the answer is Placeholder.
 */
#include "scenes/Scenes.h"

#include "scenes/BlockStackScene.h"
#include "scenes/MenuScene.h"
#include "scenes/OrbfallScene.h"
#include "scenes/PlaceholderScene.h"
#include "scenes/SessionTestScene.h"
#include "scenes/SharedPanelsScene.h"
#include "shell/BackToMenu.h"

namespace scenes {

void RegisterAll(engine::Engine& engine) {
  engine.RegisterScene("Menu", BuildMenuScene);
  shell::InstallBackToMenu(engine);
  engine.RegisterScene("Placeholder", BuildPlaceholderScene);
  engine.RegisterScene("BlockStack", BuildBlockStackScene);
  engine.RegisterScene("SessionTest", BuildSessionTestScene);
  engine.RegisterScene("SharedPanelsDemo", BuildSharedPanelsDemoScene);
  engine.RegisterScene("OrbfallGame", BuildOrbfallGameScene);
}

std::string FirstScene(const engine::Engine& engine) {
  return engine.HasScene("Menu") ? "Menu" : "Placeholder";
}

}  // namespace scenes
