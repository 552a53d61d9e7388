#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log;

// String tables per locale ("UI Text", "Strings", "Tutorials"), a fixed locale list and the
// selected locale. Lookups fall back to English, then to the entry's own name.
class Localization {
 public:
  struct Locale {
    std::string code;  // "en"
    std::string name;  // "English"
  };

  Localization();

  // The fixed list: English, German, French, Turkish (indices 0 to 3).
  const std::vector<Locale>& Locales() const { return _locales; }
  int SelectedLocale() const { return _selected; }
  // Out-of-range indices are ignored.
  void SelectLocale(int index);
  // Called when a locale none of whose texts are loaded is selected (a browser page loads its
  // file then, and hands it to LoadJson); until they come, texts fall back to English.
  void SetMissingLocaleHandler(std::function<void(const std::string& code)> handler) {
    _onMissing = std::move(handler);
  }
  const std::string& SelectedCode() const { return _locales[_selected].code; }
  int IndexOfCode(std::string_view code) const;  // -1 when not in the list

  // Loads every "<dir>/<code>/*.json"; returns false (and logs) for a missing folder or a
  // malformed file, keeping what loaded.
  bool LoadDirectory(const std::string& dir, Log* log);
  // A locale file larger than this is left out (a device or a stray file, not a table).
  static constexpr size_t kMaxFileBytes = 4 * 1024 * 1024;
  // Loads one locale's tables from JSON text: {"UI Text": {"entry": "text"}, ...}.
  bool LoadJson(std::string_view code, std::string_view json, Log* log);
  void Set(std::string_view code, std::string_view table, std::string_view entry, std::string text);

  std::string Get(std::string_view table, std::string_view entry) const;
  bool Has(std::string_view code, std::string_view table, std::string_view entry) const;

  // Grows on every change of locale or tables, so bound texts know to refresh.
  uint64_t Version() const { return _version; }

  // "N0": thousands separators of the selected language, no decimals.
  std::string FormatN0(int64_t value) const;
  static std::string FormatN0(int64_t value, std::string_view code);

  void SetLog(Log* log) { _log = log; }

  // The user's language as a lower-case code ("de") from the environment: the first usable
  // entry of LANGUAGE unless the locale is set to plain "C"/"POSIX" (as gettext reads it), else
  // the first of LC_ALL, LC_MESSAGES, LANG that is set. Empty when nothing names a language.
  using EnvReader = std::function<const char*(const char* name)>;
  static std::string SystemLanguage(const EnvReader& getenv);
  static std::string SystemLanguage();

 private:
  using Table = std::map<std::string, std::string, std::less<>>;
  using Tables = std::map<std::string, Table, std::less<>>;
  const std::string* Find(std::string_view code, std::string_view table,
                          std::string_view entry) const;

  std::vector<Locale> _locales;
  std::map<std::string, Tables, std::less<>> _data;
  int _selected = 0;
  std::function<void(const std::string& code)> _onMissing;
  uint64_t _version = 1;
  Log* _log = nullptr;
  mutable std::set<std::string, std::less<>> _reportedMissing;
};

}  // namespace engine
