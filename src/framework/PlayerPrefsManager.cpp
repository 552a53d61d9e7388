/*
 * Stores a game's progress and the app's settings in the engine's preference store, under names
 * built from a table of keys. Each getter or setter passes a key, whose name is looked up in a
 * cache and built with either the game's prefix or the save slot's. Most writes first ask whether
 * the session's tutorial or rush mode forbids them; reads are never blocked, though some repair a
 * damaged value on the way. Awake has to run first: it finds the session those guards depend on,
 * converts old scores and applies the motion setting.
 */
#include "framework/PlayerPrefsManager.h"

#include <charconv>
#include <limits>
#include <utility>

#include "engine/Engine.h"
#include "engine/Printable.h"
#include "framework/Manager.h"
#include "framework/SaveKeys.h"

namespace keys = savekeys;

void PlayerPrefsManager::Awake() {
  _manager = scene().FindObjectOfType<Manager>();
  CheckForNewKeys();
  // The choice is app-wide and every scene draws by it, the menu too.
  engine().SetReduceMotion(GetReduceMotion() == 1);
}

engine::PreferenceStore& PlayerPrefsManager::prefs() const {
  return engine().prefs();
}

// True means the write is to be dropped. While no Manager is known nothing is guarded; a Tutorial
// key is held back during a tutorial only, and a key with any other guard during a rush game as
// well.
bool PlayerPrefsManager::Guarded(const savekeys::Key& key) const {
  if (!_manager || key.guard == keys::Guard::None) return false;
  if (key.guard == keys::Guard::Tutorial) return _manager->_isTutorialActive;
  return _manager->_isTutorialActive || _manager->_isRushModeActive;
}

// The game's own prefix is kept as an empty slot, so both ways of naming the normal game compare
// equal. The cached names are not touched here: the next cached lookup sees the new slot and drops
// them.
void PlayerPrefsManager::UseSlot(const std::string& slot) {
  _slot = slot == _game ? "" : slot;
}

const std::string& PlayerPrefsManager::SlotPrefix() const {
  return _slot.empty() ? _game : _slot;
}

// The player's keys: what one game of the player's does not own.
bool PlayerPrefsManager::IsPlayersKey(const savekeys::Key& key) {
  // Matching is by address, so callers must pass the key objects of the table itself; a copy with
  // equal fields would not be found and would take the slot's prefix.
  static constexpr const savekeys::Key* kPlayers[] = {
      &keys::Tutorial,   &keys::Theme,      &keys::BestScore,      &keys::BestLevel,
      &keys::LastRecord, &keys::BestRecord, &keys::BestRecordScore};
  if (key.legacy) return true;
  for (const auto* k : kPlayers)
    if (k == &key) return true;
  return false;
}

// The returned view points into the cache, so it must not be held across a change of slot, after
// which the next lookup clears the names.
std::string_view PlayerPrefsManager::Key(const savekeys::Key& key) const {
  ResetNamesOnNewPrefix();
  for (auto& [k, name] : _keyNames)
    if (k == &key) return name;
  // With a slot in use, a player's key such as BestScore still gets the game's prefix, so all
  // slots share one best score.
  _keyNames.emplace_back(&key, keys::Name(key, IsPlayersKey(key) ? _game : SlotPrefix()));
  return _keyNames.back().second;
}

// Both caches depend on the game and the slot, so they are dropped together when either changes.
// Without this, a name built for the former slot would send a write into the wrong saved game.
void PlayerPrefsManager::ResetNamesOnNewPrefix() const {
  if (_namesPrefix == _game && _namesSlot == _slot) return;
  _cellNames.clear();
  _keyNames.clear();
  _namesPrefix = _game;
  _namesSlot = _slot;
}

// A guarded write is dropped without a word to the caller, and a later read returns what was
// stored before it.
void PlayerPrefsManager::Write(const savekeys::Key& key, int value) {
  if (!Guarded(key)) prefs().SetInt(Key(key), value);
}
void PlayerPrefsManager::WriteText(const savekeys::Key& key, const std::string& value) {
  if (!Guarded(key)) prefs().SetString(Key(key), value);
}
std::string PlayerPrefsManager::ReadText(const savekeys::Key& key) const {
  return prefs().GetString(std::string(Key(key)), std::string(key.textDefault));
}
int PlayerPrefsManager::Read(const savekeys::Key& key) const {
  return ReadNamed(key, Key(key));
}
// The name is passed separately because an achievement's name also holds its id and so cannot come
// from Key's one name per key.
int PlayerPrefsManager::ReadNamed(const savekeys::Key& key, std::string_view name) const {
  return keys::ReadRepaired(prefs(), key, name, engine().log());
}
void PlayerPrefsManager::WriteCell(const savekeys::Key& key, int x, int y, int value) {
  if (!Guarded(key)) prefs().SetInt(CellName(key, x, y), value);
}
// A cell's value is checked by its game, against the table and against its scene (the templates
// there are), and the game writes its repair back.
int PlayerPrefsManager::ReadCell(const savekeys::Key& key, int x, int y) const {
  return prefs().GetInt(CellName(key, x, y), key.intDefault);
}

// Names are cached because a board is read and written cell by cell. Each key has one flat table,
// where cell (2, 3) sits at 2 * kNamedSide + 3.
std::string_view PlayerPrefsManager::CellName(const savekeys::Key& key, int x, int y) const {
  if (x < 0 || y < 0 || x >= kNamedSide || y >= kNamedSide) {
    // A cell beyond the table has its name built anew in a single shared string, so the next such
    // call overwrites the text behind the view returned here.
    _cellNameScratch = keys::Name(key, SlotPrefix(), x, y);
    return _cellNameScratch;
  }
  ResetNamesOnNewPrefix();
  CellNames* table = nullptr;
  for (auto& t : _cellNames)
    if (t.key == &key) {
      table = &t;
      break;
    }
  if (!table) {
    _cellNames.push_back({&key, std::vector<std::string>(kNamedSide * kNamedSide)});
    table = &_cellNames.back();
  }
  std::string& name = table->names[static_cast<size_t>(x * kNamedSide + y)];
  // An empty entry marks a name not built yet; each is made at its first use.
  if (name.empty()) name = keys::Name(key, SlotPrefix(), x, y);
  return name;
}

// --- app-wide settings ----------------------------------------------------------------------

void PlayerPrefsManager::SetSound(int value) {
  Write(keys::Sound, value);
}
int PlayerPrefsManager::GetSound() const {
  return Read(keys::Sound);
}
void PlayerPrefsManager::SetVibration(int value) {
  Write(keys::Vibration, value);
}
int PlayerPrefsManager::GetVibration() const {
  return Read(keys::Vibration);
}
void PlayerPrefsManager::SetReduceMotion(int value) {
  Write(keys::ReduceMotion, value);
  // The engine follows the new value at once, even if the write above was guarded. Only 1 turns
  // the setting on.
  engine().SetReduceMotion(value == 1);
}
int PlayerPrefsManager::GetReduceMotion() const {
  return Read(keys::ReduceMotion);
}
void PlayerPrefsManager::SetLanguage(int value) {
  Write(keys::Language, value);
}
int PlayerPrefsManager::GetLanguage() const {
  return Read(keys::Language);
}
void PlayerPrefsManager::SetrateCount(int value) {
  Write(keys::RateCount, value);
}
int PlayerPrefsManager::GetrateCount() const {
  return Read(keys::RateCount);
}
void PlayerPrefsManager::SetrateOdul(int value) {
  Write(keys::RateOdul, value);
}
int PlayerPrefsManager::GetrateOdul() const {
  return Read(keys::RateOdul);
}

// Written without asking Guarded, so the time is kept during a tutorial or a rush game too.
void PlayerPrefsManager::SetGameTime() {
  prefs().SetFloat(Key(keys::GameTime), static_cast<float>(engine().clock().Time()));
}
float PlayerPrefsManager::GetGameTime() const {
  std::string_view name = Key(keys::GameTime);
  const engine::PrefValue* value = prefs().Find(name);
  // A missing time reads as the default and nothing is written.
  if (!value) return keys::GameTime.floatDefault;
  const float* stored = std::get_if<float>(value);
  if (stored && keys::Key::Accepts(*stored)) return *stored;
  prefs().SetFloat(name, keys::GameTime.floatDefault);
  engine().log().Info("PlayerPrefs: " + std::string(name) + " held " +
                      (stored ? std::to_string(*stored) : "a value of another type") +
                      "; repaired to 0");
  return keys::GameTime.floatDefault;
}

// --- session values -------------------------------------------------------------------------

void PlayerPrefsManager::SetIsGameContinue(int value) {
  Write(keys::IsGameContinue, value);
}
int PlayerPrefsManager::GetIsGameContinue() const {
  return Read(keys::IsGameContinue);
}

void PlayerPrefsManager::SetLevel(int value) {
  Write(keys::Level, value);
}
int PlayerPrefsManager::GetLevel() const {
  return Read(keys::Level);
}

void PlayerPrefsManager::SetBestLevel(int value) {
  Write(keys::BestLevel, value);
}
int PlayerPrefsManager::GetBestLevel() const {
  return Read(keys::BestLevel);
}

// The 64-bit score is stored as decimal text, the form ReadScore expects; a number stored under
// this key would count as damage.
void PlayerPrefsManager::SetScore(int64_t value) {
  if (!Guarded(keys::Score)) prefs().SetString(Key(keys::Score), std::to_string(value));
}
int64_t PlayerPrefsManager::GetScore() const {
  return ReadScore(keys::Score, "GetScore: ");
}

void PlayerPrefsManager::SetBestScore(int64_t value) {
  if (!Guarded(keys::BestScore)) prefs().SetString(Key(keys::BestScore), std::to_string(value));
}
int64_t PlayerPrefsManager::GetBestScore() const {
  return ReadScore(keys::BestScore, "GetBestScore: ");
}

// The whole text must be one number that fits: "-5" passes, while "12a", "" and
// "99999999999999999999" fail. After a failure value is not to be used, since "12a" has already
// set it to 12.
bool PlayerPrefsManager::ParseScoreText(std::string_view text, int64_t& value) {
  if (text.empty() || text.front() == '+') return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

int64_t PlayerPrefsManager::ReadScore(const savekeys::Key& score, std::string_view logName) const {
  std::string key(Key(score));
  std::string text = prefs().GetString(key, std::string(score.textDefault));
  int64_t value = 0;
  const engine::PrefValue* stored = prefs().Find(key);
  // GetString alone would not reveal a value of another type. The placeholder cannot be parsed, so
  // such a value takes the same repair path as damaged text.
  if (stored && !std::holds_alternative<std::string>(*stored)) text = "(a value of another type)";
  if (!ParseScoreText(text, value)) {
    // Only this store writes the key, so the text was damaged or edited outside the app. It reads
    // as 0, and 0 is written back (unguarded), so that the store and every screen agree.
    prefs().SetString(key, "0");
    engine().log().Info(std::string(logName) + "stored text '" + engine::Printable(text) +
                        "' under " + engine::Printable(key) +
                        " is not a 64-bit decimal number; repaired to 0");
    return 0;
  }
  bool repaired = false;
  value = ScoreFromText(text, repaired);
  if (!repaired) return value;
  // A negative score is stored back with its sign turned, "-250" becoming "250", so the next read
  // finds nothing to repair.
  prefs().SetString(key, std::to_string(value));
  engine().log().Info(std::string(logName) + std::to_string(value));
  return value;
}

// The flag reports a turned sign only. Text that is no number gives 0 with repaired false, so a
// caller that must tell it from a real 0 has to call ParseScoreText itself, as ReadScore does.
int64_t PlayerPrefsManager::ScoreFromText(std::string_view text, bool& repaired) {
  int64_t value = 0;
  repaired = false;
  if (!ParseScoreText(text, value)) return 0;
  if (value >= 0) return value;
  repaired = true;
  // The most negative value has no positive counterpart in 64 bits.
  return value == std::numeric_limits<int64_t>::min() ? std::numeric_limits<int64_t>::max()
                                                      : -value;
}

// Both bounds are allowed values. Anything outside them becomes the key's default, not the nearer
// bound.
int PlayerPrefsManager::BestLevelFromValue(int stored) {
  const auto& key = keys::BestLevel;
  return stored >= key.least && stored <= key.most ? stored : key.intDefault;
}

void PlayerPrefsManager::SetBombCoin(int value) {
  Write(keys::BombCoin, value);
}
int PlayerPrefsManager::GetBombCoin() const {
  return Read(keys::BombCoin);
}

// --- per-game extras ------------------------------------------------------------------------

void PlayerPrefsManager::SetTutorial(int deger) {
  Write(keys::Tutorial, deger);
}
int PlayerPrefsManager::GetTutorial() const {
  return Read(keys::Tutorial);
}
// Asks whether the value was ever stored, which GetTutorial cannot tell, as it gives a number
// either way. A stored 0 counts as present.
bool PlayerPrefsManager::CheckTutorial() const {
  return prefs().HasKey(Key(keys::Tutorial));
}
void PlayerPrefsManager::SetTheme(int value) {
  Write(keys::Theme, value);
}
int PlayerPrefsManager::GetTheme() const {
  return Read(keys::Theme);
}

// Named by the game and not by the slot, so an achievement sent from one slot counts as sent in
// all of them. The write skips Guarded.
void PlayerPrefsManager::SetPlayGamesAchievementIsSended(const std::string& achievement) {
  prefs().SetInt(keys::Name(keys::AchievementSent, _game, achievement), 1);
}
int PlayerPrefsManager::GetPlayGamesAchievementIsSended(const std::string& achievement) const {
  return ReadNamed(keys::AchievementSent, keys::Name(keys::AchievementSent, _game, achievement));
}

// --- migration ------------------------------------------------------------------------------

void PlayerPrefsManager::CheckForNewKeys() {
  // The older format's running game is the normal one, whatever slot is in use.
  std::string slot = std::exchange(_slot, std::string());
  ConvertOldScores();
  // Names cached during the conversion belong to the normal game; putting the slot back makes the
  // next lookup drop them if the slot differs.
  _slot = std::move(slot);
}

void PlayerPrefsManager::ConvertOldScores() {
  auto& p = prefs();
  // The rush score alone does not start the conversion.
  if (!p.HasKey(Key(keys::OldBestScore)) && !p.HasKey(Key(keys::OldBestRushScore)) &&
      !p.HasKey(Key(keys::OldScore)))
    return;
  // References, not copies, because Key recognises a key by its address.
  struct Move {
    const savekeys::Key& from;
    const savekeys::Key& to;
  };
  const Move moves[] = {{keys::OldScore, keys::Score},
                        {keys::OldRushScore, keys::RushScore},
                        {keys::OldBestScore, keys::BestScore},
                        {keys::OldBestRushScore, keys::BestRushScore}};
  for (auto& m : moves) {
    // An old key that is missing is converted as its default, so finding just one of the three
    // tested above writes all four new scores.
    int64_t old = p.GetInt(Key(m.from), m.from.intDefault);
    p.SetString(Key(m.to), std::to_string(old));
  }
  // The old keys go only after all four values are written. With them gone the test at the top
  // returns early, so later starts leave the new scores alone.
  for (auto& m : moves) p.DeleteKey(Key(m.from));
}
