#include "shell/MenuWidgets.h"

#include <algorithm>

#include "engine/Engine.h"
#include "framework/DailyChallenge.h"
#include "framework/GameStatistics.h"
#include "framework/PlayerPrefsManager.h"

namespace shell {

GameStats ReadGameStats(const engine::PreferenceStore& prefs, const std::string& prefix) {
  GameStats stats;
  // The same keys and defaults the game's own save store uses for its best values.
  if (prefs.HasKey(prefix + "bScrLong")) {
    bool repaired = false;
    stats.bestScore =
        PlayerPrefsManager::ScoreFromText(prefs.GetString(prefix + "bScrLong", "0"), repaired);
  } else {
    // A save of the older format, not yet converted by the game's scene.
    stats.bestScore = std::max(0, prefs.GetInt(prefix + "sbscr", 0));
  }
  stats.bestLevel = PlayerPrefsManager::BestLevelFromValue(prefs.GetInt(prefix + "sblvl", 1));
  return stats;
}

// --- GameCard ------------------------------------------------------------------------------

bool GameCard::Available() const {
  return engine().HasScene(sceneName);
}

void GameCard::Start() {
  bool available = Available();
  if (playIcon) playIcon->Sprite().sprite = available ? "icon_play" : "icon_lock";
  if (playCircle && !available) playCircle->Sprite().color.a = 0.35f;
  if (comingSoonText) comingSoonText->SetActive(!available);
  for (auto* part : {dailyButton, statsButton})
    if (part) part->SetActive(available && game);
  Refresh();
}

void GameCard::Update() {
  // Numbers are written with the selected language's separators; the daily's state is the day's.
  if (_shownVersion != engine().localization().Version() ||
      _shownDay != engine().calendar().Today())
    Refresh();
}

void GameCard::Refresh() {
  auto& loc = engine().localization();
  _shownVersion = loc.Version();
  _shownDay = engine().calendar().Today();
  GameStats stats = ReadGameStats(engine().prefs(), keyPrefix);
  // A game played shows its bests where a new player reads what the game is.
  const bool played = Available() && (stats.bestScore > 0 || stats.bestLevel > 1 ||
                                      engine().prefs().HasKey(stats::Key(keyPrefix)));
  if (taglineText) taglineText->SetActive(!played);
  for (auto* stat : {bestScoreText, bestScoreIcon, bestLevelText})
    if (stat) stat->SetActive(played);
  if (statsButton) statsButton->SetActive(played && game);
  if (dailyText && game && Available()) {
    daily::Daily d(engine(), *game);
    std::string text;
    switch (d.StateToday()) {
      case daily::State::NotPlayed:
        text = loc.Get("Strings", "DailyCardNew");
        break;
      case daily::State::InProgress:
        text = loc.Get("Strings", "DailyCardInProgress");
        break;
      case daily::State::Practice:
        text = loc.Get("Strings", "DailyCardPractice");
        break;
      case daily::State::Done: {
        text = loc.Get("Strings", "DailyCardDone");
        const daily::Book book = d.ReadBook();
        const std::string score = loc.FormatN0(book.ResultOf(d.Today())->score);
        if (auto at = text.find("{score}"); at != std::string::npos) text.replace(at, 7, score);
        break;
      }
    }
    dailyText->Text().text = text;
  }
  if (bestScoreText)
    bestScoreText->Text().text =
        loc.Get("Strings", "BestScore") + " " + loc.FormatN0(stats.bestScore);
  if (bestLevelText)
    bestLevelText->Text().text =
        loc.Get("Strings", "BestLevel") + " " + loc.FormatN0(stats.bestLevel);
}

// --- Toast ---------------------------------------------------------------------------------

void Toast::Show(const std::string& text) {
  if (label) label->Text().text = text;
  _left = kSeconds;
  gameObject().SetActive(true);
  SetAlpha(1);
  gameObject().Anim().SetTrigger("pop");
}

void Toast::Update() {
  _left -= engine().clock().RealDeltaTime();
  if (_left <= 0) {
    _left = 0;
    gameObject().SetActive(false);
    return;
  }
  SetAlpha(std::min(1.0f, _left / kFade));
}

void Toast::SetAlpha(float alpha) {
  if (gameObject().sprite) gameObject().sprite->color.a = 0.92f * alpha;
  if (label && label->text) label->text->color.a = alpha;
}

// --- ScrollThumb ---------------------------------------------------------------------------

void ScrollThumb::LateUpdate() {
  if (!area || !area->scroll || area->Children().empty()) return;
  const engine::GameObject* content = area->Children().front();
  float view = scene().PlaceOnCanvas(*area).rect.h;
  float contentH = area->scroll->contentHeight > 0 ? area->scroll->contentHeight
                   : content->rect                 ? content->rect->sizeDelta.y
                                                   : 0;
  auto& sprite = gameObject().Sprite();
  sprite.enabled = contentH > view + 1;
  if (!sprite.enabled) return;
  // The thumb's share of the track is the visible share of the content.
  auto& r = gameObject().Rect();
  float track = gameObject().Parent() ? scene().PlaceOnCanvas(*gameObject().Parent()).rect.h : view;
  float thumb = std::max(60.0f, track * view / contentH);
  r.anchorMin = r.anchorMax = {0.5f, 0};
  r.pivot = {0.5f, 0};
  r.sizeDelta.y = thumb;
  r.anchoredPosition = {0, (1 - area->scroll->value) * (track - thumb)};
}

// --- ToggleCheck ---------------------------------------------------------------------------

void ToggleCheck::LateUpdate() {
  if (check && gameObject().toggle) check->SetActive(gameObject().toggle->isOn);
}

// --- text height ---------------------------------------------------------------------------

namespace {
// Code points of a UTF-8 string.
size_t CodePoints(const std::string& s, size_t begin, size_t end) {
  size_t n = 0;
  for (size_t i = begin; i < end; ++i)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) ++n;
  return n;
}
}  // namespace

float EstimateTextHeight(const std::string& text, float fontSize, float width) {
  // DejaVu Sans averages a little over half an em per character in running text; a line is
  // about 1.17 em apart.
  const float charWidth = 0.55f * fontSize;
  const float lineSkip = 1.17f * fontSize;
  size_t perLine = std::max<size_t>(1, static_cast<size_t>(width / charWidth));
  size_t lines = 0, begin = 0;
  while (begin <= text.size()) {
    size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    size_t chars = CodePoints(text, begin, end);
    // Word wrapping leaves part of a line empty: count about one word per line more.
    lines += chars == 0 ? 1 : (chars + chars / perLine * 6 + perLine - 1) / perLine;
    begin = end + 1;
  }
  return lines * lineSkip + fontSize;
}

}  // namespace shell
