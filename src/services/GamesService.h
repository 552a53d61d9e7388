#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace services {

// One entry of a leaderboard as the service shows it.
struct LeaderboardEntry {
  int64_t value = 0;
  std::string formattedValue;  // the display text
  int rank = 0;
  std::string playerName;
};

// The phone's games service: sign-in, leaderboards and achievements. Completions arrive on the
// main thread from the services' per-frame tick, and may arrive after the asking scene is gone:
// capture an engine::Ref, not `this`.
class GamesService {
 public:
  using Done = std::function<void(bool success)>;
  virtual ~GamesService() = default;

  // Activates the service for the app; with `debugLog` its requests are logged.
  virtual void Activate(bool debugLog) = 0;
  virtual void SignIn(std::function<void(bool success)> done) = 0;
  virtual bool IsSignedIn() const = 0;
  // A lower score than the best one kept does not lower it.
  virtual void ReportScore(int64_t score, const std::string& leaderboardId, Done done = {}) = 0;
  // Progress in percent; 100 unlocks.
  virtual void ReportProgress(const std::string& achievementId, double progress,
                              Done done = {}) = 0;
  virtual void IncrementAchievement(const std::string& achievementId, int steps,
                                    Done done = {}) = 0;
  // The signed-in player's own all-time public entry; none when not signed in or not ranked.
  virtual void LoadPlayerEntry(const std::string& leaderboardId,
                               std::function<void(std::optional<LeaderboardEntry>)> done) = 0;
  // The service's own screens.
  virtual void ShowLeaderboards() = 0;
  virtual void ShowAchievements() = 0;
};

}  // namespace services
