/*
 * Refills a bucket from the time since its key last called, under one lock, so no timer runs.
 */
#include "server/RateLimiter.h"

#include <cmath>

namespace server {

bool RateLimiter::Allow(const std::string& key, int& retryAfter, Clock::time_point now) {
  std::lock_guard<std::mutex> hold(_lock);
  if (now - _swept > std::chrono::minutes(1)) {
    for (auto it = _buckets.begin(); it != _buckets.end();) {
      double elapsed = std::chrono::duration<double>(now - it->second.at).count();
      // A full bucket equals the one try_emplace would make, so dropping it changes no answer.
      it = it->second.tokens + elapsed * _perSecond >= _burst ? _buckets.erase(it) : std::next(it);
    }
    _swept = now;
  }
  auto [it, fresh] = _buckets.try_emplace(key, Bucket{_burst, now});
  Bucket& b = it->second;
  if (!fresh) {
    double elapsed = std::chrono::duration<double>(now - b.at).count();
    b.tokens = std::min(_burst, b.tokens + elapsed * _perSecond);
    b.at = now;
  }
  if (b.tokens >= 1.0) {
    b.tokens -= 1.0;
    return true;
  }
  // Rounded up: at 30 a minute with 0.25 tokens left, 0.75 / 0.5 = 1.5 gives 2.
  retryAfter = _perSecond > 0 ? static_cast<int>(std::ceil((1.0 - b.tokens) / _perSecond)) : 3600;
  return false;
}

}  // namespace server
