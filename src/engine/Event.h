#pragma once

#include <functional>
#include <vector>

namespace engine {

// An argument-less event list; the scene data decides who listens.
class Event {
 public:
  void AddListener(std::function<void()> listener) { _listeners.push_back(std::move(listener)); }
  void RemoveAllListeners() { _listeners.clear(); }
  void Invoke() const {
    // A listener may add listeners; call only those present at the start.
    auto listeners = _listeners;
    for (auto& l : listeners) l();
  }
  size_t ListenerCount() const { return _listeners.size(); }

 private:
  std::vector<std::function<void()>> _listeners;
};

}  // namespace engine
