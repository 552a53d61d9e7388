#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace services {

// What the simulated services remember between runs (the consent choice, best scores,
// achievement progress), kept apart from the game's preferences. The desktop keeps it in tables
// of the preference store's database, the browser in storage of its own. A state may be
// unavailable for a while (a store running on memory): loads then answer nothing and are tried
// again at the next use, and saves are dropped without an error.
class ServiceState {
 public:
  struct Achievement {
    double progress = 0;  // percent
    int steps = 0;        // incremental achievements
    bool unlocked = false;
  };
  struct Games {
    std::map<std::string, int64_t> scores;
    std::map<std::string, Achievement> achievements;
  };

  virtual ~ServiceState() = default;
  // The consent rows ("status", "personalized"); nothing while unavailable.
  virtual std::optional<std::map<std::string, std::string>> LoadConsent() = 0;
  // An error text when the rows could not be written.
  virtual std::optional<std::string> SaveConsent(
      const std::map<std::string, std::string>& rows) = 0;
  virtual std::optional<Games> LoadGames() = 0;
  // Keeps the higher of the stored and the given best.
  virtual std::optional<std::string> SaveScore(const std::string& leaderboard, int64_t best) = 0;
  virtual std::optional<std::string> SaveAchievement(const std::string& achievement,
                                                     const Achievement& state) = 0;
};

}  // namespace services
