#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/HttpTransport.h"

namespace engine {
class PreferenceStore;
}

namespace services {

// One game waiting in the submission queue, or sent and waiting for its verdict.
struct QueuedScore {
  std::string game;    // short name
  std::string record;  // rules::Record as base64 text
  int64_t score = 0;
  bool offline = false;    // started without a server seed: the offline board
  std::string daily;       // the date (YYYY-MM-DD) of a daily challenge: that day's board
  int64_t submission = 0;  // the server's number once it accepted the record
  std::string status;      // "" (not sent yet), "pending", "ranked", "rejected"
  std::string reason;
};

// A leaderboard as the server shows it, with the player's own entry and the player's games
// still on their way (queued or pending).
struct ServerBoard {
  struct Row {
    int rank = 0;
    std::string name;
    int64_t score = 0;
    int level = 0;
  };
  std::string game, board;
  std::vector<Row> top;
  std::optional<Row> own;
  int64_t players = 0;
  std::vector<QueuedScore> waiting;
};

// The app's side of the score server: the player's identity (a random id and secret the server
// makes on first contact, kept in the save store), seeds for ranked games, and the queue of
// finished games to submit, kept in the save store as well, so that nothing is lost when the app
// closes, the network drops or the server restarts: an entry leaves the queue only when the
// server has ranked or rejected it. Tick() drives it from the main thread; the transport does
// the waiting.
class ScoreServerClient {
 public:
  // Save keys (the app's, not a game's).
  static constexpr const char* kAddressKey = "server_address";
  static constexpr const char* kNameKey = "server_name";
  static constexpr const char* kPlayerKey = "server_player";
  static constexpr const char* kSecretKey = "server_secret";
  static constexpr const char* kQueueKey = "server_queue";
  static constexpr const char* kSeedsKey = "server_seeds";
  static constexpr const char* kUsedSeedsKey = "server_used_seeds";
  static constexpr size_t kMaxQueue = 200;  // the oldest unsent games go first past this
  static constexpr size_t kKeptVerdicts = 20;

  ScoreServerClient(engine::PreferenceStore& store, HttpTransport& transport);

  // Off unless the player set a server address (settings or --server).
  bool Enabled() const;
  std::string Address() const;
  void SetAddress(const std::string& url);
  std::string Name() const;
  // A new name goes to the server with the next contact.
  void SetName(const std::string& name);
  bool HasIdentity() const;

  // A finished game to rank; queued at once in the store.
  void Submit(const std::string& game, const std::string& recordText, int64_t score, bool offline,
              const std::string& daily = "");
  // A seed the server issued for a new ranked game of `game`, if one is at hand (one is then
  // fetched for the next game).
  std::optional<uint64_t> TakeSeed(const std::string& game);
  // Asks for a board; `done` gets it (or nothing when the server cannot be reached).
  void LoadBoard(const std::string& game, const std::string& board,
                 std::function<void(std::optional<ServerBoard>)> done);

  // Sends what is due, polls verdicts, retries after failures with a growing pause. `now` is the
  // app's real clock in seconds.
  void Tick(double now);
  // Seconds on Tick's clock until a retry or a poll may send a request; none while the client is
  // off, waiting for a reply (its arrival wakes the page) or has nothing timed ahead.
  std::optional<double> SecondsToNextTry() const;

  std::vector<QueuedScore> Queue() const;
  bool Reachable() const { return _reachable; }
  const std::string& LastError() const { return _lastError; }
  // The games the client keeps seeds for.
  void WantSeeds(std::vector<std::string> games) { _seedGames = std::move(games); }
  // The save keys of each game's last finished record (game -> key): a new record there is
  // queued, claimed at the score its replay reaches, for the ranked boards when it began on a
  // seed of this server, for a day's board when it began on the daily seed of a date around
  // today (UTC, two days back to one ahead, as the server takes them) and for the offline board
  // otherwise.
  void WatchRecords(std::map<std::string, std::string> keyByGame) {
    _watched = std::move(keyByGame);
  }
  // The wall clock (seconds since 1970) that dates dailies; the system's unless a test sets one.
  void SetClock(std::function<int64_t()> unixSeconds) { _clock = std::move(unixSeconds); }

 private:
  void SaveQueue(const std::vector<QueuedScore>& q);
  std::map<std::string, std::vector<uint64_t>> Seeds() const;
  void SaveSeeds(const std::map<std::string, std::vector<uint64_t>>& seeds);
  void Call(HttpCall call, std::function<void(const HttpReply&)> done);
  void Failed(const HttpReply& reply);
  void MakeIdentity();
  void SendName();
  void SendNext();
  void PollNext();
  void FetchSeed(const std::string& game);
  std::string Url(const std::string& path) const;

  engine::PreferenceStore& _store;
  HttpTransport& _transport;
  void QueueNewRecords();
  std::vector<std::string> _seedGames;
  std::map<std::string, std::string> _watched;
  bool _busy = false, _reachable = false;
  double _now = 0, _retryAt = 0, _pause = 1, _pollAt = 0;
  std::string _lastError;
  std::function<int64_t()> _clock;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace services
