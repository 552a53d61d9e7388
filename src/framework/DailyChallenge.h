#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/GameInfo.h"
#include "framework/GameStart.h"

namespace engine {
class Engine;
class Log;
class PreferenceStore;
}  // namespace engine

// The daily challenge: one game a day per game, the same for every player. Its seed comes from
// the day (UTC) and the game alone, it starts at a fixed level, and its running game is kept in
// a save slot of its own, so the normal saved game is never touched. The first attempt of a day
// is the one that counts; it is saved and continued like a normal game. Later attempts of the
// day are practice, kept in a second slot and never counted. A daily plays without ad rewards
// (no rewarded continue, no coins for ads): a result says what the board and the player did.
namespace daily {

// Every daily starts here, a level every player has open.
inline constexpr int kLevel = 1;
// Finished dailies kept per game (more than a year's worth).
inline constexpr size_t kMostDays = 400;

// The seed of a game's daily: rules::DailySeed of the game's short name and the day's date, the
// same the score server checks a daily's record against.
uint64_t Seed(const std::string& gameName, int64_t day);

// Save-key prefixes: the counted daily's running game, the practice games', and the key of the
// player's daily results of a game.
std::string CountedSlot(const std::string& gamePrefix);
std::string PracticeSlot(const std::string& gamePrefix);
std::string BookKey(const std::string& gamePrefix);

// One finished counted daily.
struct Result {
  int64_t day = 0;
  int64_t score = 0;
  int level = 0;
  bool operator==(const Result&) const = default;
};

// A game's daily results as the save store keeps them: the day of the counted daily last begun
// (the one its slot holds), every day whose counted daily was begun, and the finished ones.
struct Book {
  std::optional<int64_t> begunDay;
  std::vector<int64_t> begunDays;  // ascending, the last kMostDays
  std::vector<Result> results;     // by day, one a day at most

  const Result* ResultOf(int64_t day) const;
  bool Begun(int64_t day) const;
  // "2;<begun day or ->;<begun days>;<day>:<score>:<level>,..." (an older "1;<begun day or
  // ->;<results>" reads too); Parse gives nothing for a damaged text.
  std::string ToText() const;
  static std::optional<Book> Parse(const std::string& text);
};

// Days in a row with a finished daily: the longest run that ends today, yesterday (it holds until
// today ends) or later (a clock set back breaks no streak); once a whole day went by without one it
// is 0. Only finished days count: a daily of a day far ahead earns one day, never the days between,
// and back from it, the run up to today is the one it was.
int Streak(const std::vector<int64_t>& finishedDays, int64_t today);
int LongestStreak(const std::vector<int64_t>& finishedDays);

// Where a game's daily stands today.
enum class State {
  NotPlayed,   // today's counted daily is open
  InProgress,  // a counted daily is begun and not finished (it may be of an earlier day)
  Done,        // today's is finished
  Practice,    // today's counted daily was begun and left for another day's: practice only
};

// A game's daily challenge over the save store and the app's date.
class Daily {
 public:
  Daily(engine::Engine& engine, const GameInfo& game);

  // Today's day number (the app's date).
  int64_t Today() const;
  // The book, read afresh; a damaged one is set aside (its text kept under another key), said
  // in the log, and read as empty.
  Book ReadBook() const;
  State StateToday() const;
  // The day a counted daily in progress belongs to.
  std::optional<int64_t> InProgressDay() const;
  int CurrentStreak() const;
  // Days in a row with a finished daily of any of these games.
  static int OverallStreak(engine::Engine& engine, const std::vector<GameInfo>& games);

  // The start of the daily scene the menu opens: the counted daily in progress (continued),
  // today's counted one while it was not begun, else a practice game of today's.
  GameStart SceneStart();
  // Asks that the game's next scene play its daily (the menu's Daily button, --daily).
  void RequestForNextScene();

  // The counted daily of `day` began / ended.
  void Began(int64_t day);
  void Finished(int64_t day, int64_t score, int level);

  // The text the Share button copies, in the selected language: game, date, score, level and
  // streak of the result of `day`; empty when that day has no result.
  std::string ShareText(int64_t day) const;

  // The start of a new game the player asks for inside a daily's scene: today's counted daily
  // while it was not begun, else practice (a counted daily is never begun twice).
  GameStart NewGameStart();

  const std::string& prefix() const { return _prefix; }

 private:
  GameStart MakeStart(bool counted, int64_t day);
  void WriteBook(const Book& book);
  bool CountedSaved() const;
  bool CountedInProgress(const Book& book) const;
  // Today's counted daily can (still) be begun.
  bool CountedOpen(const Book& book) const;
  void ClearSlot(const std::string& slot);

  engine::Engine& _engine;
  std::string _name, _prefix, _titleEntry;
};

// A date in the selected language's usual short form ("2027-01-02", "02.01.2027", "02/01/2027").
std::string FormatDay(int64_t day, const std::string& languageCode);

}  // namespace daily
