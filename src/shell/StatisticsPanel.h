#pragma once

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "framework/GameInfo.h"
#include "framework/GameStatistics.h"

namespace shell {

// The menu's panel of a game's statistics: games played, best, average and time played; the last
// 30 scores as bars, the levels reached as a histogram, and the daily challenge's last 8 weeks
// as a calendar with the streaks. Built by the menu scene; this fills it in.
class StatisticsPanel : public engine::Behaviour {
 public:
  static constexpr int kScoreBars = 30;
  static constexpr int kLevelBars = 12;  // levels share a bar when there are more
  static constexpr int kWeeks = 8;

  engine::GameObject* title = nullptr;
  // Games, best, average, time played.
  engine::GameObject* tileValues[4] = {};
  engine::GameObject* emptyText = nullptr;
  // The parts shown only once a game was played.
  std::vector<engine::GameObject*> charts;

  // The last scores: the area the bars stand in, the bars, the top value's label.
  engine::GameObject* scoreArea = nullptr;
  std::vector<engine::GameObject*> scoreBars;
  engine::GameObject* scoreTopLabel = nullptr;
  // Levels reached: the area, the bars, their counts above and their levels below.
  engine::GameObject* levelArea = nullptr;
  std::vector<engine::GameObject*> levelBars, levelCounts, levelLabels;
  // The calendar: week columns of seven days (Monday first, today in the last column), a check
  // in the days with a finished daily; the weekday initials; the streaks.
  std::vector<engine::GameObject*> dayCells, dayChecks;
  std::vector<engine::GameObject*> weekdayLabels;
  engine::GameObject* streakValue = nullptr;
  engine::GameObject* longestValue = nullptr;

  void Open(const GameInfo* game);
  void Close();
  void Update() override;
  void Refresh();
  const GameInfo* game() const { return _game; }

 private:
  void RefreshScores(const std::vector<int64_t>& scores);
  void RefreshLevels(const stats::Histogram& histogram);
  void RefreshCalendar(const std::vector<int64_t>& finishedDays);

  const GameInfo* _game = nullptr;
  uint64_t _shownVersion = 0;
  int64_t _shownDay = 0;
};

}  // namespace shell
