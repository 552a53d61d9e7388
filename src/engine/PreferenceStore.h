#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace engine {

using PrefValue = std::variant<int, float, std::string>;

// Key-value store with three slots. Reads are answered from memory; the writes of a frame are
// handed to Persist() in one batch by Commit(). The base class keeps everything in memory only.
class PreferenceStore {
 public:
  struct Write {
    std::string key;
    std::optional<PrefValue> value;  // none = delete
  };

  PreferenceStore() = default;
  virtual ~PreferenceStore() = default;
  // The index points into the store's own entries.
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  int GetInt(std::string_view key, int def = 0) const;
  float GetFloat(std::string_view key, float def = 0) const;
  std::string GetString(std::string_view key, std::string_view def = "") const;
  bool HasKey(std::string_view key) const;
  // The value under the key in whatever slot it is held; null when absent.
  const PrefValue* Find(std::string_view key) const;

  void SetInt(std::string_view key, int value) { Put(key, value); }
  void SetFloat(std::string_view key, float value) { Put(key, value); }
  void SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }
  void DeleteKey(std::string_view key);

  // Ends the frame: persists the pending writes in one batch. Kept pending when that fails.
  // Returns true when nothing is left pending.
  bool Commit();
  bool HasPending() const { return !_pending.empty(); }
  // Number of batches handed to Persist() successfully.
  int CommitCount() const { return _commitCount; }
  const std::map<std::string, PrefValue, std::less<>>& Values() const { return _values; }

  // Loads values without marking them as written (preloaded saves, scenario files).
  void Preload(std::string_view key, PrefValue value);

 protected:
  virtual bool Persist(const std::vector<Write>& writes) {
    (void)writes;
    return true;
  }

 private:
  using ValueMap = std::map<std::string, PrefValue, std::less<>>;
  using PendingMap = std::map<std::string, std::optional<PrefValue>, std::less<>>;
  // An entry of _values, with the key's pending write while it belongs to the current batch.
  struct Indexed {
    ValueMap::iterator value;
    PendingMap::iterator pending;
    uint64_t pendingBatch = 0;  // `pending` is valid while this is _batch
  };
  // Every entry of _values by key; the views are of the entries' own keys. A key is found
  // without walking the ordered maps, whose order only the batches and Values() need.
  using Index = std::unordered_map<std::string_view, Indexed>;

  void Put(std::string_view key, PrefValue value);
  Index::iterator Insert(std::string_view key, PrefValue value);

  ValueMap _values;
  PendingMap _pending;
  // Nodes of committed writes kept for the next ones: a frame writes much the same keys as the
  // one before, and a reused node keeps its key's storage.
  std::vector<PendingMap::node_type> _spare;
  Index _index;
  uint64_t _batch = 1;
  int _commitCount = 0;
};

}  // namespace engine
