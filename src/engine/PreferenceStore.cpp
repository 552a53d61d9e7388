#include "engine/PreferenceStore.h"

namespace engine {

int PreferenceStore::GetInt(std::string_view key, int def) const {
  auto it = _values.find(key);
  if (it == _values.end()) return def;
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

namespace {
// Committed nodes kept for reuse at most; a frame writes a few hundred keys at the very most.
constexpr size_t kSpareNodes = 1024;
}  // namespace

void PreferenceStore::Put(std::string_view key, PrefValue value) {
  auto v = _values.lower_bound(key);
  if (v != _values.end() && v->first == key)
    v->second = value;
  else
    v = _values.emplace_hint(v, std::string(key), value);

  auto p = _pending.lower_bound(key);
  if (p != _pending.end() && p->first == key) {
    p->second = std::move(value);
  } else if (!_spare.empty()) {
    PendingMap::node_type node = std::move(_spare.back());
    _spare.pop_back();
    node.key() = key;
    node.mapped() = std::move(value);
    _pending.insert(p, std::move(node));
  } else {
    _pending.emplace_hint(p, v->first, std::move(value));
  }
}

void PreferenceStore::DeleteKey(std::string_view key) {
  auto it = _values.find(key);
  if (it != _values.end()) _values.erase(it);
  _pending[std::string(key)] = std::nullopt;
}

bool PreferenceStore::Commit() {
  if (_pending.empty()) return true;
  std::vector<Write> writes;
  writes.reserve(_pending.size());
  for (auto& [k, v] : _pending) writes.push_back({k, v});
  if (!Persist(writes)) return false;
  while (!_pending.empty() && _spare.size() < kSpareNodes)
    _spare.push_back(_pending.extract(_pending.begin()));
  _pending.clear();
  ++_commitCount;
  return true;
}

}  // namespace engine
