#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/PreferenceStore.h"
#include "framework/BoardPosition.h"

class Manager;
namespace savekeys {
struct Key;
}

// The only component that knows the names and encodings of the saved data: the app-wide settings
// and, under the key prefix of its scene's game, the running game cell by cell. The keys, their
// slots, defaults and guards are the tables of framework/SaveKeys.h (the keys all games share)
// and of each game's folder (`games/<game>/SaveKeys_<Game>.h`, its own keys). Holds no cached
// values; every read goes to the preference store.
class PlayerPrefsManager : public engine::Behaviour {
 public:
  // Key prefix of this scene's game (scene data).
  std::string _game;
  // The scene's session; its tutorial and rush flags guard most writes. None in the menu.
  Manager* _manager = nullptr;

  // Keeps the running game's keys under this prefix from now on (a daily challenge's slot); the
  // game's own prefix, or empty, is the normal saved game again. The player's keys (see
  // IsPlayersKey) stay under `_game`.
  void UseSlot(const std::string& slot);
  // The prefix the running game's keys are under now.
  const std::string& SlotPrefix() const;
  // Best score and level, tutorial, theme, the kept records and the older format's keys: the
  // player's whatever game is running.
  static bool IsPlayersKey(const savekeys::Key& key);

  void Awake() override;

  // --- app-wide settings --------------------------------------------------------------------
  void SetSound(int value);
  int GetSound() const;
  void SetVibration(int value);
  int GetVibration() const;
  void SetReduceMotion(int value);
  int GetReduceMotion() const;
  void SetLanguage(int value);
  int GetLanguage() const;
  void SetrateCount(int value);
  int GetrateCount() const;
  void SetrateOdul(int value);
  int GetrateOdul() const;
  void SetGameTime();
  float GetGameTime() const;

  // --- session values -----------------------------------------------------------------------
  void SetIsGameContinue(int value);
  int GetIsGameContinue() const;
  void SetLevel(int value);
  int GetLevel() const;
  void SetBestLevel(int value);
  int GetBestLevel() const;
  void SetScore(int64_t value);
  int64_t GetScore() const;
  void SetBestScore(int64_t value);
  int64_t GetBestScore() const;
  void SetBombCoin(int value);
  int GetBombCoin() const;

  // --- every game's extras ------------------------------------------------------------------
  void SetTutorial(int deger);
  int GetTutorial() const;
  bool CheckTutorial() const;
  void SetTheme(int value);
  int GetTheme() const;
  void SetPlayGamesAchievementIsSended(const std::string& achievement);
  int GetPlayGamesAchievementIsSended(const std::string& achievement) const;

  // --- a game's own keys, by its table's slot, default, guard and range ------------------------
  // A game whose keys have no named accessor reads and writes them with these.
  void Write(const savekeys::Key& key, int value);
  int Read(const savekeys::Key& key) const;
  // The value of a key of this table under the store name given, repaired when it is damaged.
  int ReadNamed(const savekeys::Key& key, std::string_view name) const;
  void WriteCell(const savekeys::Key& key, int x, int y, int value);
  // A text key; an absent one reads as its default.
  void WriteText(const savekeys::Key& key, const std::string& value);
  std::string ReadText(const savekeys::Key& key) const;
  int ReadCell(const savekeys::Key& key, int x, int y) const;

  // --- the named accessors of the five games' own keys, each defined beside its game's table
  // (games/<game>/SaveKeys_<Game>.cpp) ------------------------------------------------------
  void SetLevelBallsCount(int value);
  int GetLevelBallsCount() const;
  void SetRotateCoin(int value);
  int GetRotateCoin() const;
  void SetHammerCoin(int value);
  int GetHammerCoin() const;
  void SetZorlukLevel(int value);
  int GetZorlukLevel() const;
  void SaveBallNumber(int boardX, int boardY, int number);
  int LoadBallNumber(int boardX, int boardY) const;
  void SaveBallCrack(int boardX, int boardY, int crack);
  int LoadBallCrack(int boardX, int boardY) const;
  void SaveTopBall(int boardX, int boardY, int number);
  int LoadTopBall(int boardX, int boardY) const;
  void SaveDiceNumber(int boardX, int boardY, int number);
  int LoadDiceNumber(int boardX, int boardY) const;
  void SaveBoardTile(int boardX, int boardY, int number);
  int LoadBoardTile(int boardX, int boardY) const;
  void SaveBlock(int spawnPoint, int number);
  int LoadBlock(int spawnPoint) const;
  // The turn of the piece waiting in a slot; kNone when none was saved.
  void SaveBlockTurn(int spawnPoint, int turn);
  int LoadBlockTurn(int spawnPoint) const;
  // Writes the cell count, then the block index, of the block whose left cell is at _pos.
  void SaveBlockSP(BoardPosition _pos, int _blockCellCount, int _blockIndex);
  // (cell count, block index) packed as (x, y); each kNone when absent.
  BoardPosition LoadBlockSP(BoardPosition _pos) const;

  // Converts the integer scores of the older save format to 64-bit text.
  void CheckForNewKeys();

  // Parses stored score text: an optional "-" and decimal digits that fit 64 bits.
  static bool ParseScoreText(std::string_view text, int64_t& value);
  // The score a stored text stands for, as GetScore and GetBestScore read it (and as the menu
  // shows it): 0 for a text that is not such a number, a negative score made positive (the
  // smallest 64-bit number, which has no positive counterpart, as the largest). `repaired` says
  // whether the text must be written anew.
  static int64_t ScoreFromText(std::string_view text, bool& repaired);
  // A stored best level as GetBestLevel reads it (and as the menu shows it): one outside the
  // levels a game writes reads as 1.
  static int BestLevelFromValue(int stored);

 private:
  // The write of this key is skipped now (its guard holds).
  bool Guarded(const savekeys::Key& key) const;
  // The store name of a key of scope App or Game, made once under the current prefix.
  std::string_view Key(const savekeys::Key& key) const;
  // The store name of a cell key, made once per key and cell under the current prefix: a move
  // writes dozens of cells.
  std::string_view CellName(const savekeys::Key& key, int x, int y) const;
  int64_t ReadScore(const savekeys::Key& score, std::string_view logName) const;
  void ConvertOldScores();
  engine::PreferenceStore& prefs() const;

  struct CellNames {
    const savekeys::Key* key;
    std::vector<std::string> names;  // [x * kNamedSide + y]; empty until first asked for
  };
  // Cells of both coordinates below this have their names kept; every board is smaller.
  static constexpr int kNamedSide = 32;
  // The names below were made under this prefix; a new one drops them.
  void ResetNamesOnNewPrefix() const;
  std::string _slot;
  mutable std::string _namesPrefix, _namesSlot;
  mutable std::deque<std::pair<const savekeys::Key*, std::string>> _keyNames;
  mutable std::deque<CellNames> _cellNames;
  mutable std::string _cellNameScratch;
};
