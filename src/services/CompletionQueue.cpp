/*
 * Keeps calls with their due times on a clock that moves only in Tick. Due calls leave the list
 * before the first one runs, so a call may Post or Clear without disturbing the loop.
 */
#include "services/CompletionQueue.h"

#include <algorithm>

namespace services {

// A negative delay counts as none.
void CompletionQueue::Post(std::function<void()> call, double delaySeconds) {
  _items.push_back({_now + std::max(0.0, delaySeconds), _nextOrder++, std::move(call)});
}

std::optional<double> CompletionQueue::SecondsToNextDue() const {
  if (_items.empty()) return std::nullopt;
  double due = _items.front().due;
  for (const Item& item : _items) due = std::min(due, item.due);
  return std::max(0.0, due - _now);
}

void CompletionQueue::Tick(double realSeconds) {
  _now += std::max(0.0, realSeconds);
  std::vector<Item> due;
  auto split = std::stable_partition(_items.begin(), _items.end(),
                                     [&](const Item& item) { return item.due > _now; });
  std::move(split, _items.end(), std::back_inserter(due));
  _items.erase(split, _items.end());
  // Calls due at the same moment run in the order they were posted.
  std::sort(due.begin(), due.end(), [](const Item& a, const Item& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  for (auto& item : due) item.call();
}

}  // namespace services
