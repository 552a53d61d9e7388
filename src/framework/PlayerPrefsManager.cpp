/*
 * Saves and loads settings and game progress through the engine's preference store. App-wide
 * settings use bare key names, while everything else goes through Key or CellKey, which put the
 * game's prefix in front. Setters for the running game first ask one of two guards that look at
 * the session's flags, and drop the write when it answers true; getters never ask, so during a
 * tutorial they still return what was saved before it. Awake finds the session and then converts
 * old scores, so the prefix has to be set before it runs. Scores travel as decimal text and come
 * back through ReadScore.
 */
#include "framework/PlayerPrefsManager.h"

#include <charconv>
#include <limits>

#include "engine/Engine.h"
#include "framework/Manager.h"

namespace {
// Returned by the cell and block loads when nothing is stored. A stored 99 reads the same as an
// absent key, so 99 can't serve as a real cell value.
constexpr int kNone = 99;
}  // namespace

// Until this has run, _manager is null and both guards let every write through.
void PlayerPrefsManager::Awake() {
  _manager = scene().FindObjectOfType<Manager>();
  CheckForNewKeys();
}

engine::PreferenceStore& PlayerPrefsManager::prefs() const {
  return engine().prefs();
}

// True means the write must be skipped. With no session in the scene the answer is false, so
// saving stays possible there.
bool PlayerPrefsManager::TutorialGuard() const {
  return _manager && _manager->_isTutorialActive;
}

// For values that a rush run must not overwrite in the normal saved game. Setters that use
// TutorialGuard instead still write during rush mode.
bool PlayerPrefsManager::TutorialOrRushGuard() const {
  return _manager && (_manager->_isTutorialActive || _manager->_isRushModeActive);
}

std::string PlayerPrefsManager::Key(std::string_view suffix) const {
  std::string key = _game;
  key += suffix;
  return key;
}

// The underscore keeps coordinates apart: (1, 11) gives "1_11" and (11, 1) gives "11_1", which
// would otherwise both be "111". With tag "sbnbr", cell (3, 4) and trailer "g", the key is the
// game prefix followed by "sbnbr3_4g". Changing any part orphans the cells already saved on
// players' devices.
std::string PlayerPrefsManager::CellKey(std::string_view tag, int x, int y,
                                        std::string_view trailer) const {
  return Key(tag) + std::to_string(x) + "_" + std::to_string(y) + std::string(trailer);
}

// --- app-wide settings ----------------------------------------------------------------------

void PlayerPrefsManager::SetSound(int value) {
  prefs().SetInt("snd", value);
}
int PlayerPrefsManager::GetSound() const {
  return prefs().GetInt("snd", 0);
}
void PlayerPrefsManager::SetVibration(int value) {
  prefs().SetInt("vib", value);
}
// An absent key reads as 1 here, while the other integer settings start at 0.
int PlayerPrefsManager::GetVibration() const {
  return prefs().GetInt("vib", 1);
}
void PlayerPrefsManager::SetLanguage(int value) {
  prefs().SetInt("lng", value);
}
int PlayerPrefsManager::GetLanguage() const {
  return prefs().GetInt("lng", 0);
}
void PlayerPrefsManager::SetrateCount(int value) {
  prefs().SetInt("rtcnt", value);
}
int PlayerPrefsManager::GetrateCount() const {
  return prefs().GetInt("rtcnt", 0);
}
void PlayerPrefsManager::SetrateOdul(int value) {
  prefs().SetInt("rtodl", value);
}
int PlayerPrefsManager::GetrateOdul() const {
  return prefs().GetInt("rtodl", 0);
}

void PlayerPrefsManager::SetGameTime() {
  // The clock value is narrowed to float, so large times lose fine precision when read back.
  prefs().SetFloat("gmt", static_cast<float>(engine().clock().Time()));
}
float PlayerPrefsManager::GetGameTime() const {
  return prefs().GetFloat("gmt", 0);
}

// --- session values -------------------------------------------------------------------------

void PlayerPrefsManager::SetIsGameContinue(int value) {
  if (!TutorialOrRushGuard()) prefs().SetInt(Key("igcnt"), value);
}
int PlayerPrefsManager::GetIsGameContinue() const {
  return prefs().GetInt(Key("igcnt"), 0);
}

void PlayerPrefsManager::SetLevel(int value) {
  if (!TutorialOrRushGuard()) prefs().SetInt(Key("slvl"), value);
}
int PlayerPrefsManager::GetLevel() const {
  return prefs().GetInt(Key("slvl"), 0);
}

void PlayerPrefsManager::SetBestLevel(int value) {
  if (!TutorialOrRushGuard()) prefs().SetInt(Key("sblvl"), value);
}
// Starts at 1 for a game without a saved best, whereas GetLevel starts at 0.
int PlayerPrefsManager::GetBestLevel() const {
  return prefs().GetInt(Key("sblvl"), 1);
}

// Text keeps the full 64-bit range, which a 32-bit integer preference could not hold. The key
// differs from the one of the older integer format, so the two encodings never share a name.
void PlayerPrefsManager::SetScore(int64_t value) {
  if (!TutorialOrRushGuard()) prefs().SetString(Key("scrLong"), std::to_string(value));
}
int64_t PlayerPrefsManager::GetScore() const {
  return ReadScore("scrLong", "GetScore: ");
}

void PlayerPrefsManager::SetBestScore(int64_t value) {
  if (!TutorialOrRushGuard()) prefs().SetString(Key("bScrLong"), std::to_string(value));
}
int64_t PlayerPrefsManager::GetBestScore() const {
  return ReadScore("bScrLong", "GetBestScore: ");
}

// The whole text has to be consumed: "12x" stops at the x and is refused, and a number beyond 64
// bits is refused through the error code. On a false result value may already have been changed,
// as with the 12 of "12x", so callers must not use it.
bool PlayerPrefsManager::ParseScoreText(std::string_view text, int64_t& value) {
  if (text.empty() || text.front() == '+') return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

// An absent key yields the default "0", which parses normally and logs nothing. Although const,
// this can write to the store, because a negative score is turned positive and saved back: "-250"
// returns 250 and leaves "250", so the next read takes the plain path. That write bypasses the
// tutorial and rush guards.
int64_t PlayerPrefsManager::ReadScore(std::string_view suffix, std::string_view logName) const {
  std::string key = Key(suffix);
  std::string text = prefs().GetString(key, "0");
  int64_t value = 0;
  if (!ParseScoreText(text, value)) {
    // Only this store writes the key, so the text was damaged or edited outside the app. Reading
    // 0 keeps the game going; the text stays until the game writes the key itself.
    engine().log().Info(std::string(logName) + "stored text '" + text + "' under " + key +
                        " is not a 64-bit decimal number; reading 0");
    return 0;
  }
  if (value >= 0) return value;
  // The most negative value has no positive counterpart in 64 bits.
  value =
      value == std::numeric_limits<int64_t>::min() ? std::numeric_limits<int64_t>::max() : -value;
  prefs().SetString(key, std::to_string(value));
  engine().log().Info(std::string(logName) + std::to_string(value));
  return value;
}

void PlayerPrefsManager::SetBombCoin(int value) {
  if (!TutorialOrRushGuard()) prefs().SetInt(Key("sbmbc"), value);
}
int PlayerPrefsManager::GetBombCoin() const {
  return prefs().GetInt(Key("sbmbc"), 0);
}

// --- per-game extras ------------------------------------------------------------------------

void PlayerPrefsManager::SetTutorial(int deger) {
  // Written without a guard, so the tutorial's own progress can be stored while the tutorial is
  // running.
  prefs().SetInt(Key("stut"), deger);
}
int PlayerPrefsManager::GetTutorial() const {
  return prefs().GetInt(Key("stut"), 0);
}
// Tells a tutorial value that was never stored from a stored 0, which GetTutorial can't do.
bool PlayerPrefsManager::CheckTutorial() const {
  return prefs().HasKey(Key("stut"));
}
void PlayerPrefsManager::SetTheme(int value) {
  prefs().SetInt(Key("sthm"), value);
}
int PlayerPrefsManager::GetTheme() const {
  return prefs().GetInt(Key("sthm"), 0);
}

void PlayerPrefsManager::SetLevelBallsCount(int value) {
  if (!TutorialOrRushGuard()) prefs().SetInt(Key("sbcnt"), value);
}
int PlayerPrefsManager::GetLevelBallsCount() const {
  return prefs().GetInt(Key("sbcnt"), 0);
}

// Guarded against the tutorial only, so coin changes made in rush mode are kept.
void PlayerPrefsManager::SetRotateCoin(int value) {
  if (!TutorialGuard()) prefs().SetInt(Key("srttcn"), value);
}
int PlayerPrefsManager::GetRotateCoin() const {
  return prefs().GetInt(Key("srttcn"), 0);
}

void PlayerPrefsManager::SetHammerCoin(int value) {
  if (!TutorialGuard()) prefs().SetInt(Key("sbmhc"), value);
}
int PlayerPrefsManager::GetHammerCoin() const {
  return prefs().GetInt(Key("sbmhc"), 0);
}

void PlayerPrefsManager::SetZorlukLevel(int value) {
  if (!TutorialGuard()) prefs().SetInt(Key("sbmzhz"), value);
}
int PlayerPrefsManager::GetZorlukLevel() const {
  return prefs().GetInt(Key("sbmzhz"), 1);
}

// Not guarded, so the mark is stored in every mode. This class only ever writes 1, and an absent
// key reads as 0.
void PlayerPrefsManager::SetPlayGamesAchievementIsSended(const std::string& achievement) {
  prefs().SetInt(Key("_" + achievement), 1);
}
int PlayerPrefsManager::GetPlayGamesAchievementIsSended(const std::string& achievement) const {
  return prefs().GetInt(Key("_" + achievement), 0);
}

// --- board cells ----------------------------------------------------------------------------

void PlayerPrefsManager::SaveBallNumber(int boardX, int boardY, int number) {
  if (!TutorialOrRushGuard()) prefs().SetInt(CellKey("sbnbr", boardX, boardY, "g"), number);
}
int PlayerPrefsManager::LoadBallNumber(int boardX, int boardY) const {
  return prefs().GetInt(CellKey("sbnbr", boardX, boardY, "g"), kNone);
}

void PlayerPrefsManager::SaveBallCrack(int boardX, int boardY, int crack) {
  if (!TutorialOrRushGuard()) prefs().SetInt(CellKey("sbcrck", boardX, boardY, "c"), crack);
}
// Absent means 0 here, not 99, so a ball saved without a crack entry loads as uncracked.
int PlayerPrefsManager::LoadBallCrack(int boardX, int boardY) const {
  return prefs().GetInt(CellKey("sbcrck", boardX, boardY, "c"), 0);
}

void PlayerPrefsManager::SaveTopBall(int boardX, int boardY, int number) {
  if (!TutorialOrRushGuard()) prefs().SetInt(CellKey("stbll", boardX, boardY, "g"), number);
}
int PlayerPrefsManager::LoadTopBall(int boardX, int boardY) const {
  return prefs().GetInt(CellKey("stbll", boardX, boardY, "g"), kNone);
}

// From here on the cell and block writes are held back by the tutorial only; rush mode writes to
// the same keys as the normal game.
void PlayerPrefsManager::SaveDiceNumber(int boardX, int boardY, int number) {
  if (!TutorialGuard()) prefs().SetInt(CellKey("sdnbr", boardX, boardY, "g"), number);
}
int PlayerPrefsManager::LoadDiceNumber(int boardX, int boardY) const {
  return prefs().GetInt(CellKey("sdnbr", boardX, boardY, "g"), kNone);
}

void PlayerPrefsManager::SaveBoardTile(int boardX, int boardY, int number) {
  if (!TutorialGuard()) prefs().SetInt(CellKey("sbrdt", boardX, boardY, ""), number);
}
int PlayerPrefsManager::LoadBoardTile(int boardX, int boardY) const {
  return prefs().GetInt(CellKey("sbrdt", boardX, boardY, ""), kNone);
}

void PlayerPrefsManager::SaveBlock(int spawnPoint, int number) {
  if (!TutorialGuard()) prefs().SetInt(Key("bspbg") + std::to_string(spawnPoint), number);
}
int PlayerPrefsManager::LoadBlock(int spawnPoint) const {
  return prefs().GetInt(Key("bspbg") + std::to_string(spawnPoint), kNone);
}

// Both keys share tag and position and differ only in the trailer, "cc_" or "ci_". Both have to be
// written together, since LoadBlockSP reads them as one pair.
void PlayerPrefsManager::SaveBlockSP(BoardPosition _pos, int _blockCellCount, int _blockIndex) {
  if (TutorialGuard()) return;
  prefs().SetInt(CellKey("sblckSPS_", _pos.x, _pos.y, "cc_"), _blockCellCount);
  prefs().SetInt(CellKey("sblckSPS_", _pos.x, _pos.y, "ci_"), _blockIndex);
}
BoardPosition PlayerPrefsManager::LoadBlockSP(BoardPosition _pos) const {
  return {prefs().GetInt(CellKey("sblckSPS_", _pos.x, _pos.y, "cc_"), kNone),
          prefs().GetInt(CellKey("sblckSPS_", _pos.x, _pos.y, "ci_"), kNone)};
}

// --- migration ------------------------------------------------------------------------------

void PlayerPrefsManager::CheckForNewKeys() {
  auto& p = prefs();
  // The rush score alone does not start the conversion.
  if (!p.HasKey(Key("sbscr")) && !p.HasKey(Key("sbscrRM")) && !p.HasKey(Key("sscr"))) return;
  struct Move {
    const char* from;
    const char* to;
  };
  // Each old integer key is paired with its new text key, for the normal and the "RM" scores
  // alike.
  const Move moves[] = {{"sscr", "scrLong"},
                        {"sscrRM", "scrRMLong"},
                        {"sbscr", "bScrLong"},
                        {"sbscrRM", "bScrRMLong"}};
  for (auto& m : moves) {
    // An old key that is absent reads as 0, so its new key is still written, as "0". A negative
    // old value is copied as it is, and ReadScore corrects it later for the two keys it reads.
    int64_t old = p.GetInt(Key(m.from), 0);
    p.SetString(Key(m.to), std::to_string(old));
  }
  // Deleting only after all four texts are written keeps the old values available until then. It
  // also ends the conversion for good, since the check at the top finds none of its keys on the
  // next start.
  for (auto& m : moves) p.DeleteKey(Key(m.from));
}
