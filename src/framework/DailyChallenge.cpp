/*
 * Runs the once-a-day game over the preference store. A text book per game records which days were
 * begun and finished, and two key prefixes hold the running counted and practice games. The book
 * is read afresh rather than cached, so separate Daily objects, such as the one inside a
 * DailySource, agree through the store alone. NewGameStart and SceneStart decide between counted
 * and practice and hand out a GameStart, whose source later calls Began and Finished for a counted
 * game; only those two write the book.
 */
#include "framework/DailyChallenge.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "engine/Engine.h"
#include "framework/SaveKeys.h"
#include "framework/TextFields.h"
#include "rules/Daily.h"

namespace daily {

namespace {

constexpr const char* kStrings = "Strings";

using textfields::ParseInt;
using textfields::Split;

// Days that can be dates of the calendar (years 1 to 9999).
bool IsDay(int64_t day) {
  // Day 0 is 1970-01-01, so the bounds are 0001-01-01 and 9999-12-31.
  return day >= -719162 && day <= 2932896;
}

// Replaces every occurrence of each placeholder, one field after another. The search resumes
// behind the inserted value, so a value that contains its own placeholder cannot loop forever.
std::string Fill(std::string text, const std::vector<std::pair<std::string, std::string>>& fields) {
  for (const auto& [name, value] : fields)
    for (size_t at = text.find(name); at != std::string::npos;
         at = text.find(name, at + value.size()))
      text.replace(at, name.size(), value);
  return text;
}

// The counted or practice daily a scene plays: tells the daily what began and ended.
class DailySource : public GameStartSource {
 public:
  DailySource(engine::Engine& engine, const GameInfo& game, bool counted, int64_t day)
      : _daily(engine, game), _counted(counted), _day(day) {}

  void Set(bool counted, int64_t day) { _counted = counted, _day = day; }
  // The new start brings a source of its own, with its own counted flag and day.
  GameStart Next() override { return _daily.NewGameStart(); }
  void Began(const GameStart&) override {
    if (_counted) _daily.Began(_day);
  }
  // Booked under the day fixed when the start was made, so a game played past midnight still
  // belongs to the day it began. Practice games leave the book alone.
  void Ended(const GameStart&, int64_t score, int level, double) override {
    if (_counted) _daily.Finished(_day, score, level);
  }

 private:
  Daily _daily;
  bool _counted;
  int64_t _day;
};

// Carries just the fields Daily's constructor copies, so the temporary need not outlive the
// DailySource's construction.
GameInfo InfoOf(const std::string& name, const std::string& prefix, const std::string& title) {
  GameInfo info;
  info.name = name;
  info.prefix = prefix;
  info.titleEntry = title;
  return info;
}

}  // namespace

uint64_t Seed(const std::string& gameName, int64_t day) {
  return rules::DailySeed(gameName, engine::FormatDate(engine::DateOfDay(day)));
}

// The marker stands before the game's prefix: "orbfall_" gives "dly_orbfall_". The book's key,
// "orbfall_dailyBook", starts with neither slot, so ClearSlot on a slot cannot remove the book.
std::string CountedSlot(const std::string& gamePrefix) {
  return "dly_" + gamePrefix;
}
std::string PracticeSlot(const std::string& gamePrefix) {
  return "dlp_" + gamePrefix;
}
std::string BookKey(const std::string& gamePrefix) {
  return gamePrefix + "dailyBook";
}

// --- Book --------------------------------------------------------------------------------------

const Result* Book::ResultOf(int64_t day) const {
  // The pointer is into results and holds only until that vector changes.
  for (const Result& r : results)
    if (r.day == day) return &r;
  return nullptr;
}

bool Book::Begun(int64_t day) const {
  // Relies on begunDays being ascending, which Parse checks and AddBegun keeps.
  return std::binary_search(begunDays.begin(), begunDays.end(), day);
}

// Begun on days 10 and 11 and finished on day 10 with 500 points at level 3, the book reads
// "2;11;10,11;10:500:3".
std::string Book::ToText() const {
  std::string text = "2;" + (begunDay ? std::to_string(*begunDay) : std::string("-")) + ";";
  for (size_t i = 0; i < begunDays.size(); ++i)
    text += (i ? "," : "") + std::to_string(begunDays[i]);
  text += ";";
  for (size_t i = 0; i < results.size(); ++i) {
    const Result& r = results[i];
    if (i) text += ",";
    text += std::to_string(r.day) + ":" + std::to_string(r.score) + ":" + std::to_string(r.level);
  }
  return text;
}

// One bad field rejects the whole text rather than being skipped, so ReadBook can set it aside
// complete.
std::optional<Book> Book::Parse(const std::string& text) {
  auto parts = Split(text, ';');
  const bool older = parts.size() == 3 && parts[0] == "1";
  if (!older && (parts.size() != 4 || parts[0] != "2")) return std::nullopt;
  Book book;
  if (parts[1] != "-") {
    int64_t day = 0;
    if (!ParseInt(parts[1], day) || !IsDay(day)) return std::nullopt;
    book.begunDay = day;
  }
  if (!older && !parts[2].empty())
    for (std::string_view entry : Split(parts[2], ',')) {
      int64_t day = 0;
      if (!ParseInt(entry, day) || !IsDay(day)) return std::nullopt;
      // Strictly ascending, so a repeated day is refused as well as one out of order.
      if (!book.begunDays.empty() && day <= book.begunDays.back()) return std::nullopt;
      book.begunDays.push_back(day);
    }
  if (book.begunDays.size() > kMostDays) return std::nullopt;
  std::string_view results = parts[older ? 2 : 3];
  if (!results.empty())
    for (std::string_view entry : Split(results, ',')) {
      auto fields = Split(entry, ':');
      int64_t day = 0, score = 0, level = 0;
      if (fields.size() != 3 || !ParseInt(fields[0], day) || !ParseInt(fields[1], score) ||
          !ParseInt(fields[2], level) || !IsDay(day) || score < 0 || level < 1 ||
          level > savekeys::kMostCount)
        return std::nullopt;
      if (!book.results.empty() && day <= book.results.back().day) return std::nullopt;
      book.results.push_back({day, score, static_cast<int>(level)});
    }
  if (book.results.size() > kMostDays) return std::nullopt;
  if (older) {
    // The older book kept only the latest begun day: it and the finished days count as begun.
    if (book.begunDay) book.begunDays.push_back(*book.begunDay);
    for (const Result& r : book.results) book.begunDays.push_back(r.day);
    // The begun day was appended first and may be a finished day too: begun 12 with results for 10
    // and 12 gives 12, 10, 12, which becomes 10, 12.
    std::sort(book.begunDays.begin(), book.begunDays.end());
    book.begunDays.erase(std::unique(book.begunDays.begin(), book.begunDays.end()),
                         book.begunDays.end());
  }
  return book;
}

static void AddBegun(Book& book, int64_t day) {
  // Inserts at the sorted place, so a day earlier than the last one (after the clock was set back)
  // still leaves the list ascending. Past kMostDays the smallest day goes.
  auto at = std::lower_bound(book.begunDays.begin(), book.begunDays.end(), day);
  if (at != book.begunDays.end() && *at == day) return;
  book.begunDays.insert(at, day);
  if (book.begunDays.size() > kMostDays) book.begunDays.erase(book.begunDays.begin());
}

// --- streaks -----------------------------------------------------------------------------------

int Streak(const std::vector<int64_t>& finishedDays, int64_t today) {
  // With days 10, 11, 12 and 20 finished and today 13, the run ending on 12 still counts and gives
  // 3. With today 14 it has lapsed, and only the single day 20 is left, giving 1.
  std::vector<int64_t> days = finishedDays;
  std::sort(days.begin(), days.end());
  // Duplicates must go, as OverallStreak passes the days of several games: a second 10 after a 10
  // would restart the run at 1.
  days.erase(std::unique(days.begin(), days.end()), days.end());
  // The longest run of days in a row that ends today or later (yesterday's holds until today
  // ends).
  int best = 0, run = 0;
  for (size_t i = 0; i < days.size(); ++i) {
    run = i > 0 && days[i - 1] == days[i] - 1 ? run + 1 : 1;
    const bool ends = i + 1 == days.size() || days[i + 1] != days[i] + 1;
    if (ends && days[i] >= today - 1) best = std::max(best, run);
  }
  return best;
}

int LongestStreak(const std::vector<int64_t>& finishedDays) {
  // The same runs as in Streak, but without the test against today: 1, 2, 3, 7, 8 gives 3.
  std::vector<int64_t> days = finishedDays;
  std::sort(days.begin(), days.end());
  days.erase(std::unique(days.begin(), days.end()), days.end());
  int best = 0, run = 0;
  for (size_t i = 0; i < days.size(); ++i) {
    run = i > 0 && days[i - 1] == days[i] - 1 ? run + 1 : 1;
    best = std::max(best, run);
  }
  return best;
}

// --- Daily -------------------------------------------------------------------------------------

Daily::Daily(engine::Engine& engine, const GameInfo& game)
    : _engine(engine), _name(game.name), _prefix(game.prefix), _titleEntry(game.titleEntry) {}

int64_t Daily::Today() const {
  return _engine.calendar().Today();
}

// Although const, this changes the store when the saved value is damaged or is not text. The next
// read then finds no key and returns an empty book without logging again.
Book Daily::ReadBook() const {
  auto& prefs = _engine.prefs();
  const std::string key = BookKey(_prefix);
  const engine::PrefValue* value = prefs.Find(key);
  if (!value) return {};
  const std::string* text = std::get_if<std::string>(value);
  if (text)
    if (auto book = Book::Parse(*text)) return *book;
  // Set aside, never lost: the damaged text goes under a key of its own, the book starts anew.
  std::string aside = key + ".damaged";
  // Written under the new key before the old one is deleted, so the text is in the store
  // throughout.
  prefs.SetString(aside, text ? *text : std::string("(a value of another slot)"));
  prefs.DeleteKey(key);
  _engine.log().Info("Daily: the saved daily results of " + _name +
                     " were damaged; set aside under " + aside + " and begun anew");
  return {};
}

void Daily::WriteBook(const Book& book) {
  _engine.prefs().SetString(BookKey(_prefix), book.ToText());
}

bool Daily::CountedSaved() const {
  // The flag tells only that the slot holds a game to continue, not of which day; that is the
  // book's begunDay. A missing key counts as not saved.
  return _engine.prefs().GetInt(savekeys::Name(savekeys::IsGameContinue, CountedSlot(_prefix)),
                                0) == 1;
}

// Begun and not finished: saved to be continued, or begun today (a game not yet saved begins
// again from its start, which shows nothing the player had not seen).
bool Daily::CountedInProgress(const Book& book) const {
  if (!book.begunDay || book.ResultOf(*book.begunDay)) return false;
  return *book.begunDay == Today() || CountedSaved();
}

// A day's counted daily is its first attempt: open while that day was never begun (whatever the
// clock did before: coming back from a day far ahead opens today's), or begun today, unfinished
// and not yet saved. A day begun and left for another never opens again.
bool Daily::CountedOpen(const Book& book) const {
  const int64_t today = Today();
  // Say today is 100. Begun on 120 only, with the clock ahead, 100 is still open. Begun on 100 and
  // then on 120, it is closed, because begunDay is now 120.
  if (!book.Begun(today)) return true;
  return book.begunDay == today && !book.ResultOf(today) && !CountedSaved();
}

std::optional<int64_t> Daily::InProgressDay() const {
  Book book = ReadBook();
  if (!CountedInProgress(book)) return std::nullopt;
  return book.begunDay;
}

State Daily::StateToday() const {
  Book book = ReadBook();
  // The order matters. A saved game of yesterday shows as InProgress even though today's is open,
  // and a game begun today but not yet saved satisfies both later tests and also shows as
  // InProgress.
  if (book.ResultOf(Today())) return State::Done;
  if (CountedInProgress(book)) return State::InProgress;
  return CountedOpen(book) ? State::NotPlayed : State::Practice;
}

int Daily::CurrentStreak() const {
  std::vector<int64_t> days;
  // The loop binds to a member of the temporary Book, which keeps that Book alive until the loop
  // ends.
  for (const Result& r : ReadBook().results) days.push_back(r.day);
  return Streak(days, Today());
}

int Daily::OverallStreak(engine::Engine& engine, const std::vector<GameInfo>& games) {
  // Pools the days of all the games: one game finished on day 10 and another on day 11 make a
  // streak of 2 on day 11.
  std::vector<int64_t> days;
  for (const GameInfo& game : games)
    for (const Result& r : Daily(engine, game).ReadBook().results) days.push_back(r.day);
  return Streak(days, engine.calendar().Today());
}

void Daily::ClearSlot(const std::string& slot) {
  auto& prefs = _engine.prefs();
  // The names are collected first, because deleting while walking the map could invalidate the
  // iterator. The slot must not be empty: an empty prefix matches every key.
  std::vector<std::string> keys;
  const auto& values = prefs.Values();
  for (auto it = values.lower_bound(slot); it != values.end() && it->first.rfind(slot, 0) == 0;
       ++it)
    keys.push_back(it->first);
  for (const auto& key : keys) prefs.DeleteKey(key);
}

// The source keeps a reference to the engine, so the engine must outlive the start and its copies.
GameStart Daily::MakeStart(bool counted, int64_t day) {
  GameStart start;
  start.slot = counted ? CountedSlot(_prefix) : PracticeSlot(_prefix);
  start.seed = Seed(_name, day);
  start.level = kLevel;
  start.noAdRewards = true;
  start.startAtOnce = true;
  start.badge = counted ? "Daily" : "DailyPractice";
  start.source =
      std::make_shared<DailySource>(_engine, InfoOf(_name, _prefix, _titleEntry), counted, day);
  return start;
}

GameStart Daily::SceneStart() {
  Book book = ReadBook();
  // Continuing needs both an unfinished day in the book and a saved game in the slot. The day
  // passed is the begun one, not today, so yesterday's game goes on with yesterday's seed and is
  // booked there.
  if (CountedInProgress(book) && CountedSaved()) return MakeStart(true, *book.begunDay);
  return NewGameStart();
}

GameStart Daily::NewGameStart() {
  Book book = ReadBook();
  const int64_t today = Today();
  const bool counted = CountedOpen(book);
  // Emptied so that the new game does not pick up values of an earlier one. If yesterday's counted
  // game was still saved and today's is open, that saved game is dropped here. The book itself
  // changes only when Began is called.
  ClearSlot(counted ? CountedSlot(_prefix) : PracticeSlot(_prefix));
  _engine.log().Info("Daily: " + _name + " " + engine::FormatDate(engine::DateOfDay(today)) +
                     (counted ? ", the counted game" : ", a practice game"));
  return MakeStart(counted, today);
}

void Daily::RequestForNextScene() {
  auto* starts = _engine.Get<GameStarts>();
  // Leaves before SceneStart is called, since that may clear a slot for a daily that would not be
  // played.
  if (!starts) {
    _engine.log().Info("Daily: no game starts in this build; " + _name + " opens as normal");
    return;
  }
  starts->Request(_prefix, SceneStart());
}

void Daily::Began(int64_t day) {
  Book book = ReadBook();
  // A repeated call for the same day changes nothing, and begunDay does not move back to a day
  // begun earlier.
  if (book.Begun(day)) return;
  AddBegun(book, day);
  book.begunDay = day;
  WriteBook(book);
}

void Daily::Finished(int64_t day, int64_t score, int level) {
  Book book = ReadBook();
  // The first result of a day stands; a later one is ignored.
  if (book.ResultOf(day)) return;
  // Kept within what Parse accepts. A negative score or a level of 0 in the text would make the
  // next read treat the entire book as damaged.
  Result result{day, std::max<int64_t>(0, score), std::clamp(level, 1, savekeys::kMostCount)};
  auto at = std::lower_bound(book.results.begin(), book.results.end(), day,
                             [](const Result& r, int64_t d) { return r.day < d; });
  book.results.insert(at, result);
  // The oldest results go first, since Parse also refuses a book with more than kMostDays of them.
  if (book.results.size() > kMostDays)
    book.results.erase(book.results.begin(),
                       book.results.begin() + static_cast<long>(book.results.size() - kMostDays));
  // Covers a finish without a recorded beginning, so the day cannot be opened again as counted.
  AddBegun(book, day);
  if (!book.begunDay) book.begunDay = day;
  WriteBook(book);
  _engine.log().Info("Daily: " + _name + " " + engine::FormatDate(engine::DateOfDay(day)) +
                     " finished at " + std::to_string(result.score));
}

std::string Daily::ShareText(int64_t day) const {
  Book book = ReadBook();
  const Result* result = book.ResultOf(day);
  if (!result) return "";
  auto& loc = _engine.localization();
  // The streak is the one as of the shared day: with results on 10, 11 and 15, sharing day 11 says
  // 2.
  std::vector<int64_t> days;
  for (const Result& r : book.results)
    if (r.day <= day) days.push_back(r.day);
  return Fill(loc.Get(kStrings, "DailyShareText"), {{"{game}", loc.Get(kStrings, _titleEntry)},
                                                    {"{date}", FormatDay(day, loc.SelectedCode())},
                                                    {"{score}", loc.FormatN0(result->score)},
                                                    {"{level}", loc.FormatN0(result->level)},
                                                    {"{streak}", loc.FormatN0(Streak(days, day))}});
}

// German and Turkish use dots, French slashes, and any other code falls back to the year-first
// form of engine::FormatDate.
std::string FormatDay(int64_t day, const std::string& code) {
  engine::Date d = engine::DateOfDay(day);
  char text[16];
  if (code == "de" || code == "tr")
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", d.day, d.month, d.year);
  else if (code == "fr")
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", d.day, d.month, d.year);
  else
    return engine::FormatDate(d);
  return text;
}

}  // namespace daily
