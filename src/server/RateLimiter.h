#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

// Token buckets by key (a player id, an address): `burst` requests at once, then `perMinute`
// a minute. Kept in memory per process; buckets that have filled up again are dropped now and
// then, so the map stays as large as the set of recent callers.
class RateLimiter {
 public:
  using Clock = std::chrono::steady_clock;
  RateLimiter(double perMinute, double burst) : _perSecond(perMinute / 60.0), _burst(burst) {}

  // True when the key may make one more request now; otherwise `retryAfter` says how many whole
  // seconds until it may.
  bool Allow(const std::string& key, int& retryAfter, Clock::time_point now = Clock::now());

 private:
  struct Bucket {
    double tokens;
    Clock::time_point at;
  };
  std::mutex _lock;
  std::unordered_map<std::string, Bucket> _buckets;
  double _perSecond;
  double _burst;
  Clock::time_point _swept{};
};

}  // namespace server
