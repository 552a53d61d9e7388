/*
 * Answers typed reads from memory and batches the writes. Put and DeleteKey change _values at
 * once, so reads see the change before it is persisted, and record it in _pending, which Commit
 * passes to Persist.
 */
#include "engine/PreferenceStore.h"

namespace engine {

int PreferenceStore::GetInt(std::string_view key, int def) const {
  auto it = _values.find(key);
  if (it == _values.end()) return def;
  // A key held under another type reads as the default; nothing is converted.
  if (auto* v = std::get_if<int>(&it->second)) return *v;
  return def;
}

float PreferenceStore::GetFloat(std::string_view key, float def) const {
  auto it = _values.find(key);
  if (it == _values.end()) return def;
  if (auto* v = std::get_if<float>(&it->second)) return *v;
  return def;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view def) const {
  auto it = _values.find(key);
  if (it == _values.end()) return std::string(def);
  if (auto* v = std::get_if<std::string>(&it->second)) return *v;
  return std::string(def);
}

bool PreferenceStore::HasKey(std::string_view key) const {
  return _values.find(key) != _values.end();
}

void PreferenceStore::Put(std::string_view key, PrefValue value) {
  std::string k(key);
  _values[k] = value;
  // Keyed by name, so only the last change to a key before a commit is handed on.
  _pending[k] = std::move(value);
}

void PreferenceStore::DeleteKey(std::string_view key) {
  auto it = _values.find(key);
  if (it != _values.end()) _values.erase(it);
  // Recorded even when the key is not in memory, so Persist is still told to delete it.
  _pending[std::string(key)] = std::nullopt;
}

bool PreferenceStore::Commit() {
  if (_pending.empty()) return true;
  std::vector<Write> writes;
  writes.reserve(_pending.size());
  for (auto& [k, v] : _pending) writes.push_back({k, v});
  if (!Persist(writes)) return false;
  _pending.clear();
  ++_commitCount;
  return true;
}

}  // namespace engine
