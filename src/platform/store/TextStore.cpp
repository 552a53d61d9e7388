#include "platform/store/TextStore.h"

#include <climits>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/Localization.h"
#include "engine/Log.h"

namespace platform {

namespace {

using nlohmann::json;

constexpr int kFormatVersion = 1;
constexpr const char* kDamagedEntry = "PrefsDamagedNotice";
constexpr const char* kDamagedText =
    "Your saved data was damaged. It was set aside and a fresh save was started.";
constexpr const char* kUnwritableEntry = "PrefsUnwritableNotice";
constexpr const char* kUnwritableText =
    "Progress cannot be saved right now. You can keep playing; saving will be tried again.";

// Invalid UTF-8 in a string value is written with replacement characters instead of failing
// the whole commit.
std::string Dump(const json& j) {
  return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::optional<json> Parse(std::string_view text) {
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded()) return std::nullopt;
  return j;
}

}  // namespace

std::string EncodePrefs(const std::map<std::string, engine::PrefValue, std::less<>>& values) {
  json out = json::object();
  for (auto& [key, value] : values) {
    if (auto* i = std::get_if<int>(&value)) out[key] = {{"i", *i}};
    if (auto* f = std::get_if<float>(&value)) {
      // JSON has no infinities or NaN: those are kept as their names.
      if (std::isfinite(*f))
        out[key] = {{"f", *f}};
      else
        out[key] = {{"f", std::isnan(*f) ? "nan" : *f > 0 ? "inf" : "-inf"}};
    }
    if (auto* s = std::get_if<std::string>(&value)) out[key] = {{"s", *s}};
  }
  return Dump({{"version", kFormatVersion}, {"values", out}});
}

DecodedPrefs DecodePrefs(std::string_view text) {
  DecodedPrefs decoded;
  std::optional<json> j = Parse(text);
  if (!j || !j->is_object() || !j->contains("values") || !(*j)["values"].is_object() ||
      !j->contains("version") || (*j)["version"] != kFormatVersion) {
    decoded.damaged = true;
    return decoded;
  }
  for (auto& [key, entry] : (*j)["values"].items()) {
    if (entry.is_object() && entry.size() == 1) {
      auto only = entry.begin();
      const std::string& slot = only.key();
      const json& v = only.value();
      if (slot == "i" && v.is_number_integer() && v >= INT32_MIN && v <= INT32_MAX) {
        decoded.values[key] = v.get<int>();
        continue;
      }
      if (slot == "f" && v.is_number()) {
        decoded.values[key] = v.get<float>();
        continue;
      }
      if (slot == "f" && v.is_string()) {
        std::string name = v.get<std::string>();
        float inf = std::numeric_limits<float>::infinity();
        if (name == "nan" || name == "inf" || name == "-inf") {
          decoded.values[key] = name == "nan"   ? std::numeric_limits<float>::quiet_NaN()
                                : name == "inf" ? inf
                                                : -inf;
          continue;
        }
      }
      if (slot == "s" && v.is_string()) {
        decoded.values[key] = v.get<std::string>();
        continue;
      }
    }
    decoded.skipped.push_back(key + " = " + Dump(entry).substr(0, 80));
  }
  return decoded;
}

std::string StoreNotice::Localized(const engine::Localization& localization) const {
  if (localization.Has(localization.SelectedCode(), "Strings", entry) ||
      localization.Has("en", "Strings", entry))
    return localization.Get("Strings", entry);
  return text;
}

// --- the preference store ---------------------------------------------------------------------

StoredPreferenceStore::StoredPreferenceStore(TextStorage& storage, std::string key,
                                             engine::Log* log, std::function<std::string()> now)
    : _storage(storage), _key(std::move(key)), _log(log) {
  Load(now);
}

void StoredPreferenceStore::Info(const std::string& line) const {
  if (_log) _log->Info(line);
}

void StoredPreferenceStore::Notice(const char* entry, const char* text) {
  for (auto& given : _noticesGiven)
    if (given == entry) return;
  _noticesGiven.emplace_back(entry);
  _notices.push_back({entry, text});
}

std::optional<StoreNotice> StoredPreferenceStore::TakeNotice() {
  if (_notices.empty()) return std::nullopt;
  StoreNotice n = _notices.front();
  _notices.erase(_notices.begin());
  return n;
}

void StoredPreferenceStore::Load(const std::function<std::string()>& now) {
  std::string error;
  std::optional<std::string> text = _storage.Get(_key, &error);
  if (!error.empty()) {
    // Nothing is written over a text that could not be read: it may still be there.
    Info("PreferenceStore: the browser storage cannot be read (" + error +
         "); the game runs without saving");
    _failing = true;
    _retryCountdown = INT32_MAX;
    Notice(kUnwritableEntry, kUnwritableText);
    return;
  }
  if (!text) return;
  DecodedPrefs decoded = DecodePrefs(*text);
  if (decoded.damaged) {
    std::string target = _key + ".damaged-" + (now ? now() : std::string("0"));
    std::string setAsideError;
    if (!_storage.Set(target, *text, &setAsideError)) {
      Info("PreferenceStore: " + _key + " is damaged and could not be set aside (" + setAsideError +
           "); it is left as it is and the game runs without saving");
      _failing = true;
      _retryCountdown = INT32_MAX;
      Notice(kUnwritableEntry, kUnwritableText);
      return;
    }
    _setAsideKey = target;
    Info("PreferenceStore: " + _key + " is damaged; set aside as " + target +
         "; starting a fresh store");
    Notice(kDamagedEntry, kDamagedText);
    return;
  }
  for (auto& line : decoded.skipped)
    Info("PreferenceStore: a damaged value is read as missing: " + line);
  for (auto& [key, value] : decoded.values) Preload(key, std::move(value));
}

bool StoredPreferenceStore::Persist(const std::vector<Write>&) {
  // The whole store is one text: the values already hold this frame's writes.
  if (_failing && --_retryCountdown > 0) return false;
  std::string error;
  if (_storage.Set(_key, EncodePrefs(Values()), &error)) {
    if (_failing) Info("PreferenceStore: saving works again");
    _failing = false;
    return true;
  }
  if (!_failing)
    Info("PreferenceStore: cannot save (" + error +
         "); the game keeps running on memory and tries again");
  Notice(kUnwritableEntry, kUnwritableText);
  _failing = true;
  _retryCountdown = kRetryEveryCommits;
  return false;
}

// --- the services' state ----------------------------------------------------------------------

StoredServiceState::StoredServiceState(TextStorage& storage, std::string key, engine::Log* log)
    : _storage(storage), _key(std::move(key)), _log(log) {}

void StoredServiceState::Load() {
  if (_loaded) return;
  _loaded = true;
  std::string error;
  std::optional<std::string> text = _storage.Get(_key, &error);
  if (!text) return;
  std::optional<json> j = Parse(*text);
  bool ok = j && j->is_object();
  try {
    if (ok && j->contains("consent"))
      for (auto& [k, v] : (*j)["consent"].items()) _consent[k] = v.get<std::string>();
    if (ok && j->contains("scores"))
      for (auto& [k, v] : (*j)["scores"].items()) _games.scores[k] = v.get<int64_t>();
    if (ok && j->contains("achievements"))
      for (auto& [k, v] : (*j)["achievements"].items())
        _games.achievements[k] = {v.at(0).get<double>(), v.at(1).get<int>(), v.at(2).get<bool>()};
  } catch (const json::exception&) {
    ok = false;
  }
  if (!ok) {
    // Scores and achievements come back as the player plays; the consent form asks again.
    if (_log) _log->Info("ServiceState: " + _key + " is damaged and is read as empty");
    _consent.clear();
    _games = {};
  }
}

std::optional<std::string> StoredServiceState::Write() {
  json achievements = json::object();
  for (auto& [id, a] : _games.achievements) achievements[id] = {a.progress, a.steps, a.unlocked};
  json out = {{"consent", _consent}, {"scores", _games.scores}, {"achievements", achievements}};
  std::string error;
  if (_storage.Set(_key, Dump(out), &error)) return std::nullopt;
  return error.empty() ? std::string("the storage refused the write") : error;
}

std::optional<std::map<std::string, std::string>> StoredServiceState::LoadConsent() {
  Load();
  return _consent;
}

std::optional<std::string> StoredServiceState::SaveConsent(
    const std::map<std::string, std::string>& rows) {
  Load();
  for (auto& [k, v] : rows) _consent[k] = v;
  return Write();
}

std::optional<services::ServiceState::Games> StoredServiceState::LoadGames() {
  Load();
  return _games;
}

std::optional<std::string> StoredServiceState::SaveScore(const std::string& leaderboard,
                                                         int64_t best) {
  Load();
  auto it = _games.scores.find(leaderboard);
  if (it != _games.scores.end() && it->second >= best) return std::nullopt;
  _games.scores[leaderboard] = best;
  return Write();
}

std::optional<std::string> StoredServiceState::SaveAchievement(const std::string& achievement,
                                                               const Achievement& state) {
  Load();
  _games.achievements[achievement] = state;
  return Write();
}

}  // namespace platform
