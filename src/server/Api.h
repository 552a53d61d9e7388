#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "server/RateLimiter.h"
#include "server/Store.h"
#include "server/Verifier.h"

namespace server {

// One HTTP request as the API sees it, whatever carried it.
struct Request {
  std::string method;
  std::string path;                          // without the query
  std::map<std::string, std::string> query;  // decoded
  std::string authorization;                 // the Authorization header
  std::string body;
  std::string address;  // the caller's address (the proxy's X-Forwarded-For when trusted)
};

struct Response {
  int status = 200;
  std::string body;  // JSON
  int retryAfter = 0;
};

struct Limits {
  size_t maxBody = 96 * 1024;         // bytes of a request body
  size_t maxRecordBytes = 64 * 1024;  // bytes of a record (decoded)
  int64_t maxStartCoins = 99;         // coins a ranked game may begin with
  double playerPerMinute = 60, playerBurst = 30;
  double addressPerMinute = 600, addressBurst = 120;
  double newPlayersPerMinute = 5, newPlayersBurst = 10;  // per address
};

// The versioned HTTP API of the score server (docs/server-api.md): routes, input checks,
// identity, limits. Knows nothing of sockets.
class Api {
 public:
  using Now = std::function<int64_t()>;
  using Log = std::function<void(const std::string&)>;
  static constexpr int kVersion = 1;

  Api(Store& store, Verifier& verifier, Limits limits, Now now, Log log = {});
  Response Handle(const Request& request);

 private:
  Response Route(const Request& r);
  Response Health();
  Response NewPlayer(const Request& r);
  Response Rename(const Request& r, const std::string& id);
  Response PlayerAchievements(const std::string& id);
  Response NewSeed(const Request& r);
  Response Submit(const Request& r);
  Response SubmissionStatus(const Request& r, const std::string& id);
  Response Leaderboard(const Request& r, const std::string& game);
  // The player the bearer token names, or an error answer in `error`.
  std::optional<Player> Authorize(const Request& r, Response& error);

  Store& _store;
  Verifier& _verifier;
  Limits _limits;
  Now _now;
  Log _log;
  RateLimiter _byAddress, _byPlayer, _newPlayers;
};

}  // namespace server
