/*
 * Plays the part of an online games service on the desktop: sign-in, scores and achievements live
 * in maps in memory, backed by the service state, and are shown on an in-app card. Reports and the
 * two screens need a completed sign-in first; a report is otherwise answered with false. Stored
 * data is merged in lazily by EnsureLoaded before the maps are used, and each accepted change is
 * written back at once. Callbacks go through the completion queue, some after a set delay, and are
 * dropped if the service is gone by then.
 */
#include "services/DesktopGamesService.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/Engine.h"
#include "services/CardUi.h"

namespace services {

namespace {

// The player's own row among the others: a warmer tint of the rows' colour.
constexpr engine::Color kMineRow = engine::Color::Hex(0xffe9a8);

using engine::Color;

// Sits on the root of the games screen, so closing it takes down the backdrop with the card on it.
class ScreenView : public engine::Behaviour {
 public:
  void Close() { scene().Destroy(&gameObject()); }
};

}  // namespace

DesktopGamesService::DesktopGamesService(engine::Engine& engine, CompletionQueue& queue,
                                         std::shared_ptr<ServiceState> state)
    : _engine(engine), _queue(queue), _state(std::move(state)) {}

DesktopGamesService::~DesktopGamesService() = default;

void DesktopGamesService::Debug(const std::string& line) const {
  if (_debugLog) _engine.log().Info("GamesService (desktop): " + line);
}

void DesktopGamesService::EnsureLoaded() {
  if (_loaded || !_state) return;
  std::optional<ServiceState::Games> stored = _state->LoadGames();
  if (!stored) return;  // on memory for now; tried again at the next use
  _loaded = true;
  // What was reported while on memory is kept where it is the better one.
  for (auto& [id, best] : stored->scores) _scores[id] = std::max(_scores[id], best);
  // Each field keeps the further value, not a sum: 5 steps counted in memory and 12 in the store
  // give 12. An achievement unlocked on either side stays unlocked.
  for (auto& [id, s] : stored->achievements) {
    Achievement& a = _achievements[id];
    a.progress = std::max(a.progress, s.progress);
    a.steps = std::max(a.steps, s.steps);
    a.unlocked = a.unlocked || s.unlocked;
  }
}

void DesktopGamesService::Saved(const std::optional<std::string>& error, const char* what) {
  // Logs only the first failure of a series, so a store that keeps failing does not fill the log.
  // One successful write ends the series, and scores and achievements share the flag.
  if (error && !_writeFailed)
    _engine.log().Info(std::string("GamesService (desktop): cannot save ") + what + ": " + *error);
  _writeFailed = error.has_value();
}

void DesktopGamesService::SaveScore(const std::string& id, int64_t best) {
  if (_state) Saved(_state->SaveScore(id, best), "a score");
}

void DesktopGamesService::SaveAchievement(const std::string& id, const Achievement& a) {
  if (_state) Saved(_state->SaveAchievement(id, a), "an achievement");
}

void DesktopGamesService::Finish(Done done, bool ok) {
  if (!done) return;
  // The weak reference lets the queued answer notice that the service has been destroyed, in which
  // case `done` is not called.
  std::weak_ptr<bool> alive = _alive;
  _queue.Post([alive, done = std::move(done), ok] {
    if (!alive.expired()) done(ok);
  });
}

void DesktopGamesService::Activate(bool debugLog) {
  // Set before anything else so that the "activated" line below already obeys it.
  _debugLog = debugLog;
  EnsureLoaded();
  Debug("activated");
}

void DesktopGamesService::SignIn(std::function<void(bool)> done) {
  std::weak_ptr<bool> alive = _alive;
  _queue.Post(
      [this, alive, done = std::move(done)] {
        // Checked before any member is touched, because `this` is dangling once the service is
        // gone.
        if (alive.expired()) return;
        // The answer is read when the delay ends, not when SignIn was called, so a change to
        // `signInAnswer` in between still counts. Until then reports are refused.
        _signedIn = signInAnswer;
        Debug(_signedIn ? "signed in as " + playerName : std::string("sign-in failed"));
        if (done) done(_signedIn);
      },
      signInSeconds);
}

void DesktopGamesService::ReportScore(int64_t score, const std::string& leaderboardId, Done done) {
  if (!_signedIn) return Finish(std::move(done), false);
  // The stored best must be in the map before the comparison, or a lower score would pass for a
  // new best.
  EnsureLoaded();
  auto it = _scores.find(leaderboardId);
  // A first score is taken whatever its value; after that only a strictly higher one is. With 300
  // on record, 250 or another 300 writes nothing, yet the caller still gets true, since the report
  // itself was accepted.
  bool better = it == _scores.end() || it->second < score;
  Debug("score " + std::to_string(score) + " to " + leaderboardId + (better ? " (new best)" : ""));
  if (better) {
    _scores[leaderboardId] = score;
    SaveScore(leaderboardId, score);
  }
  Finish(std::move(done), true);
}

void DesktopGamesService::ReportProgress(const std::string& achievementId, double progress,
                                         Done done) {
  if (!_signedIn) return Finish(std::move(done), false);
  EnsureLoaded();
  Achievement& a = _achievements[achievementId];
  // Progress is a percentage that never goes down: 40 after 60 leaves 60, and 130 counts as 100.
  a.progress = std::max(a.progress, std::clamp(progress, 0.0, 100.0));
  // Reaching 100 unlocks, and nothing here locks it again.
  a.unlocked = a.unlocked || a.progress >= 100;
  Debug("achievement " + achievementId + " at " + std::to_string(a.progress));
  SaveAchievement(achievementId, a);
  Finish(std::move(done), true);
}

void DesktopGamesService::IncrementAchievement(const std::string& achievementId, int steps,
                                               Done done) {
  // Steps can only be added, so zero or a negative count is refused like a report without sign-in.
  if (!_signedIn || steps <= 0) return Finish(std::move(done), false);
  EnsureLoaded();
  Achievement& a = _achievements[achievementId];
  // Steps are counted apart from the percentage; neither `progress` nor `unlocked` changes here.
  a.steps += steps;
  Debug("achievement " + achievementId + " now " + std::to_string(a.steps) + " steps");
  SaveAchievement(achievementId, a);
  Finish(std::move(done), true);
}

void DesktopGamesService::LoadPlayerEntry(
    const std::string& leaderboardId, std::function<void(std::optional<LeaderboardEntry>)> done) {
  std::weak_ptr<bool> alive = _alive;
  _queue.Post(
      [this, alive, leaderboardId, done = std::move(done)] {
        if (alive.expired()) return;
        // Everything is looked up when the delay ends, so a score reported while the request was
        // waiting is included. The entry stays empty without a sign-in or without a score on that
        // board.
        EnsureLoaded();
        std::optional<LeaderboardEntry> entry;
        auto it = _scores.find(leaderboardId);
        if (_signedIn && it != _scores.end())
          entry = LeaderboardEntry{it->second, std::to_string(it->second), 1, playerName};
        if (done) done(entry);
      },
      loadSeconds);
}

const std::map<std::string, int64_t>& DesktopGamesService::Scores() {
  EnsureLoaded();
  return _scores;
}

const std::map<std::string, DesktopGamesService::Achievement>& DesktopGamesService::Achievements() {
  EnsureLoaded();
  return _achievements;
}

// Turns an id into a readable title: a known prefix goes, words get a capital, one underscore
// becomes a space and a longer run a dot separator. "achievement_first_win__rush" becomes "First
// Win · Rush".
std::string DesktopGamesService::DisplayName(const std::string& id) {
  std::string name = id;
  for (const char* prefix : {"leaderboard_", "achievement_"})
    if (name.rfind(prefix, 0) == 0) name = name.substr(std::string(prefix).size());
  std::string out;
  bool wordStart = true;
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '_') {
      // When only underscores remain, the search gives npos and `i + run` comes back to npos, so
      // the check below ends the loop and trailing underscores leave no separator.
      size_t run = name.find_first_not_of('_', i) - i;
      if (i + run >= name.size()) break;
      out += run >= 2 ? " \u00b7 " : " ";
      // Stops on the last underscore of the run; the loop's own increment then reaches the next
      // word.
      i += run - 1;
      wordStart = true;
      continue;
    }
    char c = name[i];
    out += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    wordStart = false;
  }
  return out;
}

// Splits a board id into a name and a detail line around the kind of record it keeps.
// "lb_blocks_high_score_rush" gives the game "blocks" and the mode "rush", so the row is named
// "Blocks" and its detail joins the texts for best score and rush. An id with neither kind becomes
// a name alone, with no detail.
DesktopGamesService::Row DesktopGamesService::LeaderboardRow(const std::string& id,
                                                             int64_t best) const {
  auto& l10n = _engine.localization();
  std::string name = id;
  for (const char* prefix : {"leaderboard_", "lb_"})
    if (name.rfind(prefix, 0) == 0) name = name.substr(std::string(prefix).size());
  Row row;
  row.value = l10n.FormatN0(best);
  // "<game>_high_score_rush": the game, what the board keeps, and its mode.
  for (auto [kind, entry] : {std::pair{"high_score", "LeaderboardBestScore"},
                             std::pair{"high_level", "LeaderboardBestLevel"}}) {
    size_t at = name.find(kind);
    if (at == std::string::npos) continue;
    std::string game = name.substr(0, at);
    std::string mode = name.substr(at + std::string(kind).size());
    // Strips the underscores that joined the parts. A string made only of underscores, or an empty
    // one, ends up empty, which the checks below rely on.
    auto trim = [](std::string& s) {
      s.erase(0, s.find_first_not_of('_'));
      s.erase(s.find_last_not_of('_') + 1);
    };
    trim(game);
    trim(mode);
    // An id that starts with the kind has no game part, so the whole remaining name serves as the
    // title: "high_score_rush" shows as "High Score Rush".
    row.name = game.empty() ? DisplayName(name) : DisplayName(game);
    row.detail = l10n.Get("Strings", entry);
    if (!mode.empty())
      row.detail += " \u00b7 " +
                    (mode == "rush" ? l10n.Get("Strings", "LeaderboardRush") : DisplayName(mode));
    return row;
  }
  row.name = DisplayName(id);
  return row;
}

void DesktopGamesService::ShowLeaderboards() {
  if (!_signedIn) {
    _engine.log().Info("GamesService (desktop): the leaderboards need a signed-in player");
    return;
  }
  std::vector<Row> rows;
  for (auto& [id, best] : Scores()) rows.push_back(LeaderboardRow(id, best));
  auto& l10n = _engine.localization();
  OpenScreen(l10n.Get("Strings", "LeaderboardsTitle"), l10n.Get("Strings", "LeaderboardsEmpty"),
             rows);
}

void DesktopGamesService::ShowAchievements() {
  if (!_signedIn) {
    _engine.log().Info("GamesService (desktop): the achievements need a signed-in player");
    return;
  }
  auto& l10n = _engine.localization();
  std::vector<Row> rows;
  for (auto& [id, a] : Achievements()) {
    std::string state = l10n.Get("Strings", "AchievementSteps");
    if (auto at = state.find("{0}"); at != std::string::npos)
      state.replace(at, 3, std::to_string(a.steps));
    // An unlocked achievement shows only that; otherwise counted steps win over the percentage,
    // which appears when there are no steps. The cast cuts decimals, so 66.7 reads "66%" and 99.9
    // does not yet read as 100.
    if (a.unlocked)
      state = l10n.Get("Strings", "AchievementUnlocked");
    else if (a.steps == 0)
      state = std::to_string(static_cast<int>(a.progress)) + "%";
    rows.push_back({DisplayName(id), "", state});
  }
  OpenScreen(l10n.Get("Strings", "AchievementsTitle"), l10n.Get("Strings", "AchievementsEmpty"),
             rows);
}

// In the look of the app's panels: a white card with a title, a list of rows and a close button.
void DesktopGamesService::OpenScreen(const std::string& title, const std::string& empty,
                                     const std::vector<Row>& rows, const std::vector<Tab>& tabs) {
  engine::Scene* scene = _engine.scene();
  if (!scene) return;
  // The screen is found by its name, so opening one replaces whatever games screen is already up
  // instead of stacking on it.
  if (auto* open = scene->Find("~GamesScreen")) scene->Destroy(open);
  auto& root = ui::Backdrop(*scene, "~GamesScreen", ui::kScreenOrder, ui::kCardBackdrop);
  auto& view = root.AddBehaviour<ScreenView>();
  constexpr float kTabsH = 130, kBottom = 230, kRowH = 150, kRowW = 780;
  const float kTop = tabs.empty() ? 200 : 200 + kTabsH;
  // At least one row high, which leaves room for the text of an empty list.
  float listWanted = std::max(kRowH, kRowH * static_cast<float>(rows.size()));
  // The card grows with its rows until 240 units short of the canvas height. Three rows without
  // tabs need 200 + 450 + 230 = 880; on a canvas 1920 high, ten rows would need 1930 and get 1680,
  // and the list scrolls.
  float panelH = std::min(_engine.CanvasSize().y - 240, kTop + listWanted + kBottom);
  auto& panel = ui::Card(*scene, root, "GamesScreenPanel", panelH);
  ui::Title(*scene, panel, "GamesScreenTitle", title, {0, -panelH / 2 + 100});
  // The tabs share the row width with gaps of 20: two tabs are 380 wide, centred at -200 and 200.
  // The empty case is split off because `size() - 1` is unsigned and would wrap, and the division
  // would be by zero.
  const float tabW = tabs.empty() ? 0 : (kRowW - 20 * (tabs.size() - 1)) / tabs.size();
  for (size_t i = 0; i < tabs.size(); ++i) {
    const engine::Vec2 at = {-kRowW / 2 + tabW / 2 + (tabW + 20) * i, -panelH / 2 + 250};
    if (tabs[i].chosen)
      ui::Button(*scene, panel, tabs[i].name, tabs[i].label, at, {tabW, 100}, ui::kCardBlue,
                 tabs[i].pick);
    else
      ui::SecondaryButton(*scene, panel, tabs[i].name, tabs[i].label, at, {tabW, 100},
                          tabs[i].pick);
  }

  // What the header and the close button leave over. It equals `listWanted` unless the card was
  // capped above; in the ten-row example it is 1250 for 1500 units of rows.
  float listH = panelH - kTop - kBottom;
  auto& area = scene->CreateUi("GamesScreenList", &panel);
  area.Rect().anchorMin = area.Rect().anchorMax = {0.5f, 0.5f};
  area.Rect().anchoredPosition = {0, -panelH / 2 + kTop + listH / 2};
  area.Rect().sizeDelta = {kRowW + 20, listH};
  area.scroll = std::make_unique<engine::ScrollArea>();
  auto& content = scene->CreateUi("GamesScreenRows", &area);
  // Stretched across the area and hung from its top edge, as y grows downwards here; the rows
  // below use the same top anchor and pivot, so row 2 starts at 300.
  content.Rect().anchorMin = {0, 0};
  content.Rect().anchorMax = {1, 0};
  content.Rect().pivot = {0.5f, 0};
  // Never shorter than the visible area; only the part beyond it is left to scroll.
  content.Rect().sizeDelta = {0, std::max(listH, listWanted)};
  if (rows.empty()) {
    auto& text = ui::Label(*scene, content, "GamesScreenEmpty", empty, {0, 0}, {kRowW, kRowH}, 42,
                           ui::kCardText);
    text.Rect().anchorMin = text.Rect().anchorMax = {0.5f, 0};
    text.Rect().pivot = {0.5f, 0};
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    auto& row = scene->CreateUi("GamesScreenRow" + std::to_string(i), &content);
    row.Rect().anchorMin = row.Rect().anchorMax = {0.5f, 0};
    row.Rect().pivot = {0.5f, 0};
    row.Rect().anchoredPosition = {0, kRowH * static_cast<float>(i)};
    // Rows are spaced by the full `kRowH`, so taking 16 off the height makes the gap between them.
    row.Rect().sizeDelta = {kRowW, kRowH - 16};
    row.Sprite().sprite = "roundrect";
    row.Sprite().radius = 32;
    row.Sprite().color = rows[i].mine ? kMineRow : ui::kCardSecondary;
    bool twoLines = !rows[i].detail.empty();
    // The name moves up by 22 to make room for a detail line and is centred without one. It spans
    // -370 to 110 and the value 115 to 365, so the two columns do not overlap; text too long for
    // its column shrinks instead of wrapping.
    auto& name = ui::Label(*scene, row, "Name", rows[i].name, {-130, twoLines ? -22.0f : 0.0f},
                           {480, 56}, 42, ui::kCardInk, true);
    name.Text().alignX = -1;
    name.Text().wrap = false;
    name.Text().shrinkToFit = true;
    if (twoLines) {
      auto& detail = ui::Label(*scene, row, "Detail", rows[i].detail, {-130, 28}, {480, 48}, 36,
                               ui::kCardText);
      detail.Text().alignX = -1;
      detail.Text().wrap = false;
      detail.Text().shrinkToFit = true;
    }
    auto& value =
        ui::Label(*scene, row, "Value", rows[i].value, {240, 0}, {250, 80}, 50, ui::kCardInk, true);
    value.Text().alignX = 1;
    value.Text().wrap = false;
    value.Text().shrinkToFit = true;
  }
  ui::Button(*scene, panel, "GamesScreenClose",
             _engine.localization().Get("Strings", "LeaderboardsClose"), {0, panelH / 2 - 120},
             {780, 150}, ui::kCardBlue, [&view] { view.Close(); });
}

}  // namespace services
