/*
 * Fills the menu's statistics panel with one game's numbers. Open stores the game, shows the panel
 * and runs Refresh, which reads the totals and the daily results and passes a list to each of
 * three chart methods. Those methods use the stored game's accent colour without a null check, so
 * they may run only behind the check in Refresh. Update repeats the whole refresh when the
 * localization version or the calendar day differs from the one last drawn. The bars and cells are
 * existing objects that get resized, recoloured and switched on or off.
 */
#include "shell/StatisticsPanel.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Printable.h"
#include "framework/DailyChallenge.h"
#include "framework/GameStatistics.h"

namespace shell {

namespace {
constexpr const char* kStrings = "Strings";

// Replaces only the first place where the name occurs; a text without it comes back unchanged.
std::string Fill(std::string text, const std::string& name, const std::string& value) {
  if (auto at = text.find(name); at != std::string::npos) text.replace(at, name.size(), value);
  return text;
}

// A bar of `height` standing on the bottom of its area, at its column.
void StandBar(engine::GameObject* bar, float areaHeight, float height) {
  auto& r = bar->Rect();
  r.sizeDelta.y = height;
  // The offset counts down from the top of the area: a bar of 50 in an area of 200 gets y 150 and
  // so ends at the bottom edge.
  r.anchoredPosition.y = areaHeight - height;
}
}  // namespace

void StatisticsPanel::Open(const GameInfo* game) {
  // A null game changes nothing, so a panel that is already open keeps its game.
  if (!game) return;
  _game = game;
  gameObject().SetActive(true);
  Refresh();
}

void StatisticsPanel::Close() {
  gameObject().SetActive(false);
}

void StatisticsPanel::Update() {
  if (_game && (_shownVersion != engine().localization().Version() ||
                _shownDay != engine().calendar().Today()))
    Refresh();
}

void StatisticsPanel::Refresh() {
  if (!_game) return;
  auto& loc = engine().localization();
  // Remembering what is drawn keeps Update from refreshing again on every frame.
  _shownVersion = loc.Version();
  _shownDay = engine().calendar().Today();
  const stats::Totals totals = stats::Read(engine(), _game->prefix);

  title->Text().text =
      loc.Get(kStrings, _game->titleEntry) + " · " + loc.Get(kStrings, "Statistics");
  // Seconds are dropped: 7384 seconds are 123 minutes, written as 2 hours and 3 minutes.
  const int64_t minutes = totals.seconds / 60;
  const std::string time =
      Fill(Fill(loc.Get(kStrings, "StatsTimeFormat"), "{h}", loc.FormatN0(minutes / 60)), "{m}",
           loc.FormatN0(minutes % 60));
  const std::string values[4] = {loc.FormatN0(totals.played), loc.FormatN0(totals.best),
                                 loc.FormatN0(totals.Average()), time};
  for (int i = 0; i < 4; ++i)
    if (tileValues[i]) tileValues[i]->Text().text = values[i];

  const bool any = !totals.games.empty();
  if (emptyText) emptyText->SetActive(!any);
  for (auto* part : charts) part->SetActive(any);

  std::vector<int64_t> scores;
  // The sizes are unsigned, so the subtraction is done only when there are more games than bars:
  // 45 games start at index 15, 12 games at 0.
  for (size_t i = totals.games.size() > kScoreBars ? totals.games.size() - kScoreBars : 0;
       i < totals.games.size(); ++i)
    scores.push_back(totals.games[i].score);
  RefreshScores(scores);
  RefreshLevels(stats::LevelHistogram(totals.games, kLevelBars));

  std::vector<int64_t> days;
  // This one list of days feeds the calendar's checks and both streaks.
  for (const daily::Result& r : daily::Daily(engine(), *_game).ReadBook().results)
    days.push_back(r.day);
  RefreshCalendar(days);
}

void StatisticsPanel::RefreshScores(const std::vector<int64_t>& scores) {
  if (!scoreArea) return;
  const float areaH = scoreArea->Rect().sizeDelta.y;
  // Starting at 1 keeps the division below valid when there are no scores or all are 0.
  int64_t top = 1;
  for (int64_t s : scores) top = std::max(top, s);
  if (scoreTopLabel) scoreTopLabel->Text().text = engine().localization().FormatN0(top);
  for (size_t i = 0; i < scoreBars.size(); ++i) {
    const bool shown = i < scores.size();
    scoreBars[i]->SetActive(shown);
    if (!shown) continue;
    // A score of 0 still shows as a sliver: the game was played.
    float h = std::max(6.0f, areaH * static_cast<float>(scores[i]) / static_cast<float>(top));
    StandBar(scoreBars[i], areaH, h);
    // The latest game stands out.
    scoreBars[i]->Sprite().color = _game->accent.WithAlpha(i + 1 == scores.size() ? 1.0f : 0.7f);
  }
}

void StatisticsPanel::RefreshLevels(const stats::Histogram& histogram) {
  if (!levelArea) return;
  const std::vector<int>& counts = histogram.counts;
  auto& loc = engine().localization();
  const float areaH = levelArea->Rect().sizeDelta.y;
  int top = 1;
  for (int c : counts) top = std::max(top, c);
  for (size_t i = 0; i < levelBars.size(); ++i) {
    const bool shown = i < counts.size();
    levelBars[i]->SetActive(shown);
    levelCounts[i]->SetActive(shown);
    levelLabels[i]->SetActive(shown);
    if (!shown) continue;
    const int c = counts[i];
    // A level group nobody reached keeps a line of 4, and a reached one gets at least 10, so the
    // two stay distinct: 1 game against a top of 50 in an area of 200 would be only 4 high.
    float h = c == 0 ? 4.0f : std::max(10.0f, areaH * c / static_cast<float>(top));
    StandBar(levelBars[i], areaH, h);
    levelBars[i]->Sprite().color = _game->accent;
    levelCounts[i]->Text().text = c == 0 ? "" : loc.FormatN0(c);
    // The count rides 46 above its bar's top edge. It is placed from the area's own position, so
    // both must be measured from the same origin.
    levelCounts[i]->Rect().anchoredPosition.y =
        levelArea->Rect().anchoredPosition.y + areaH - h - 46;
    // With 3 levels to a bar, the bar at index 2 covers levels 7 to 9 and is labelled 7.
    const int first = static_cast<int>(i) * histogram.width + 1;
    // A bar of several levels is labelled with its first; numbers of three digits would touch,
    // so then every other bar is.
    const bool crowded = static_cast<int>(counts.size()) * histogram.width >= 100;
    levelLabels[i]->Text().text = crowded && i % 2 == 1 ? "" : std::to_string(first);
  }
}

void StatisticsPanel::RefreshCalendar(const std::vector<int64_t>& finishedDays) {
  auto& loc = engine().localization();
  const int64_t today = engine().calendar().Today();
  // The last column is this week (Monday to Sunday); the first seven weeks before it.
  const int64_t firstMonday = today - engine::Weekday(today) - 7 * (kWeeks - 1);
  // Cells run down each week before the next: index 9 is the second week's Wednesday. If today is
  // day 20820, a Saturday, the first cell is 20820 - 5 - 49 = 20766.
  for (size_t i = 0; i < dayCells.size(); ++i) {
    const int week = static_cast<int>(i) / 7, weekday = static_cast<int>(i) % 7;
    const int64_t day = firstMonday + week * 7 + weekday;
    const bool future = day > today;
    const bool done =
        std::find(finishedDays.begin(), finishedDays.end(), day) != finishedDays.end();
    dayCells[i]->SetActive(!future);
    dayChecks[i]->SetActive(!future && done);
    dayCells[i]->Sprite().color = _game->accent.WithAlpha(done || day == today ? 1.0f : 0.22f);
    // Today has full colour either way, so the ring is what tells an unfinished today from a
    // finished one.
    dayCells[i]->Sprite().sprite = day == today && !done ? "ring" : "roundrect";
  }
  // If the translation has fewer initials than there are labels, the remaining labels are blank.
  const std::vector<std::string> initials = engine::Words(loc.Get(kStrings, "WeekdayInitials"));
  for (size_t i = 0; i < weekdayLabels.size(); ++i)
    weekdayLabels[i]->Text().text = i < initials.size() ? initials[i] : "";
  if (streakValue)
    streakValue->Text().text =
        loc.Get(kStrings, "DailyStreak") + " " + loc.FormatN0(daily::Streak(finishedDays, today));
  if (longestValue)
    longestValue->Text().text =
        loc.Get(kStrings, "StatsLongest") + " " + loc.FormatN0(daily::LongestStreak(finishedDays));
}

}  // namespace shell
