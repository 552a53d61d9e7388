/*
 * Keeps typed values in an ordered map with a hash index over it, and gathers changed keys in a
 * pending map that Commit hands to Persist as one batch. The index holds iterators into the maps
 * and views of their keys, so it must change together with them. Batch numbers tell whether an
 * entry's pending iterator still holds.
 */
#include "engine/PreferenceStore.h"

namespace engine {

const PrefValue* PreferenceStore::Find(std::string_view key) const {
  auto it = _index.find(key);
  return it == _index.end() ? nullptr : &it->second.value->second;
}

PreferenceStore::Index::iterator PreferenceStore::Insert(std::string_view key, PrefValue value) {
  auto v = _values.emplace_hint(_values.lower_bound(key), std::string(key), std::move(value));
  // The view is taken from the map's own key, as the caller's text may not outlive the call. Batch
  // 0 never matches, since _batch starts at 1.
  return _index.emplace(std::string_view(v->first), Indexed{v, {}, 0}).first;
}

// A value held as another type also gives `def`; nothing is converted.
int PreferenceStore::GetInt(std::string_view key, int def) const {
  const PrefValue* value = Find(key);
  if (!value) return def;
  if (auto* v = std::get_if<int>(value)) return *v;
  return def;
}

float PreferenceStore::GetFloat(std::string_view key, float def) const {
  const PrefValue* value = Find(key);
  if (!value) return def;
  if (auto* v = std::get_if<float>(value)) return *v;
  return def;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view def) const {
  const PrefValue* value = Find(key);
  if (!value) return std::string(def);
  if (auto* v = std::get_if<std::string>(value)) return *v;
  return std::string(def);
}

bool PreferenceStore::HasKey(std::string_view key) const {
  return Find(key) != nullptr;
}

void PreferenceStore::Preload(std::string_view key, PrefValue value) {
  auto it = _index.find(key);
  if (it != _index.end())
    it->second.value->second = std::move(value);
  else
    Insert(key, std::move(value));
}

namespace {
// Committed nodes kept for reuse at most; a frame writes a few hundred keys at the very most.
constexpr size_t kSpareNodes = 1024;
}  // namespace

void PreferenceStore::Put(std::string_view key, PrefValue value) {
  auto found = _index.find(key);
  if (found == _index.end()) {
    found = Insert(key, value);
  } else {
    found->second.value->second = value;
  }
  Indexed& slot = found->second;
  // The key was already written in this batch, so its pending entry is overwritten without a
  // search.
  if (slot.pendingBatch == _batch) {
    slot.pending->second = std::move(value);
    return;
  }

  auto p = _pending.lower_bound(key);
  // Reached when the key was deleted earlier in this batch: its index entry is new, but the
  // pending delete still stands and the write replaces it.
  if (p != _pending.end() && p->first == key) {
    p->second = std::move(value);
  } else if (!_spare.empty()) {
    PendingMap::node_type node = std::move(_spare.back());
    _spare.pop_back();
    node.key() = key;
    node.mapped() = std::move(value);
    p = _pending.insert(p, std::move(node));
  } else {
    p = _pending.emplace_hint(p, std::string(key), std::move(value));
  }
  slot.pending = p;
  slot.pendingBatch = _batch;
}

void PreferenceStore::DeleteKey(std::string_view key) {
  auto it = _index.find(key);
  if (it != _index.end()) {
    auto value = it->second.value;
    // The index entry goes first, because its key is a view of the string that the map entry owns.
    _index.erase(it);
    _values.erase(value);
  }
  // Recorded even for a key that was not held, so the batch still carries the delete.
  _pending[std::string(key)] = std::nullopt;
}

bool PreferenceStore::Commit() {
  if (_pending.empty()) return true;
  std::vector<Write> writes;
  writes.reserve(_pending.size());
  for (auto& [k, v] : _pending) writes.push_back({k, v});
  // On failure the batch number stays, so the pending iterators remain valid and later writes
  // merge into the same entries.
  if (!Persist(writes)) return false;
  // The index's pending entries belong to the batch just persisted.
  ++_batch;
  while (!_pending.empty() && _spare.size() < kSpareNodes)
    _spare.push_back(_pending.extract(_pending.begin()));
  _pending.clear();
  ++_commitCount;
  return true;
}

}  // namespace engine
