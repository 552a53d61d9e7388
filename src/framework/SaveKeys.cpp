/*
 * Turns a key's table entry into its store name and repairs damaged int values as they are read.
 * Only App scope is checked when a name is built, so the caller must pick the Name overload that
 * fits the key's scope. ReadRepaired takes the finished name, so it works the same for every
 * scope.
 */
#include "framework/SaveKeys.h"

#include <charconv>

#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Printable.h"

namespace savekeys {

namespace {
void AppendNumber(std::string& out, int n) {
  char digits[16];
  // The longest int, -2147483648, takes 11 characters, so the conversion always fits.
  auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  out.append(digits, end);
}
}  // namespace

std::string Name(const Key& key, std::string_view prefix) {
  std::string name(key.scope == Scope::App ? std::string_view() : prefix);
  name += key.suffix;
  return name;
}

std::string Name(const Key& key, std::string_view prefix, std::string_view name) {
  return Name(key, prefix) + std::string(name);
}

// Cell keys are built for every cell a move touches: one string, sized once.
std::string Name(const Key& key, std::string_view prefix, int x, int y) {
  std::string name;
  // 24 covers two numbers of up to 11 characters and the underscore between them.
  name.reserve(prefix.size() + key.suffix.size() + key.trailer.size() + 24);
  if (key.scope != Scope::App) name += prefix;
  name += key.suffix;
  AppendNumber(name, x);
  name += '_';
  AppendNumber(name, y);
  name += key.trailer;
  return name;
}

std::string Name(const Key& key, std::string_view prefix, int slot) {
  std::string name = Name(key, prefix);
  AppendNumber(name, slot);
  return name;
}

int ReadRepaired(engine::PreferenceStore& store, const Key& key, std::string_view name,
                 engine::Log& log) {
  const engine::PrefValue* value = store.Find(name);
  // An absent key is not damage: nothing is written or logged.
  if (!value) return key.intDefault;
  const int* stored = std::get_if<int>(value);
  if (stored && key.Accepts(*stored)) return *stored;
  // Made into text before the store changes, because stored points at the store's own value.
  std::string was = stored ? std::to_string(*stored) : "a value of another type";
  std::string shown = engine::Printable(name);
  if (key.repair == Repair::Delete) {
    store.DeleteKey(name);
    log.Info("PlayerPrefs: " + shown + " held " + was + "; removed");
    return key.intDefault;
  }
  // A CheckUpdateToggle of 7 becomes its least, 0, although its default is 1.
  int repaired = key.repair == Repair::ToMost    ? key.most
                 : key.repair == Repair::ToLeast ? key.least
                                                 : key.intDefault;
  store.SetInt(name, repaired);
  log.Info("PlayerPrefs: " + shown + " held " + was + "; repaired to " + std::to_string(repaired));
  return repaired;
}

}  // namespace savekeys
