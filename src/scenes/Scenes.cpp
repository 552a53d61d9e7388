#include "scenes/Scenes.h"

#include "scenes/PlaceholderScene.h"

namespace scenes {

void RegisterAll(engine::Engine& engine) {
  engine.RegisterScene("Placeholder", BuildPlaceholderScene);
}

std::string FirstScene(const engine::Engine& engine) {
  return engine.HasScene("Menu") ? "Menu" : "Placeholder";
}

}  // namespace scenes
