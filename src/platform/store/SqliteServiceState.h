#pragma once

#include <functional>

#include "services/ServiceState.h"

struct sqlite3;

namespace platform {

// The database the services keep their tables in (the preference store's file); may answer
// null while the store runs on memory, and another handle after it reopened the file.
using DatabaseProvider = std::function<sqlite3*()>;

// The desktop's service state: tables of their own ("consent_state", "games_scores",
// "games_achievements") in the preference store's database, made on first use in each handle.
class SqliteServiceState : public services::ServiceState {
 public:
  explicit SqliteServiceState(DatabaseProvider database) : _database(std::move(database)) {}

  std::optional<std::map<std::string, std::string>> LoadConsent() override;
  std::optional<std::string> SaveConsent(const std::map<std::string, std::string>& rows) override;
  std::optional<Games> LoadGames() override;
  std::optional<std::string> SaveScore(const std::string& leaderboard, int64_t best) override;
  std::optional<std::string> SaveAchievement(const std::string& achievement,
                                             const Achievement& state) override;

 private:
  // The open database with the tables in place; null while there is none.
  sqlite3* Tables();

  DatabaseProvider _database;
  sqlite3* _tablesReady = nullptr;  // the handle the tables were made in
};

}  // namespace platform
