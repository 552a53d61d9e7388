#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "framework/GameInfo.h"
#include "framework/GameServices.h"
#include "framework/SaveKeys.h"
#include "scenario/bots/GameBot.h"

// The games of the app, one entry each. Everything that lists games reads this list: the scene
// registry, the menu cards and their buttons' scenes, the back key, the bots and `--bot`, the
// soak test, the preference fuzzer and the scripts (`orbfall --list-games`).
//
// It sits at the top of the source layers because an entry names both the game's scene builder
// (scenes) and its bot (scenario); the layers below get the plain part of each entry
// (GameInfo, framework/GameInfo.h) handed down through RegisterAll.
namespace catalogue {

// Makes the game's bot for a play style.
using BotFactory = std::function<std::unique_ptr<bots::GameBot>(bots::BotStyle)>;
// The scenario block `board <name>` ... `end`: writes the rows, a board as text (top row first),
// into the store as the game's saved board under its prefix. False, with the reason, for rows
// that are not a board of the game.
using BoardWriter = std::function<bool(engine::PreferenceStore& store, const std::string& prefix,
                                       const std::vector<std::string>& rows, std::string& error)>;

struct Game {
  // Scene, menu card and save prefix. A game not built yet has no scene builder.
  GameInfo info;
  // Null while the game has no bot; a game with a scene must have one (a test says so).
  BotFactory bot;
  // Null for a game without a saved board (Block Stack) and while the game is not built.
  BoardWriter board;
  // The game's own save keys (its table in games/<game>/SaveKeys_<Game>.h), beside the keys all
  // games share: the preference fuzzer and the save tests iterate both.
  std::span<const savekeys::Key* const> saveKeys;
  // Its leaderboards and score achievements, and every achievement it reports
  // (games/<game>/GPGSIds_<Game>.h). Null while the game is not built.
  GameServices::Config (*services)() = nullptr;
  std::span<const char* const> achievements;

  const std::string& name() const { return info.name; }
  const std::string& scene() const { return info.scene; }
  bool Built() const { return info.Built(); }
};

// In menu order.
const std::vector<Game>& Games();
// The game of a short name ("orbfall"), or null.
const Game* Find(const std::string& name);
// The game whose scene this is ("OrbfallGame"), or null.
const Game* FindByScene(const std::string& scene);

// Every key of the save store: the shared table, then each game's own keys in menu order (of
// the app's games, or of a list of one's own).
std::vector<const savekeys::Key*> SaveKeys();
std::vector<const savekeys::Key*> SaveKeys(const std::vector<Game>& games);
// Every achievement of every game.
std::vector<std::string> Achievements();

// The plain part of every entry, for the layers below, in menu order.
const std::vector<GameInfo>& Infos();
// What the scene builder of a game of this short name is handed (tests and benchmarks build a
// game's scene by hand). Throws std::invalid_argument for a name not in the catalogue.
GameEntry Entry(const std::string& name);
// scenes::RegisterAll with the catalogue's games: every scene of the app.
void RegisterAll(engine::Engine& engine);

// The scenes whose load paths read the save, for the preference fuzzer: the menu and the scene
// of every built game.
std::vector<std::string> FuzzScenes();

// One line per game for scripts: "<name> <scene> built|planned bot|nobot".
std::string ListText();

// A bot factory for a bot type whose constructor takes the odds of a style (OddsFor). The
// browser build (ORBFALL_NO_BOTS) has no scenario scripts: its entries leave the board writer
// empty, so its code stays out of the page's download; it keeps the bots, which play a replay's
// moves in the game's scene.
template <class Bot>
BotFactory BotOf() {
  return [](bots::BotStyle style) -> std::unique_ptr<bots::GameBot> {
    return std::make_unique<Bot>(Bot::OddsFor(style));
  };
}

// The scenario block's board writer of a game (empty in the browser build, see BotOf: the
// writer is not even wrapped there, so its code stays out of the page).
template <class Writer>
BoardWriter BoardOf([[maybe_unused]] Writer writer) {
#ifdef ORBFALL_NO_BOTS
  return nullptr;
#else
  return writer;
#endif
}

}  // namespace catalogue
