#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace server {

struct Player {
  std::string id;
  std::string name;
};

// Where a submitted record is ranked: "ranked" for a game on a seed this server issued,
// "offline" for one the player started without the server (its own board, see docs), and
// "day:YYYY-MM-DD" for that date's daily challenge (its seed checked before it comes here).
struct NewSubmission {
  std::string player;
  std::string game;
  std::string digest;  // SHA-256 of the record's bytes
  std::string record;  // the record as base64 text
  int64_t claimed = 0;
  uint64_t seed = 0;
  std::string board;
  int64_t at = 0;
};

struct Submission {
  int64_t id = 0;
  std::string player;
  std::string game;
  std::string board;
  std::string record;
  std::string status;  // "pending", "ranked" or "rejected"
  std::string reason;
  int64_t claimed = 0;
  int64_t score = 0;
  int level = 0;
  int64_t at = 0;
};

// What a submission met in the store.
enum class Admission {
  kAdmitted,      // stored as pending
  kSame,          // this player sent these very bytes before: `existing` is that submission
  kOtherPlayers,  // the same bytes came from another player
  kNotIssued,     // a ranked record on a seed this server never issued for this game
  kSeedOfOther,   // the seed was issued to another player
  kSeedUsed,      // the seed already carries another submission
  kDailyDone,     // the player already sent a daily of this game and day
};

// The verdict of a replay and where a ranked score goes.
struct Verdict {
  std::string status;  // "ranked" or "rejected"
  std::string reason;
  int64_t score = 0;
  int level = 0;
  std::vector<std::string> boardKeys;     // the boards a ranked score enters
  std::vector<std::string> achievements;  // achievements the game earned
  int64_t at = 0;
};

struct BoardEntry {
  int rank = 0;
  std::string name;
  int64_t score = 0;
  int level = 0;
  int64_t at = 0;
};

struct Board {
  std::vector<BoardEntry> top;
  std::optional<BoardEntry> own;  // the asking player's entry
  int64_t players = 0;            // entries on the board
};

struct Achievement {
  std::string id;
  int64_t at = 0;
};

// The server's storage: players, issued seeds, submissions, leaderboards and achievements. Every
// call is one transaction and safe from any thread; several server processes may share one store
// (PostgreSQL), so each decision that must be made once (a seed's use, a submission's verdict) is
// made by the store, not by the process.
class Store {
 public:
  virtual ~Store() = default;
  virtual std::string Kind() const = 0;  // "sqlite" or "postgres"
  virtual int SchemaVersion() = 0;

  virtual bool CreatePlayer(const std::string& id, const std::string& secretHash,
                            const std::string& name, int64_t at) = 0;
  virtual std::optional<Player> PlayerByToken(const std::string& secretHash) = 0;
  virtual std::optional<Player> FindPlayer(const std::string& id) = 0;
  virtual bool RenamePlayer(const std::string& id, const std::string& name) = 0;

  // False when the game already has this seed (the caller draws another).
  virtual bool IssueSeed(const std::string& player, const std::string& game, uint64_t seed,
                         int64_t at) = 0;
  virtual Admission Admit(const NewSubmission& s, int64_t& id, Submission& existing) = 0;
  virtual std::optional<Submission> FindSubmission(int64_t id) = 0;
  // Submissions still pending (after a restart), oldest first.
  virtual std::vector<Submission> Pending(int limit) = 0;
  // Records the verdict if the submission is still pending; false when another worker or
  // process got there first (nothing changes then).
  virtual bool Finish(int64_t id, const Verdict& verdict) = 0;

  virtual Board Leaderboard(const std::string& game, const std::string& key, int limit,
                            const std::string& player) = 0;
  virtual std::vector<Achievement> Achievements(const std::string& player) = 0;

  // Counts of rows, for the health answer and the tests.
  virtual int64_t Count(const std::string& table) = 0;
};

}  // namespace server
