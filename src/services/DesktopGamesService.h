#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "services/CompletionQueue.h"
#include "services/GamesService.h"

struct sqlite3;

namespace engine {
class Engine;
}

namespace services {

// The database the services keep their tables in (the preference store's file); may answer
// null while the store runs on memory, and another handle after it reopened the file.
using DatabaseProvider = std::function<sqlite3*()>;

// The desktop games service: one local player who always signs in, best scores and
// achievements in tables of their own ("games_scores", "games_achievements") in the app's
// database, and an in-app screen for each. Without a database it keeps them for the run.
class DesktopGamesService : public GamesService {
 public:
  struct Achievement {
    double progress = 0;  // percent
    int steps = 0;        // incremental achievements
    bool unlocked = false;
  };

  DesktopGamesService(engine::Engine& engine, CompletionQueue& queue, DatabaseProvider database);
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

  std::string playerName = "You";
  double signInSeconds = 0.8, loadSeconds = 0.3;

 private:
  void EnsureLoaded();
  sqlite3* Tables();
  void SaveScore(const std::string& id, int64_t best);
  void SaveAchievement(const std::string& id, const Achievement& a);
  void Finish(Done done, bool ok);
  void Debug(const std::string& line) const;
  void OpenScreen(const std::string& title,
                  const std::vector<std::pair<std::string, std::string>>& rows);

  engine::Engine& _engine;
  CompletionQueue& _queue;
  DatabaseProvider _database;
  sqlite3* _tablesReady = nullptr;  // the handle the tables were made in
  bool _loaded = false, _signedIn = false, _debugLog = false, _writeFailed = false;
  std::map<std::string, int64_t> _scores;
  std::map<std::string, Achievement> _achievements;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace services
