#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace services {

// Calls the services owe the game (completions, ad events), run on the main thread by Tick.
// A call posted with no delay runs at the next Tick, never inside the request that posted it,
// so callers see the same order of events as with a real platform.
class CompletionQueue {
 public:
  void Post(std::function<void()> call, double delaySeconds = 0);
  // Advances the queue's clock (real seconds) and runs the calls that are due, in the order
  // they fall due. Calls posted meanwhile wait for the next Tick.
  void Tick(double realSeconds);
  size_t Pending() const { return _items.size(); }
  // Real seconds until the earliest call falls due (0 when one is due now); none while empty.
  std::optional<double> SecondsToNextDue() const;
  double Now() const { return _now; }
  void Clear() { _items.clear(); }

 private:
  struct Item {
    double due;
    uint64_t order;
    std::function<void()> call;
  };
  std::vector<Item> _items;
  double _now = 0;
  uint64_t _nextOrder = 0;
};

}  // namespace services
