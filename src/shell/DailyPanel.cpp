/*
 * Fills and drives the menu panel for one game's daily challenge. Open stores the game and calls
 * Refresh, which builds a daily::Daily, reads state, book and share text from it and writes them
 * into the labels. Update repeats that when the language version or the day moves away from what
 * Refresh last recorded. PlayButton and ShareButton build their own Daily at the press, so they
 * don't depend on what the labels show.
 */
#include "shell/DailyPanel.h"

#include "engine/Engine.h"
#include "framework/DailyChallenge.h"
#include "services/ShareService.h"

namespace shell {

namespace {
constexpr const char* kStrings = "Strings";
}  // namespace

void DailyPanel::Open(const GameInfo* game) {
  if (!game) return;
  _game = game;
  gameObject().SetActive(true);
  Refresh();
}

void DailyPanel::Close() {
  gameObject().SetActive(false);
}

void DailyPanel::Update() {
  // A change of language, or midnight, while the panel shows.
  if (_game && (_shownVersion != engine().localization().Version() ||
                _shownDay != engine().calendar().Today()))
    Refresh();
}

// The labels and boxes written here are used without a null test, so they must be wired before
// Open is called.
void DailyPanel::Refresh() {
  if (!_game) return;
  auto& loc = engine().localization();
  _shownVersion = loc.Version();
  daily::Daily d(engine(), *_game);
  const int64_t today = d.Today();
  // Update compares this with calendar().Today(); both must mean the same day, or the panel would
  // be rewritten at each Update.
  _shownDay = today;
  const daily::State state = d.StateToday();
  const daily::Book book = d.ReadBook();

  title->Text().text = loc.Get(kStrings, _game->titleEntry) + " · " + loc.Get(kStrings, "Daily");
  dateText->Text().text = daily::FormatDay(today, loc.SelectedCode());
  const char* badge = state == daily::State::Done         ? "DailyDone"
                      : state == daily::State::InProgress ? "DailyInProgress"
                      : state == daily::State::Practice   ? "DailyPractice"
                                                          : "DailyNotPlayed";
  stateBadge->Text().text = loc.Get(kStrings, badge);
  // Done and Practice share this note and, below, the play label; the badge tells them apart.
  const char* note = state == daily::State::Done || state == daily::State::Practice
                         ? "DailyPracticeNote"
                     : state == daily::State::InProgress ? "DailyInProgressNote"
                                                         : "DailyRules";
  noteText->Text().text = loc.Get(kStrings, note);

  const daily::Result* result = book.ResultOf(today);
  resultText->SetActive(result != nullptr);
  if (result)
    resultText->Text().text = loc.Get(kStrings, "DailyScore") + " " + loc.FormatN0(result->score) +
                              " · " + loc.Get(kStrings, "BestLevel") + " " +
                              loc.FormatN0(result->level);
  // Without a games list the all-games figure falls back to this game's own streak.
  streakText->Text().text =
      loc.Get(kStrings, "DailyStreak") + " " + loc.FormatN0(d.CurrentStreak()) + " · " +
      loc.Get(kStrings, "DailyAllGames") + " " +
      loc.FormatN0(games ? daily::Daily::OverallStreak(engine(), *games) : d.CurrentStreak());

  // An empty share text hides both the box and the button. ShareButton asks again for the current
  // day, so a press just after midnight sends nothing if the new day has no text.
  const std::string share = d.ShareText(today);
  shareBox->SetActive(!share.empty());
  shareButton->SetActive(!share.empty());
  shareText->Text().text = share;
  const char* play = state == daily::State::InProgress  ? "DailyContinue"
                     : state == daily::State::NotPlayed ? "DailyPlay"
                                                        : "DailyPractice";
  playLabel->Text().text = loc.Get(kStrings, play);
}

void DailyPanel::PlayButton() {
  if (!_game || !_game->Built() || !engine().HasScene(_game->scene)) return;
  daily::Daily(engine(), *_game).RequestForNextScene();
  engine().LoadScene(_game->scene);
}

void DailyPanel::ShareButton() {
  if (!_game) return;
  auto& loc = engine().localization();
  const std::string text = daily::Daily(engine(), *_game).ShareText(engine().calendar().Today());
  if (text.empty()) return;
  engine().log().Info("Daily: share text = " + text);
  auto* share = engine().Get<services::ShareService>();
  if (!share) {
    engine().log().Info("DailyPanel: no share service in this build");
    return;
  }
  share->ShareText(loc.Get(kStrings, _game->titleEntry) + " · " + loc.Get(kStrings, "Daily"), text);
}

}  // namespace shell
