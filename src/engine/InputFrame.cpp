/*
 * Translates keys to names and back through one table indexed by the Key value, so its order must
 * match the enum; matching is case-sensitive.
 */
#include "engine/InputFrame.h"

namespace engine {

namespace {
constexpr const char* kKeyNames[kKeyCount] = {
    "Left", "Right", "Up", "Down", "Tab", "Enter", "Space", "Escape", "R", "H", "B", "1", "2", "3"};
}  // namespace

bool KeyFromName(const std::string& name, Key* key) {
  for (int i = 0; i < kKeyCount; ++i)
    if (name == kKeyNames[i]) return *key = static_cast<Key>(i), true;
  return false;
}

const char* KeyName(Key key) {
  return kKeyNames[static_cast<int>(key)];
}

}  // namespace engine
