#pragma once

#include <algorithm>
#include <cmath>
#include <optional>

namespace engine {

// For a frame loop that sleeps between frames (the browser's): the answer of a frame that needs
// no other, so the loop sleeps until an input event, or a reply it was waiting for, wakes it.
inline constexpr double kUntilWoken = -1;

// How long the loop may sleep before its next frame, in whole milliseconds (rounded up, so the
// frame never comes before the time it is for), given the engine's next timer and the services'
// next timed call, both in seconds from now: the earlier of the two, or kUntilWoken when
// neither has one.
inline double IdleWaitMs(std::optional<double> engineTimer, std::optional<double> servicesDue) {
  std::optional<double> next = engineTimer;
  if (servicesDue) next = std::min(next.value_or(*servicesDue), *servicesDue);
  if (!next) return kUntilWoken;
  return std::ceil(std::max(0.0, *next) * 1000);
}

}  // namespace engine
