#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/Store.h"

namespace server {

struct PgConnection;

// The store in PostgreSQL, for a deployment of several server processes behind a load balancer:
// they share the database, and every decision that must be made once is one statement or one
// transaction there (a seed's row is locked while a submission takes it; a verdict is written
// only over a pending one). A small pool of connections; a broken one is dropped and the call
// tried once more on a new one, so a restart of the database costs a few refused requests.
class PostgresStore : public Store {
 public:
  // Connects and creates or migrates the schema; throws std::runtime_error with the reason.
  explicit PostgresStore(const std::string& url, size_t connections = 8);
  ~PostgresStore() override;

  std::string Kind() const override { return "postgres"; }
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

  // Drops every table of the store (tests: a fresh store on the same database).
  void DropAll();

 private:
  template <class T>
  T With(const std::function<T(PgConnection&)>& work);
  void Migrate();

  std::string _url;
  size_t _max;
  std::mutex _lock;
  std::condition_variable _free;
  std::vector<std::unique_ptr<PgConnection>> _idle;
  size_t _open = 0;
};

}  // namespace server
