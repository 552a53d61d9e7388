#include "platform/store/TextStore.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Printable.h"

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

namespace {

// A top-level span of the text: an object member's key and value, both as they stand.
struct Member {
  std::string_view key, value;
  int depth;  // how deep the value nests (a scalar 0, {"i":3} 1)
};

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

size_t SkipSpace(std::string_view text, size_t pos) {
  while (pos < text.size() && IsSpace(text[pos])) ++pos;
  return pos;
}

// The end of the string that opens at text[pos] (just past its closing quote), or npos.
size_t SkipString(std::string_view text, size_t pos) {
  for (++pos; pos < text.size(); ++pos) {
    if (text[pos] == '\\')
      ++pos;
    else if (text[pos] == '"')
      return pos + 1;
  }
  return std::string_view::npos;
}

// The end of the value that starts at text[pos], found with a counter instead of recursion, so
// that no nesting can exhaust the stack. The value's own grammar is checked later by the parser;
// here only strings and brackets must close. npos when they do not.
size_t SkipValue(std::string_view text, size_t pos, int& depth) {
  std::string open;  // the closers still expected, innermost last
  depth = 0;
  while (pos < text.size()) {
    char c = text[pos];
    if (c == '"') {
      pos = SkipString(text, pos);
      if (pos == std::string_view::npos) return pos;
    } else if (c == '{' || c == '[') {
      open += c == '{' ? '}' : ']';
      depth = std::max(depth, static_cast<int>(open.size()));
      ++pos;
    } else if (c == '}' || c == ']') {
      if (open.empty()) return pos;  // the enclosing object closes: a plain value ended
      if (open.back() != c) return std::string_view::npos;
      open.pop_back();
      ++pos;
    } else if (open.empty() && (c == ',' || IsSpace(c))) {
      return pos;
    } else {
      ++pos;
    }
    // A string or a bracketed value ends with its closer.
    if (open.empty() && (c == '"' || c == '}' || c == ']')) return pos;
  }
  return open.empty() ? pos : std::string_view::npos;
}

// The members of the object that is the whole of `text`, or nothing when it is not one.
std::optional<std::vector<Member>> SplitObject(std::string_view text) {
  std::vector<Member> members;
  size_t pos = SkipSpace(text, 0);
  if (pos >= text.size() || text[pos] != '{') return std::nullopt;
  pos = SkipSpace(text, pos + 1);
  if (pos < text.size() && text[pos] == '}') {
    if (SkipSpace(text, pos + 1) != text.size()) return std::nullopt;
    return members;
  }
  while (true) {
    if (pos >= text.size() || text[pos] != '"') return std::nullopt;
    size_t keyEnd = SkipString(text, pos);
    if (keyEnd == std::string_view::npos) return std::nullopt;
    std::string_view key = text.substr(pos, keyEnd - pos);
    pos = SkipSpace(text, keyEnd);
    if (pos >= text.size() || text[pos] != ':') return std::nullopt;
    pos = SkipSpace(text, pos + 1);
    int depth = 0;
    size_t valueEnd = SkipValue(text, pos, depth);
    if (valueEnd == std::string_view::npos || valueEnd == pos) return std::nullopt;
    members.push_back({key, text.substr(pos, valueEnd - pos), depth});
    pos = SkipSpace(text, valueEnd);
    if (pos < text.size() && text[pos] == ',') {
      pos = SkipSpace(text, pos + 1);
      continue;
    }
    if (pos < text.size() && text[pos] == '}' && SkipSpace(text, pos + 1) == text.size())
      return members;
    return std::nullopt;
  }
}

std::optional<std::string> DecodeKey(std::string_view raw) {
  std::optional<json> key = Parse(raw);
  if (!key || !key->is_string()) return std::nullopt;
  return key->get<std::string>();
}

// One entry's value: {"i":3}, {"f":0.5} (or "nan", "inf", "-inf"), {"s":"text"}.
std::optional<engine::PrefValue> DecodeValue(const Member& entry) {
  if (entry.depth != 1) return std::nullopt;  // nothing deeper is ours, so it is not parsed
  std::optional<json> parsed = Parse(entry.value);
  if (!parsed || !parsed->is_object() || parsed->size() != 1) return std::nullopt;
  auto only = parsed->begin();
  const std::string& slot = only.key();
  const json& v = only.value();
  if (slot == "i" && v.is_number_integer() && v >= INT32_MIN && v <= INT32_MAX) return v.get<int>();
  if (slot == "f" && v.is_number()) return v.get<float>();
  if (slot == "f" && v.is_string()) {
    std::string name = v.get<std::string>();
    float inf = std::numeric_limits<float>::infinity();
    if (name == "nan") return std::numeric_limits<float>::quiet_NaN();
    if (name == "inf") return inf;
    if (name == "-inf") return -inf;
  }
  if (slot == "s" && v.is_string()) return v.get<std::string>();
  return std::nullopt;
}

}  // namespace

DecodedPrefs DecodePrefs(std::string_view text) {
  DecodedPrefs decoded;
  // The outer shape is split by hand, so that an entry the parser refuses (a lone surrogate, bytes
  // that are not UTF-8, a deep nest) costs that entry alone.
  std::optional<std::vector<Member>> top = SplitObject(text);
  std::optional<std::vector<Member>> entries;
  bool versionOk = false;
  if (top) {
    for (auto& member : *top) {
      std::optional<std::string> name = DecodeKey(member.key);
      if (!name) continue;
      if (*name == "version") {
        std::optional<json> version = member.depth == 0 ? Parse(member.value) : std::nullopt;
        versionOk = version && *version == kFormatVersion;
      }
      if (*name == "values") entries = SplitObject(member.value);
    }
  }
  if (!versionOk || !entries) {
    decoded.damaged = true;
    return decoded;
  }
  for (auto& entry : *entries) {
    std::optional<std::string> key = DecodeKey(entry.key);
    std::optional<engine::PrefValue> value = key ? DecodeValue(entry) : std::nullopt;
    if (value) {
      decoded.values[*key] = std::move(*value);
      continue;
    }
    decoded.skipped.push_back(
        {key ? *key : std::string(entry.key), std::string(entry.key), std::string(entry.value)});
  }
  return decoded;
}

std::string DecodedPrefs::SkippedText() const {
  std::string text = "{\"version\":" + std::to_string(kFormatVersion) + ",\"values\":{";
  for (size_t i = 0; i < skipped.size(); ++i)
    text += (i ? "," : "") + skipped[i].rawKey + ":" + skipped[i].rawValue;
  return text + "}}";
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
  for (auto& entry : decoded.skipped)
    Info("PreferenceStore: a damaged value is read as missing: \"" + engine::Printable(entry.key) +
         "\" = " + engine::Printable(entry.rawValue, 80));
  if (!decoded.skipped.empty()) {
    // The next commit writes the store without them: keep them apart first, as they stood.
    std::string target = _key + ".damaged-" + (now ? now() : std::string("0"));
    std::string setAsideError;
    if (!_storage.Set(target, decoded.SkippedText(), &setAsideError)) {
      Info("PreferenceStore: the damaged values could not be set aside (" +
           engine::Printable(setAsideError) + "); " + _key +
           " is left as it is and the game runs without saving");
      _failing = true;
      _retryCountdown = INT32_MAX;
      Notice(kUnwritableEntry, kUnwritableText);
    } else {
      _setAsideKey = target;
      Info("PreferenceStore: the damaged values are set aside as " + target);
    }
  }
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
  // A number is taken only when it fits its field: converting 1e300 to an integer is undefined.
  auto whole = [&ok](const json& v, int64_t low, int64_t high) -> int64_t {
    bool fits = v.is_number_unsigned()  ? v.get<uint64_t>() <= static_cast<uint64_t>(high)
                : v.is_number_integer() ? v.get<int64_t>() >= low && v.get<int64_t>() <= high
                                        : false;
    if (!fits) ok = false;
    return fits ? v.get<int64_t>() : 0;
  };
  try {
    if (ok && j->contains("consent"))
      for (auto& [k, v] : (*j)["consent"].items()) _consent[k] = v.get<std::string>();
    if (ok && j->contains("scores"))
      for (auto& [k, v] : (*j)["scores"].items()) _games.scores[k] = whole(v, INT64_MIN, INT64_MAX);
    if (ok && j->contains("achievements"))
      for (auto& [k, v] : (*j)["achievements"].items())
        _games.achievements[k] = {v.at(0).get<double>(),
                                  static_cast<int>(whole(v.at(1), INT32_MIN, INT32_MAX)),
                                  v.at(2).get<bool>()};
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
