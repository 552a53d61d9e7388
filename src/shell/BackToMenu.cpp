#include "shell/BackToMenu.h"

#include <algorithm>

#include "framework/panels/LeavePrompt.h"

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
  // A game whose board is not saved asks first; back again answers "Stay".
  if (auto* prompt = scene().FindObjectOfType<LeavePrompt>()) {
    if (prompt->Showing()) return prompt->Stay();
    if (prompt->Asks()) return prompt->Ask();
  }
  engine().LoadScene("Menu");
}

void InstallBackToMenu(engine::Engine& engine, std::vector<std::string> gameScenes) {
  engine.OnSceneLoaded([games = std::move(gameScenes)](engine::Scene& scene) {
    if (std::find(games.begin(), games.end(), scene.Name()) != games.end())
      scene.Create("~BackToMenu").AddBehaviour<BackToMenu>();
  });
}

}  // namespace shell
