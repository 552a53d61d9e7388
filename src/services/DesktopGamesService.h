#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "services/CompletionQueue.h"
#include "services/GamesService.h"
#include "services/ServiceState.h"

namespace engine {
class Engine;
}

namespace services {

// The desktop games service: one local player who always signs in, best scores and
// achievements kept in the service state (the desktop's own tables "games_scores" and
// "games_achievements" in the app's database), and an in-app screen for each. Without a state
// it keeps them for the run.
class DesktopGamesService : public GamesService {
 public:
  using Achievement = ServiceState::Achievement;

  DesktopGamesService(engine::Engine& engine, CompletionQueue& queue,
                      std::shared_ptr<ServiceState> state);
  ~DesktopGamesService() override;

  void Activate(bool debugLog) override;
  void SignIn(std::function<void(bool)> done) override;
  bool IsSignedIn() const override { return _signedIn; }
  void ReportScore(int64_t score, const std::string& leaderboardId, Done done = {}) override;
  void ReportProgress(const std::string& achievementId, double progress, Done done = {}) override;
  void IncrementAchievement(const std::string& achievementId, int steps, Done done = {}) override;
  void LoadPlayerEntry(const std::string& leaderboardId,
                       std::function<void(std::optional<LeaderboardEntry>)> done) override;
  void ShowLeaderboards() override;
  void ShowAchievements() override;

  const std::map<std::string, int64_t>& Scores();
  const std::map<std::string, Achievement>& Achievements();
  // "leaderboard_orbfall__high_score" -> "Orbfall · High Score".
  static std::string DisplayName(const std::string& id);
  // One line of a screen: what it is (the game, the board) and its value.
  struct Row {
    std::string name, detail, value;
    bool mine = false;  // the player's own entry, shown in the accent colour
  };
  // A choice above the rows (a board of a leaderboard), the chosen one highlighted.
  struct Tab {
    std::string name, label;
    bool chosen = false;
    std::function<void()> pick;
  };
  // "leaderboard_orbfall__high_score__rush" -> {"Orbfall", "Best score · Rush", value}, in the
  // selected language.
  Row LeaderboardRow(const std::string& id, int64_t best) const;

  // In the look of the app's panels: a card with a title, the rows (or `empty` for none) and a
  // close button (also the network service's leaderboard screen).
  void OpenScreen(const std::string& title, const std::string& empty, const std::vector<Row>& rows,
                  const std::vector<Tab>& tabs = {});

  std::string playerName = "You";
  // What a sign-in answers (a script that prepares a window may make it fail).
  bool signInAnswer = true;
  double signInSeconds = 0.8, loadSeconds = 0.3;

 private:
  void EnsureLoaded();
  void Saved(const std::optional<std::string>& error, const char* what);
  void SaveScore(const std::string& id, int64_t best);
  void SaveAchievement(const std::string& id, const Achievement& a);
  void Finish(Done done, bool ok);
  void Debug(const std::string& line) const;

  engine::Engine& _engine;
  CompletionQueue& _queue;
  std::shared_ptr<ServiceState> _state;
  bool _loaded = false, _signedIn = false, _debugLog = false, _writeFailed = false;
  std::map<std::string, int64_t> _scores;
  std::map<std::string, Achievement> _achievements;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace services
