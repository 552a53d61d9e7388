/*
 * Links a scene to the platform's leaderboards and achievements. Bind comes first, as it looks up
 * the managers and the service the other methods use; Activate then starts the sign-in. Values
 * travel both ways: loaded leaderboard entries can raise the saved bests and their labels, while
 * GooglePlayServiseGonder reports scores and levels above the day's bests held in Manager.
 * Achievements with a lasting sent mark go through GooglePlayAchievementGonder. Without a service
 * nothing is sent or loaded.
 */
#include "framework/GameServices.h"

#include <charconv>

#include "engine/Engine.h"
#include "framework/Manager.h"
#include "framework/PlayerPrefsManager.h"
#include "framework/UI_Manager.h"
#include "framework/UiParts.h"
#include "services/GamesService.h"

void GameServices::Bind(engine::Behaviour& owner) {
  _owner = &owner.gameObject();
  _engine = &owner.engine();
  _manager = owner.scene().FindObjectOfType<Manager>();
  _ui_Manager = owner.scene().FindObjectOfType<UI_Manager>();
  _playerPrefsManager = owner.scene().FindObjectOfType<PlayerPrefsManager>();
  _service = _engine->Get<services::GamesService>();
  // Each binding starts unconnected; only the sign-in callback sets the flag.
  isConnectedToGoogleServices = false;
}

void GameServices::Activate() {
  if (!_service) return;
  _service->Activate(true);
  ConnectToGoogleServices();
}

void GameServices::ConnectToGoogleServices() {
  if (!_service) return;
  if (!isConnectedToGoogleServices) {
    // The sign-in may complete after this scene is gone.
    _service->SignIn([this, owner = _owner](bool success) {
      // The captured owner is tested before any member is touched, because the answer can arrive
      // late.
      if (!owner) return;
      isConnectedToGoogleServices = success;
      GetGoogleHighScores();
    });
  }
  // Serves a service that is already signed in. Otherwise this returns at once, and the callback
  // does the loading.
  GetGoogleHighScores();
}

// The whole trimmed text must be a number that fits an int: " 42 " gives 42, while "12a", an empty
// text or an overflow gives 0. A 0 cannot raise a best score of 0 or more, so unreadable text
// changes nothing.
int GameServices::ParseEntryText(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t");
  size_t end = text.find_last_not_of(" \t");
  if (begin == std::string::npos) return 0;
  const char* first = text.data() + begin;
  const char* last = text.data() + end + 1;
  // std::from_chars does not accept a leading plus sign.
  if (*first == '+') ++first;
  int value = 0;
  auto [p, ec] = std::from_chars(first, last, value);
  return ec == std::errc() && p == last ? value : 0;
}

void GameServices::GetGoogleHighScores() {
  if (!_service || !_service->IsSignedIn()) return;
  // The two loads complete independently, in either order.
  _service->LoadPlayerEntry(config.highScore,
                            [this, owner = _owner](std::optional<services::LeaderboardEntry> e) {
                              if (owner && e)
                                TakeLeaderboardScore(ParseEntryText(e->formattedValue));
                            });
  _service->LoadPlayerEntry(config.highLevel,
                            [this, owner = _owner](std::optional<services::LeaderboardEntry> e) {
                              if (owner && e)
                                TakeLeaderboardLevel(ParseEntryText(e->formattedValue));
                            });
}

void GameServices::TakeLeaderboardScore(int value) {
  // Read again from the store, since the saved best may have risen while the load was under way.
  _manager->bestScore = _playerPrefsManager->GetBestScore();
  if (value <= _manager->bestScore) return;
  // A reinstalled app recovers its best score from the leaderboard.
  _manager->bestScore = value;
  _playerPrefsManager->SetBestScore(_manager->bestScore);
  // During the tutorial the new best is saved, but the label stays as it is.
  if (_manager->_isTutorialActive) return;
  if (auto* t = TextInChildren(_ui_Manager->bestScoreText))
    t->text = _engine->localization().FormatN0(_manager->bestScore);
}

// Works as TakeLeaderboardScore does, for the level.
void GameServices::TakeLeaderboardLevel(int value) {
  _manager->bestLevel = _playerPrefsManager->GetBestLevel();
  if (value <= _manager->bestLevel) return;
  _manager->bestLevel = value;
  _playerPrefsManager->SetBestLevel(_manager->bestLevel);
  if (_manager->_isTutorialActive) return;
  if (auto* t = TextInChildren(_ui_Manager->bestLevelText))
    t->text = _engine->localization().FormatN0(_manager->bestLevel);
}

void GameServices::GooglePlayServiseGonder(int64_t score) {
  auto& log = _engine->log();
  log.Info("GooglePlayServiseGonder çalıştı");
  Manager& m = *_manager;
  bool hasRush = !config.highScoreRush.empty();

  if (config.tiersOnEveryReport) {
    // Tested before the day's bests move, so a score made while unconnected still counts as new in
    // a later call.
    if (!isConnectedToGoogleServices) return;
    // Rush values have leaderboards and day's bests of their own. A game without a rush
    // leaderboard reports to the normal ones even in rush mode.
    if (hasRush && m._isRushModeActive) {
      if (m.bestScoreRush_Today < score) {
        log.Info("Günlük Rush Skor Yenilendi Google gönderilecek ");
        m.bestScoreRush_Today = score;
        if (_service) _service->ReportScore(score, config.highScoreRush);
      }
      if (m.bestLevelRush_Today < m.Level) {
        log.Info("Günlük Rush Level Yenilendi Google gönderilecek ");
        m.bestLevelRush_Today = m.Level;
        if (_service) _service->ReportScore(m.Level, config.highLevelRush);
      }
    } else {
      if (m.bestScore_Today < score) {
        log.Info("Günlük Skor Yenilendi Google gönderilecek ");
        m.bestScore_Today = score;
        if (_service) _service->ReportScore(score, config.highScore);
      }
      if (m.bestLevel_Today < m.Level) {
        log.Info("Günlük Level Yenilendi Google gönderilecek ");
        m.bestLevel_Today = m.Level;
        if (_service) _service->ReportScore(m.Level, config.highLevel);
      }
    }
    // Checked on every report, new leaderboard values or not.
    ReportScoreAchievement(score);
    return;
  }

  // In this mode the score tiers are checked only when the day's best score rises, and rush mode
  // plays no part. Score and level are compared separately, so either can be reported alone.
  if (m.bestScore_Today < score && isConnectedToGoogleServices) {
    log.Info("Günlük Skor Yenilendi Google gönderilecek ");
    m.bestScore_Today = score;
    if (_service) _service->ReportScore(score, config.highScore);
    ReportScoreAchievement(score);
  }
  if (m.bestLevel_Today < m.Level && isConnectedToGoogleServices) {
    m.bestLevel_Today = m.Level;
    if (_service) _service->ReportScore(m.Level, config.highLevel);
  }
}

void GameServices::ReportScoreAchievement(int64_t score) {
  // The first tier reached ends the search, so the tiers must be listed from the highest down.
  // With tiers at 100 and 50, a score of 70 reports only the second.
  for (const auto& tier : config.scoreTiers) {
    if (score < tier.minimumScore) continue;
    GooglePlayAchievementGonder(tier.achievement);
    return;
  }
}

void GameServices::GooglePlayAchievementGonder(const std::string& achievement) {
  if (!isConnectedToGoogleServices || _manager->_isTutorialActive) return;
  // The saved mark limits each achievement to one report, across scenes and runs.
  if (_playerPrefsManager->GetPlayGamesAchievementIsSended(achievement) == 1) return;
  if (_service) _service->ReportProgress(achievement, 100.0);
  // Marked at once, before the service answers: a failed report is not retried.
  _playerPrefsManager->SetPlayGamesAchievementIsSended(achievement);
}

// The two parts differ: comboAchievement is sent once, while comboMaster gains a step on each
// call. With stepNeedsConnection false, the step goes to the service even before the sign-in has
// been confirmed.
void GameServices::ComboAchievementGonder(const std::string& comboAchievement,
                                          const std::string& comboMaster,
                                          bool stepNeedsConnection) {
  if (stepNeedsConnection && !isConnectedToGoogleServices) return;
  GooglePlayAchievementGonder(comboAchievement);
  if (_service) _service->IncrementAchievement(comboMaster, 1);
}

void GameServices::LevelAchievementGonder(int level, const std::string& lv25,
                                          const std::string& lv50) {
  // One achievement at most per call: 50 and above tries only lv50, 25 to 49 tries lv25, and 24 or
  // less tries none.
  if (level >= 50)
    GooglePlayAchievementGonder(lv50);
  else if (level > 24)
    GooglePlayAchievementGonder(lv25);
}

void GameServices::LeaderBoardGoster() {
  if (_service && _service->IsSignedIn()) {
    // A best reached before the sign-in completed (or on another run without one) was never
    // reported; the service keeps the higher value, so the screen shows at least the saved bests.
    if (_playerPrefsManager) {
      if (int64_t best = _playerPrefsManager->GetBestScore(); best > 0)
        _service->ReportScore(best, config.highScore);
      if (int best = _playerPrefsManager->GetBestLevel(); best > 1)
        _service->ReportScore(best, config.highLevel);
    }
    _service->ShowLeaderboards();
    return;
  }
  // The sign-in started here does not open the leaderboards when it succeeds; the player has to
  // ask again.
  if (_ui_Manager) SetActiveIfPresent(_ui_Manager->cantAccessToRankPanel, true);
  ConnectToGoogleServices();
}
