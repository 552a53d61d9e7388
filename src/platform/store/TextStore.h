#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/PreferenceStore.h"
#include "services/ServiceState.h"

namespace engine {
class Log;
class Localization;
}  // namespace engine

namespace platform {

// A browser's key-value storage of text (localStorage in the page; a map in tests). Writes of
// one value are atomic; a write may fail (storage full, storage disabled).
class TextStorage {
 public:
  virtual ~TextStorage() = default;
  // Nothing when the key is absent; `error` is set when the storage cannot be read at all.
  virtual std::optional<std::string> Get(const std::string& key, std::string* error) = 0;
  virtual bool Set(const std::string& key, const std::string& text, std::string* error) = 0;
};

// The preference values as one JSON text: {"version":1,"values":{"key":{"i":3}|{"f":0.5}|
// {"s":"text"}}}. One text for the whole store, so a frame's writes land in one atomic write.
std::string EncodePrefs(const std::map<std::string, engine::PrefValue, std::less<>>& values);

struct DecodedPrefs {
  std::map<std::string, engine::PrefValue> values;
  // The text as a whole cannot be read (not JSON, not our format): nothing was taken from it.
  bool damaged = false;
  // An entry that was skipped (a value of no known slot, a text that is not UTF-8, nesting),
  // with its own bytes as they stood.
  struct Skipped {
    std::string key;               // the key as it reads (its raw text if it does not decode)
    std::string rawKey, rawValue;  // the entry's bytes in the text
  };
  std::vector<Skipped> skipped;
  // The skipped entries as a store text of their own, to be kept apart from the store.
  std::string SkippedText() const;
};
// Reads the text without recursion, however deep a value nests; a damaged entry is skipped alone.
DecodedPrefs DecodePrefs(std::string_view text);

// A message for the player, shown once: an entry of the "Strings" table and its English text.
struct StoreNotice {
  std::string entry;
  std::string text;
  std::string Localized(const engine::Localization& localization) const;
};

// The app's preference store on browser storage: every value read once at start, the writes of
// a frame written at the engine's commit as one text. A damaged text is kept under a new key
// ("<key>.damaged-<time>", never deleted) and the store starts fresh; damaged entries are kept
// alone under such a key and read as missing, the others kept; a failed write keeps the game on
// memory while the write is retried every few commits. Each fault is logged and leaves one notice
// for the player.
class StoredPreferenceStore : public engine::PreferenceStore {
 public:
  static constexpr int kRetryEveryCommits = 30;

  // `now` names the set-aside copy of a damaged text (a time stamp).
  StoredPreferenceStore(TextStorage& storage, std::string key, engine::Log* log,
                        std::function<std::string()> now);

  bool IsPersistent() const { return !_failing; }
  const std::string& SetAsideKey() const { return _setAsideKey; }
  std::optional<StoreNotice> TakeNotice();

 protected:
  bool Persist(const std::vector<Write>& writes) override;

 private:
  void Load(const std::function<std::string()>& now);
  void Info(const std::string& line) const;
  void Notice(const char* entry, const char* text);

  TextStorage& _storage;
  std::string _key, _setAsideKey;
  engine::Log* _log;
  bool _failing = false;
  int _retryCountdown = 0;
  std::vector<StoreNotice> _notices;
  std::vector<std::string> _noticesGiven;
};

// The simulated services' state as one JSON text of its own, apart from the preferences.
class StoredServiceState : public services::ServiceState {
 public:
  StoredServiceState(TextStorage& storage, std::string key, engine::Log* log);

  std::optional<std::map<std::string, std::string>> LoadConsent() override;
  std::optional<std::string> SaveConsent(const std::map<std::string, std::string>& rows) override;
  std::optional<Games> LoadGames() override;
  std::optional<std::string> SaveScore(const std::string& leaderboard, int64_t best) override;
  std::optional<std::string> SaveAchievement(const std::string& achievement,
                                             const Achievement& state) override;

 private:
  void Load();
  std::optional<std::string> Write();

  TextStorage& _storage;
  std::string _key;
  engine::Log* _log;
  bool _loaded = false;
  std::map<std::string, std::string> _consent;
  Games _games;
};

}  // namespace platform
