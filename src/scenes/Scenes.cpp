/*
 * Connects the game list to the engine: sound clips, the menu scene, the app-wide key and screen
 * reader handling, and a scene for each built game.
 */
#include "scenes/Scenes.h"

#include "framework/ScreenReader.h"
#include "framework/panels/PanelKeys.h"
#include "scenes/MenuScene.h"
#include "scenes/SceneData.h"
#include "shell/BackToMenu.h"

namespace scenes {

void RegisterAll(engine::Engine& engine, const std::vector<GameInfo>& games) {
  engine.clips().Set(SoundClips());
  engine.RegisterScene("Menu", [&games](engine::Scene& scene) { BuildMenuScene(scene, games); });
  std::vector<std::string> gameScenes;
  // Takes in games that are not built too, unlike the registration below.
  for (const GameInfo& game : games) gameScenes.push_back(game.scene);
  shell::InstallBackToMenu(engine, gameScenes);
  InstallPanelKeys(engine);
  InstallScreenReader(engine);
  for (const GameInfo& game : games)
    if (game.Built())
      engine.RegisterScene(game.scene, [&game, &games](engine::Scene& scene) {
        // The loop variable is a reference, so the lambda holds the list's own element and not a
        // copy.
        game.build(scene, GameEntry{game, games});
      });
}

std::string FirstScene(const engine::Engine&) {
  return "Menu";
}

}  // namespace scenes
