#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "scenario/Driver.h"

namespace services {
class ScriptedAds;
}
class Manager;
class Manager_BlockStack;
class UI_Manager;
class Board_BlockStack;

namespace scenario::bots {

// Plays Block Stack through the driver as a player would: touches the pad after a random wait,
// sometimes after waiting for the row to stand over the stack, starts a new game after each game
// over, and now and then takes the slider's continue. After every frame it checks that the game's
// state holds together; the first breaks are kept in the report.
class BlockStackBot {
 public:
  struct Report {
    int games = 0;
    int touches = 0;
    int stackedRows = 0;
    int highestRow = 0;
    int clearDowns = 0;
    int continues = 0;
    std::vector<std::string> violations;
  };

  // `ads` finishes the rewarded interstitials the bot asks for; without it no continue is taken.
  BlockStackBot(engine::Engine& engine, uint64_t seed, services::ScriptedAds* ads = nullptr);

  // Loads the scene and plays that many games to their game-over panel.
  Report Play(int games);

 private:
  void PlayGame(Report& report);
  bool WaitFrames(int frames);
  // Runs frames until the condition holds; false on a time-out or a broken invariant.
  template <class Pred>
  bool WaitUntil(Pred condition, double maxSeconds, const char* what);
  bool Press(const std::string& name);
  void Check();
  void Fail(const std::string& what);
  bool RowMoving() const;

  engine::Engine& _engine;
  Driver _driver;
  std::mt19937_64 _random;
  services::ScriptedAds* _ads;
  Report* _report = nullptr;
  Manager* _manager = nullptr;
  Manager_BlockStack* _game = nullptr;
  UI_Manager* _ui = nullptr;
  Board_BlockStack* _board = nullptr;
  uint64_t _stoppedRow = 0;
};

}  // namespace scenario::bots
