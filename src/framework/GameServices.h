#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"

class Manager;
class UI_Manager;
class PlayerPrefsManager;
namespace services {
class GamesService;
}

// The leaderboards and achievements of one game, as every game manager reports them. Each game
// manager holds one, configured with its identifiers and thresholds
// (games/<game>/GPGSIds_<Game>.h), binds it when it wakes and keeps the operations of the family
// (ConnectToGoogleServices, GetGoogleHighScores, GooglePlayServiseGonder,
// GooglePlayAchievementGonder, LeaderBoardGoster) as one-line calls.
class GameServices {
 public:
  // A score achievement, reported when the score is at least `minimumScore`.
  struct ScoreTier {
    int64_t minimumScore;
    std::string achievement;
  };
  struct Config {
    std::string highScore, highLevel;
    // Orbfall only: rush games report to these instead.
    std::string highScoreRush, highLevelRush;
    // Highest first; only the highest reached tier is reported in one call.
    std::vector<ScoreTier> scoreTiers;
    // Orbfall checks the score achievement on every report; the others only with a new
    // today-best score.
    bool tiersOnEveryReport = false;
  };

  Config config;
  // The result of the last sign-in attempt; false when the scene loads.
  bool isConnectedToGoogleServices = false;

  // Looks up the scene's session, interface, save store and the games service. `owner` is the
  // game manager that holds this; completions that arrive after it is gone are dropped.
  void Bind(engine::Behaviour& owner);

  // At the game's start: activates the service with its debug log and signs in.
  void Activate();
  void ConnectToGoogleServices();
  void GetGoogleHighScores();
  void GooglePlayServiseGonder(int64_t score);
  void GooglePlayAchievementGonder(const std::string& achievement);
  void LeaderBoardGoster();

  // A combo achievement, then one step of the game's incremental combo-master achievement. The
  // step is made on every such combo; Dice Merge makes it without the connection check.
  void ComboAchievementGonder(const std::string& comboAchievement, const std::string& comboMaster,
                              bool stepNeedsConnection = true);
  // At a level-up: from 50 the level-50 achievement, else above 24 the level-25 one.
  void LevelAchievementGonder(int level, const std::string& lv25, const std::string& lv50);

  // The display text of a leaderboard entry as a 32-bit decimal; 0 when it does not parse.
  static int ParseEntryText(const std::string& text);

 private:
  bool Alive() const { return static_cast<bool>(_owner); }
  void ReportScoreAchievement(int64_t score);
  void TakeLeaderboardScore(int value);
  void TakeLeaderboardLevel(int value);

  engine::Ref<engine::GameObject> _owner;
  engine::Engine* _engine = nullptr;
  Manager* _manager = nullptr;
  UI_Manager* _ui_Manager = nullptr;
  PlayerPrefsManager* _playerPrefsManager = nullptr;
  services::GamesService* _service = nullptr;
};
