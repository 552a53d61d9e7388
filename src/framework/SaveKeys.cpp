#include "framework/SaveKeys.h"

namespace savekeys {

std::string Name(const Key& key, std::string_view prefix) {
  std::string name(key.scope == Scope::App ? std::string_view() : prefix);
  name += key.suffix;
  return name;
}

std::string Name(const Key& key, std::string_view prefix, std::string_view name) {
  return Name(key, prefix) + std::string(name);
}

std::string Name(const Key& key, std::string_view prefix, int x, int y) {
  return Name(key, prefix) + std::to_string(x) + "_" + std::to_string(y) + std::string(key.trailer);
}

std::string Name(const Key& key, std::string_view prefix, int slot) {
  return Name(key, prefix) + std::to_string(slot);
}

}  // namespace savekeys
