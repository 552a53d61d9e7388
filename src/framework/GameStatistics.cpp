/*
 * Keeps a game's statistics as one text in the save store and mends that text when it no longer
 * reads. Record is a read, a change and a write back: Read turns the stored text into Totals
 * through Parse, Add or ReplaceLast changes them, and ToText makes the new text. The totals also
 * count games that have dropped off the kept list, so they cannot be recomputed from it, only
 * raised to what the list proves. LevelHistogram works on a plain list of games and touches no
 * storage.
 */
#include "framework/GameStatistics.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string_view>

#include "engine/Engine.h"
#include "engine/Math.h"
#include "framework/SaveKeys.h"
#include "framework/TextFields.h"

namespace stats {

namespace {

using textfields::ParseInt;
using textfields::Split;

// 3,153,600,000 seconds, more than 32 bits hold; the LL makes the whole product 64-bit.
constexpr int64_t kMostSeconds = 100LL * 365 * 86400;

// Fills `game` field by field, so after a false result it may be half written and must be dropped.
bool ParseGame(std::string_view entry, Game& game) {
  auto f = Split(entry, ':');
  int64_t level = 0;
  if (f.size() != 4 || !ParseInt(f[0], game.day) || !ParseInt(f[1], game.score) ||
      !ParseInt(f[2], level) || !ParseInt(f[3], game.seconds))
    return false;
  if (game.score < 0 || level < 1 || level > savekeys::kMostCount || game.seconds < 0 ||
      game.seconds > kMostSeconds || game.day < -719162 || game.day > 2932896)
    return false;
  // The level is read as 64 bits and range-checked first, so a huge number is refused instead of
  // being cut down to a plausible int.
  game.level = static_cast<int>(level);
  return true;
}

}  // namespace

std::string Key(const std::string& gamePrefix) {
  return gamePrefix + "stats";
}

std::string Totals::ToText() const {
  std::string text = "1;" + std::to_string(played) + ";" + std::to_string(seconds) + ";" +
                     std::to_string(best) + ";" + std::to_string(scoreSum) + ";";
  for (size_t i = 0; i < games.size(); ++i) {
    const Game& g = games[i];
    if (i) text += ",";
    text += std::to_string(g.day) + ":" + std::to_string(g.score) + ":" + std::to_string(g.level) +
            ":" + std::to_string(g.seconds);
  }
  return text;
}

Totals Totals::Parse(const std::string& text, bool& damaged) {
  damaged = false;
  // In a text of the wrong shape the totals stay 0 here and are raised from the kept games at the
  // end.
  Totals t;
  auto parts = Split(text, ';');
  if (parts.size() != 6 || parts[0] != "1") {
    damaged = true;
    // What still reads as games is kept, wherever it stands.
    for (std::string_view part : parts)
      for (std::string_view entry : Split(part, ',')) {
        Game g;
        if (ParseGame(entry, g)) t.games.push_back(g);
      }
  } else {
    // An empty last field means no games yet, which is not damage.
    if (!parts[5].empty())
      for (std::string_view entry : Split(parts[5], ',')) {
        Game g;
        if (ParseGame(entry, g))
          t.games.push_back(g);
        else
          damaged = true;
      }
    int64_t played = 0, seconds = 0, best = 0, sum = 0;
    // The four totals are taken together or not at all: one bad number drops them all.
    if (ParseInt(parts[1], played) && ParseInt(parts[2], seconds) && ParseInt(parts[3], best) &&
        ParseInt(parts[4], sum) && played >= 0 && seconds >= 0 && best >= 0 && sum >= 0) {
      t.played = played, t.seconds = seconds, t.best = best, t.scoreSum = sum;
    } else {
      damaged = true;
    }
  }
  if (t.games.size() > kMostGames) {
    // The list runs oldest first, so the surplus goes from the front: of 1005 games the first 5
    // are dropped.
    t.games.erase(t.games.begin(), t.games.end() - static_cast<long>(kMostGames));
    damaged = true;
  }
  // Totals never say less than the games kept show.
  int64_t keptSeconds = 0, keptSum = 0, keptBest = 0;
  for (const Game& g : t.games) {
    keptSeconds = engine::SaturatingAdd(keptSeconds, g.seconds);
    keptSum = engine::SaturatingAdd(keptSum, g.score);
    keptBest = std::max(keptBest, g.score);
  }
  if (t.played < static_cast<int64_t>(t.games.size()) || t.seconds < keptSeconds ||
      t.best < keptBest || t.scoreSum < keptSum) {
    damaged = damaged || !t.games.empty() || t.played != 0;
    // Each total is raised on its own. With played 2 but three games kept, played becomes 3, while
    // a larger score sum stays as it was.
    t.played = std::max<int64_t>(t.played, static_cast<int64_t>(t.games.size()));
    t.seconds = std::max(t.seconds, keptSeconds);
    t.best = std::max(t.best, keptBest);
    t.scoreSum = std::max(t.scoreSum, keptSum);
  }
  return t;
}

void Totals::Add(const Game& game) {
  ++played;
  seconds = engine::SaturatingAdd(seconds, game.seconds);
  best = std::max(best, game.score);
  scoreSum = engine::SaturatingAdd(scoreSum, game.score);
  games.push_back(game);
  // One game was added, so at most one is over the limit.
  if (games.size() > kMostGames) games.erase(games.begin());
}

// `played` stays, as it is the same game. With a sum of 500, an old score of 120 and a new one of
// 200, the sum becomes 580.
void Totals::ReplaceLast(const Game& game) {
  if (games.empty()) return Add(game);
  const Game old = games.back();
  // Held at 0, since a total may be smaller than the part taken out of it and must not turn
  // negative.
  seconds = std::max<int64_t>(0, seconds - old.seconds);
  seconds = engine::SaturatingAdd(seconds, game.seconds);
  scoreSum = std::max<int64_t>(0, scoreSum - old.score);
  scoreSum = engine::SaturatingAdd(scoreSum, game.score);
  best = std::max(best, game.score);
  games.back() = game;
}

// A missing key gives zeros and writes nothing. A value that is not a string counts as damaged
// without being parsed.
Totals Read(engine::Engine& engine, const std::string& gamePrefix) {
  auto& prefs = engine.prefs();
  const std::string key = Key(gamePrefix);
  const engine::PrefValue* value = prefs.Find(key);
  if (!value) return {};
  const std::string* text = std::get_if<std::string>(value);
  bool damaged = !text;
  Totals totals = text ? Totals::Parse(*text, damaged) : Totals{};
  if (!damaged) return totals;
  const std::string aside = key + ".damaged";
  // The old text is copied aside before the key is overwritten, so mending loses nothing; an
  // earlier copy under that key is replaced.
  prefs.SetString(aside, text ? *text : std::string("(a value of another slot)"));
  prefs.SetString(key, totals.ToText());
  engine.log().Info("Statistics: the saved statistics of " + gamePrefix +
                    " were damaged; set aside under " + aside + ", " +
                    std::to_string(totals.games.size()) + " games kept");
  return totals;
}

void Record(engine::Engine& engine, const std::string& gamePrefix, const Game& game, bool again) {
  Totals totals = Read(engine, gamePrefix);
  if (again)
    totals.ReplaceLast(game);
  else
    totals.Add(game);
  engine.prefs().SetString(Key(gamePrefix), totals.ToText());
}

Histogram LevelHistogram(const std::vector<Game>& games, int buckets) {
  int top = 1;
  for (const Game& g : games) top = std::max(top, g.level);
  Histogram h;
  // Both divisions round up. With a top level of 23 and 10 buckets the width is 3 and there are 8
  // bars; level 23 falls in bar 22 / 3 = 7, the last one. Levels must be 1 or more, as ParseGame
  // and Manager::GameEnded see to.
  h.width = (top + buckets - 1) / std::max(1, buckets);
  h.counts.assign(static_cast<size_t>((top + h.width - 1) / h.width), 0);
  for (const Game& g : games) ++h.counts[static_cast<size_t>((g.level - 1) / h.width)];
  return h;
}

}  // namespace stats
