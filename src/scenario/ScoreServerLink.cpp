/*
 * Ties the game catalogue to the score server: it supplies the save key of each built game's last
 * record, answers the network layer's questions about game and title, and keeps new games supplied
 * with server seeds. Attach makes one seed source per built game, and a ticker then files it as a
 * start request wherever none is pending.
 */
#include "scenario/ScoreServerLink.h"

#include "engine/Engine.h"
#include "framework/SaveKeys.h"
#include "scenario/GameCatalogue.h"
#include "services/DesktopServices.h"
#include "services/ServiceTicker.h"

namespace catalogue {

namespace {

// New games start on seeds the score server issued while one is at hand (ranked games), and as
// normal otherwise (their records go to the offline board).
class ServerSeeds : public GameStartSource, public std::enable_shared_from_this<ServerSeeds> {
 public:
  ServerSeeds(services::ScoreServerClient& client, std::string game)
      : _client(client), _game(std::move(game)) {}
  // Each start carries this source along, and shared_from_this needs the object to be held by a
  // shared_ptr, as Attach makes it.
  GameStart Next() override {
    GameStart start;
    start.source = shared_from_this();
    if (_client.Enabled()) start.seed = _client.TakeSeed(_game);
    return start;
  }

 private:
  services::ScoreServerClient& _client;
  std::string _game;
};

}  // namespace

std::map<std::string, std::string> ScoreServerLink::RecordKeys() {
  std::map<std::string, std::string> keys;
  for (const auto& game : Games())
    if (game.Built()) keys[game.name()] = savekeys::Name(savekeys::LastRecord, game.info.prefix);
  return keys;
}

void ScoreServerLink::Attach(engine::Engine& engine, services::DesktopServices& services,
                             GameStarts& starts) {
  if (!services.scoreServer || !services.network) return;
  services::ScoreServerClient* client = services.scoreServer.get();
  // The callbacks keep a reference to the engine, so it must outlive the network object.
  services.network->currentGame = [&engine] {
    const engine::Scene* scene = engine.scene();
    const Game* game = scene ? FindByScene(scene->Name()) : nullptr;
    return game ? game->name() : std::string();
  };
  services.network->titleOf = [&engine](const std::string& name) {
    const Game* game = Find(name);
    return game ? engine.localization().Get("Strings", game->info.titleEntry) : name;
  };
  for (const auto& game : Games())
    if (game.Built())
      _sources[game.info.prefix] = std::make_shared<ServerSeeds>(*client, game.name());
  // This link, the client and `starts` must live as long as the ticker runs.
  services::AttachTicker(engine, [this, client, &starts](double) {
    if (!client->Enabled()) return;
    for (auto& [prefix, source] : _sources)
      if (!starts.HasRequest(prefix)) {
        GameStart start;
        start.source = source;
        starts.Request(prefix, std::move(start));
      }
  });
}

}  // namespace catalogue
