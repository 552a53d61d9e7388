#pragma once

#include <deque>
#include <string>
#include <vector>

namespace engine {

// What a screen reader should say: short texts in the player's language, in the order they came.
// The platform takes the new ones after each frame (the browser's live region); the last ones
// stay readable for tests.
class Announcer {
 public:
  // A text said twice in a row is said once.
  void Say(std::string text) {
    if (text.empty() || (!_pending.empty() && _pending.back() == text)) return;
    _said.push_back(text);
    if (_said.size() > kKept) _said.pop_front();
    _pending.push_back(std::move(text));
    // Where nothing takes them (the desktop) they are not kept past the last few.
    if (_pending.size() > kKept) _pending.erase(_pending.begin());
  }
  // The texts said since the last call.
  std::vector<std::string> TakePending() {
    std::vector<std::string> out;
    out.swap(_pending);
    return out;
  }
  const std::deque<std::string>& Said() const { return _said; }
  void Clear() { _said.clear(), _pending.clear(); }

  static constexpr size_t kKept = 64;

 private:
  std::vector<std::string> _pending;
  std::deque<std::string> _said;
};

}  // namespace engine
