#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "server/Store.h"

struct sqlite3;

namespace server {

// The store in one SQLite file (WAL mode) in the server's data folder: what one machine needs.
// One connection behind a lock; the schema is created and migrated when the store opens.
class SqliteStore : public Store {
 public:
  // `path` ":memory:" keeps everything in memory (tests). Throws std::runtime_error with the
  // reason when the file cannot be opened or migrated.
  explicit SqliteStore(const std::string& path);
  ~SqliteStore() override;

  std::string Kind() const override { return "sqlite"; }
  int SchemaVersion() override;
  bool CreatePlayer(const std::string& id, const std::string& secretHash, const std::string& name,
                    int64_t at) override;
  std::optional<Player> PlayerByToken(const std::string& secretHash) override;
  std::optional<Player> FindPlayer(const std::string& id) override;
  bool RenamePlayer(const std::string& id, const std::string& name) override;
  bool IssueSeed(const std::string& player, const std::string& game, uint64_t seed,
                 int64_t at) override;
  Admission Admit(const NewSubmission& s, int64_t& id, Submission& existing) override;
  std::optional<Submission> FindSubmission(int64_t id) override;
  std::vector<Submission> Pending(int limit) override;
  bool Finish(int64_t id, const Verdict& verdict) override;
  Board Leaderboard(const std::string& game, const std::string& key, int limit,
                    const std::string& player) override;
  std::vector<Achievement> Achievements(const std::string& player) override;
  int64_t Count(const std::string& table) override;

 private:
  void Exec(const char* sql);
  void Migrate();

  std::mutex _lock;
  sqlite3* _db = nullptr;
};

}  // namespace server
