/*
 * Loads the menu when back is pressed in a game, unless a service card is showing.
 * InstallBackToMenu hooks scene loads and adds the behaviour to scenes that IsGameScene knows by
 * name.
 */
#include "shell/BackToMenu.h"

namespace shell {

namespace {
// The platform services name the roots of their full-screen cards with a leading "~".
bool ServiceCardShows(const engine::Scene& scene) {
  for (auto* o : scene.AllObjects())
    if (o->IsUi() && !o->Parent() && !o->name.empty() && o->name[0] == '~' &&
        o->ActiveInHierarchy())
      return true;
  return false;
}
}  // namespace

void BackToMenu::Update() {
  if (!engine().input().BackPressed() || ServiceCardShows(scene())) return;
  engine().LoadScene("Menu");
}

bool IsGameScene(std::string_view sceneName) {
  // Names must match the scene's exactly; a new game needs an entry here to get the back key.
  for (std::string_view game :
       {"OrbfallGame", "BlockGame", "DiceMerge", "SlidePuzzle", "BlockStack"})
    if (sceneName == game) return true;
  return false;
}

void InstallBackToMenu(engine::Engine& engine) {
  engine.OnSceneLoaded([](engine::Scene& scene) {
    if (IsGameScene(scene.Name())) scene.Create("~BackToMenu").AddBehaviour<BackToMenu>();
  });
}

}  // namespace shell
