#pragma once

#include <functional>
#include <string>

#include "services/DesktopGamesService.h"
#include "services/ScoreServerClient.h"

namespace services {

// The games service over the network: the local service as it is (bests, achievements, its
// screens, all of it offline), and, when the player set a score server, its leaderboard screen
// shows the server's board of the game being played: the top 100, the player's own rank, and
// the player's games still on their way (queued, or pending their replay). The games reach the
// server through the client's queue, never through a reported number: a score is what the
// game's record replays to.
class NetworkGamesService : public GamesService {
 public:
  NetworkGamesService(engine::Engine& engine, DesktopGamesService& local,
                      ScoreServerClient& client);

  void Activate(bool debugLog) override { _local.Activate(debugLog); }
  void SignIn(std::function<void(bool)> done) override { _local.SignIn(std::move(done)); }
  bool IsSignedIn() const override { return _local.IsSignedIn(); }
  void ReportScore(int64_t score, const std::string& id, Done done = {}) override {
    _local.ReportScore(score, id, std::move(done));
  }
  void ReportProgress(const std::string& id, double progress, Done done = {}) override {
    _local.ReportProgress(id, progress, std::move(done));
  }
  void IncrementAchievement(const std::string& id, int steps, Done done = {}) override {
    _local.IncrementAchievement(id, steps, std::move(done));
  }
  void LoadPlayerEntry(const std::string& id,
                       std::function<void(std::optional<LeaderboardEntry>)> done) override {
    _local.LoadPlayerEntry(id, std::move(done));
  }
  void ShowLeaderboards() override;
  void ShowAchievements() override { _local.ShowAchievements(); }

  // The short name of the game on screen (empty on the menu): whose board the screen shows.
  std::function<std::string()> currentGame;
  // The game's title as the player reads it (its short name when unset).
  std::function<std::string(const std::string& game)> titleOf;
  // The server's board on screen: "all", "week" or "day" (the tabs above the rows switch).
  void ShowBoard(const std::string& board);
  // The rows of a server board as the screen lists them: the player's own entry first when it
  // is below the top rows (among them it is marked where it stands), then the games on their
  // way, then the top.
  std::vector<DesktopGamesService::Row> BoardRows(const ServerBoard& board) const;

 private:
  engine::Engine& _engine;
  DesktopGamesService& _local;
  ScoreServerClient& _client;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace services
