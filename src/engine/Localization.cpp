/*
 * Keeps the app's texts by locale, table and entry, and picks the one to show. Texts come in
 * through LoadDirectory, LoadJson or Set and are merged into one store; Get looks in the selected
 * locale, then in English, and at last returns the entry name itself. A change of locale or of
 * texts raises a version number, by which shown text can tell that it is stale. Number grouping
 * and the detection of the system's language live here too.
 */
#include "engine/Localization.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Printable.h"
#include "engine/RegularFile.h"

namespace engine {

Localization::Localization()
    : _locales{{"en", "English"}, {"de", "Deutsch"}, {"fr", "Français"}, {"tr", "Türkçe"}} {}

void Localization::SelectLocale(int index) {
  if (index < 0 || index >= static_cast<int>(_locales.size()) || index == _selected) return;
  _selected = index;
  ++_version;
  // Called after the selection has changed, so a handler can load the missing locale at once;
  // until texts arrive, Get falls back to English.
  if (_onMissing && !_data.count(_locales[_selected].code)) _onMissing(_locales[_selected].code);
}

int Localization::IndexOfCode(std::string_view code) const {
  for (size_t i = 0; i < _locales.size(); ++i)
    if (_locales[i].code == code) return static_cast<int>(i);
  return -1;
}

bool Localization::LoadDirectory(const std::string& dir, Log* log) {
  // Each locale is a folder of JSON files ("<dir>/<code>/*.json") whose tables are merged, so
  // every part of the app keeps its texts in a file of its own.
  bool ok = true;
  for (auto& locale : _locales) {
    std::filesystem::path folder = std::filesystem::path(dir) / locale.code;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
      if (log) log->Info("Localization: missing locale folder " + folder.string());
      ok = false;
      continue;
    }
    std::vector<std::filesystem::path> files;
    for (auto it = std::filesystem::directory_iterator(folder, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
      if (it->path().extension() == ".json") files.push_back(it->path());
    if (ec) {
      if (log)
        log->Info("Localization: cannot list " + Printable(folder.string()) + ": " + ec.message());
      // The files listed before the failure are still loaded; false only reports that something
      // was left out.
      ok = false;
    }
    // Directory order is unspecified, and when two files hold the same entry the later one wins,
    // so sorting makes the result repeatable.
    std::sort(files.begin(), files.end());
    for (auto& file : files) {
      // The name is the folder's, not ours: quoted as any outside text.
      std::string shown = Printable(file.string());
      std::string error;
      auto text = ReadRegularFile(file.string(), kMaxFileBytes, &error);
      if (!text) {
        if (log) log->Info("Localization: " + shown + " " + error + "; left out");
        ok = false;
        continue;
      }
      if (!LoadJson(locale.code, *text, log)) {
        if (log) log->Info("Localization: could not read " + shown);
        ok = false;
      }
    }
  }
  return ok;
}

bool Localization::LoadJson(std::string_view code, std::string_view json, Log* log) {
  auto doc = nlohmann::json::parse(json, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    if (log) log->Info("Localization: locale file for " + std::string(code) + " is not valid JSON");
    return false;
  }
  // This creates the locale's record even for an empty object, after which SelectLocale no longer
  // counts it as missing.
  auto& tables = _data[std::string(code)];
  for (auto& [tableName, entries] : doc.items()) {
    // Values of the wrong type are skipped without failing the file.
    if (!entries.is_object()) continue;
    auto& table = tables[tableName];
    for (auto& [entry, text] : entries.items())
      if (text.is_string()) table[entry] = text.get<std::string>();
  }
  ++_version;
  return true;
}

void Localization::Set(std::string_view code, std::string_view table, std::string_view entry,
                       std::string text) {
  _data[std::string(code)][std::string(table)][std::string(entry)] = std::move(text);
  ++_version;
}

const std::string* Localization::Find(std::string_view code, std::string_view table,
                                      std::string_view entry) const {
  // Uses find at each level so that a lookup never inserts; the returned pointer refers to stored
  // text that a later Set can overwrite.
  auto l = _data.find(code);
  if (l == _data.end()) return nullptr;
  auto t = l->second.find(table);
  if (t == l->second.end()) return nullptr;
  auto e = t->second.find(entry);
  return e == t->second.end() ? nullptr : &e->second;
}

bool Localization::Has(std::string_view code, std::string_view table,
                       std::string_view entry) const {
  return Find(code, table, entry) != nullptr;
}

std::string Localization::Get(std::string_view table, std::string_view entry) const {
  if (auto* s = Find(SelectedCode(), table, entry)) return *s;
  if (auto* s = Find("en", table, entry)) return *s;
  std::string key = std::string(table) + "/" + std::string(entry);
  // Each key is logged once, since Get may run again for the same text; without a log the key is
  // not marked as reported.
  if (_log && _reportedMissing.insert(key).second) _log->Info("Localization: missing entry " + key);
  return std::string(entry);
}

std::string Localization::FormatN0(int64_t value) const {
  return FormatN0(value, SelectedCode());
}

std::string Localization::FormatN0(int64_t value, std::string_view code) {
  // Group separators: English ",", German and Turkish ".", French a narrow no-break space.
  std::string sep = ",";
  if (code == "de" || code == "tr") sep = ".";
  if (code == "fr") sep = "\u202F";
  bool negative = value < 0;
  // Negating as unsigned also works for the smallest int64_t, whose positive value does not fit
  // the signed type.
  uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  std::string digits = std::to_string(magnitude);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A separator goes in when a multiple of three digits remains: 1234567 gets one at i = 1 (six
    // left) and i = 4 (three left), giving 1,234,567.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += sep;
    out += digits[i];
  }
  return negative ? "-" + out : out;
}

namespace {
// "de_DE.UTF-8@euro" -> "de"; anything that does not start with a language name -> "".
std::string LanguageOf(std::string_view locale) {
  std::string code;
  for (char c : locale) {
    if (c == '_' || c == '.' || c == '@' || c == '-') break;
    if (!std::isalpha(static_cast<unsigned char>(c))) return "";
    code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  // Drops names such as C (one letter) and POSIX (five).
  if (code.size() < 2 || code.size() > 3) return "";
  return code;
}
}  // namespace

std::string Localization::SystemLanguage(const EnvReader& getenv) {
  auto read = [&](const char* name) -> std::string_view {
    const char* value = getenv(name);
    return value ? value : "";
  };
  // The first variable that is not empty decides; an empty one counts as unset.
  std::string_view locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (!(locale = read(name)).empty()) break;
  bool plain = locale.empty() || locale == "C" || locale.rfind("C.", 0) == 0 || locale == "POSIX";
  // LANGUAGE is a list of preferences ("fr:en"); a locale set to plain C turns it off.
  if (!plain || locale.empty()) {
    std::string_view list = read("LANGUAGE");
    while (!list.empty()) {
      size_t end = list.find(':');
      // An entry without a usable language is passed over: "C:de_AT" gives "" first, then "de".
      std::string code = LanguageOf(list.substr(0, end));
      if (!code.empty()) return code;
      if (end == std::string_view::npos) break;
      list.remove_prefix(end + 1);
    }
  }
  // Empty tells the caller that the environment names no language.
  return plain ? "" : LanguageOf(locale);
}

std::string Localization::SystemLanguage() {
  return SystemLanguage([](const char* name) { return std::getenv(name); });
}

}  // namespace engine
