#pragma once

#include <map>
#include <memory>
#include <string>

#include "framework/GameStart.h"

namespace engine {
class Engine;
}
namespace services {
class DesktopServices;
class ScoreServerClient;
}  // namespace services

namespace catalogue {

// The catalogue's games on the score server (desktop and browser alike): the save key of each
// game's last finished record for the client's queue, the leaderboard screen's game and title
// from the scene on screen, and the new games of each game scene started on seeds the server
// issued (through the game-start hook) while the player has a server set.
class ScoreServerLink {
 public:
  // The record keys the services' options carry (game -> key).
  static std::map<std::string, std::string> RecordKeys();
  // After the services were made with a transport; `starts` is the app's game-start hook.
  void Attach(engine::Engine& engine, services::DesktopServices& services, GameStarts& starts);

 private:
  std::map<std::string, std::shared_ptr<GameStartSource>> _sources;  // by save prefix
};

}  // namespace catalogue
