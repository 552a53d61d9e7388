#include "services/DesktopGamesService.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/Engine.h"
#include "services/CardUi.h"

namespace services {

namespace {

using engine::Color;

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
  for (auto& [id, s] : stored->achievements) {
    Achievement& a = _achievements[id];
    a.progress = std::max(a.progress, s.progress);
    a.steps = std::max(a.steps, s.steps);
    a.unlocked = a.unlocked || s.unlocked;
  }
}

void DesktopGamesService::Saved(const std::optional<std::string>& error, const char* what) {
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
  std::weak_ptr<bool> alive = _alive;
  _queue.Post([alive, done = std::move(done), ok] {
    if (!alive.expired()) done(ok);
  });
}

void DesktopGamesService::Activate(bool debugLog) {
  _debugLog = debugLog;
  EnsureLoaded();
  Debug("activated");
}

void DesktopGamesService::SignIn(std::function<void(bool)> done) {
  std::weak_ptr<bool> alive = _alive;
  _queue.Post(
      [this, alive, done = std::move(done)] {
        if (alive.expired()) return;
        _signedIn = true;
        Debug("signed in as " + playerName);
        if (done) done(true);
      },
      signInSeconds);
}

void DesktopGamesService::ReportScore(int64_t score, const std::string& leaderboardId, Done done) {
  if (!_signedIn) return Finish(std::move(done), false);
  EnsureLoaded();
  auto it = _scores.find(leaderboardId);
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
  a.progress = std::max(a.progress, std::clamp(progress, 0.0, 100.0));
  a.unlocked = a.unlocked || a.progress >= 100;
  Debug("achievement " + achievementId + " at " + std::to_string(a.progress));
  SaveAchievement(achievementId, a);
  Finish(std::move(done), true);
}

void DesktopGamesService::IncrementAchievement(const std::string& achievementId, int steps,
                                               Done done) {
  if (!_signedIn || steps <= 0) return Finish(std::move(done), false);
  EnsureLoaded();
  Achievement& a = _achievements[achievementId];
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

std::string DesktopGamesService::DisplayName(const std::string& id) {
  std::string name = id;
  for (const char* prefix : {"leaderboard_", "achievement_"})
    if (name.rfind(prefix, 0) == 0) name = name.substr(std::string(prefix).size());
  std::string out;
  bool wordStart = true;
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '_') {
      size_t run = name.find_first_not_of('_', i) - i;
      if (i + run >= name.size()) break;
      out += run >= 2 ? " \u00b7 " : " ";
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

void DesktopGamesService::ShowLeaderboards() {
  if (!_signedIn) {
    _engine.log().Info("GamesService (desktop): the leaderboards need a signed-in player");
    return;
  }
  std::vector<std::pair<std::string, std::string>> rows;
  for (auto& [id, best] : Scores())
    rows.emplace_back(DisplayName(id), playerName + "  \u00b7  #1  \u00b7  " +
                                           _engine.localization().FormatN0(best));
  OpenScreen("Leaderboards", rows);
}

void DesktopGamesService::ShowAchievements() {
  if (!_signedIn) {
    _engine.log().Info("GamesService (desktop): the achievements need a signed-in player");
    return;
  }
  std::vector<std::pair<std::string, std::string>> rows;
  for (auto& [id, a] : Achievements()) {
    std::string state = a.unlocked    ? "Unlocked"
                        : a.steps > 0 ? std::to_string(a.steps) + " steps"
                                      : std::to_string(static_cast<int>(a.progress)) + "%";
    rows.emplace_back(DisplayName(id), state);
  }
  OpenScreen("Achievements", rows);
}

void DesktopGamesService::OpenScreen(const std::string& title,
                                     const std::vector<std::pair<std::string, std::string>>& rows) {
  engine::Scene* scene = _engine.scene();
  if (!scene) return;
  if (auto* open = scene->Find("~GamesScreen")) scene->Destroy(open);
  float height = _engine.CanvasSize().y;
  auto& root = ui::Backdrop(*scene, "~GamesScreen", ui::kScreenOrder, Color::Hex(0x0b0e14, 0.9f));
  auto& view = root.AddBehaviour<ScreenView>();
  float panelH = height - 160;
  auto& panel =
      ui::Box(*scene, root, "GamesScreenPanel", {0, 0}, {980, panelH}, Color::Hex(0x1f2633), 48);
  ui::Label(*scene, panel, "GamesScreenTitle", title, {0, -panelH / 2 + 90}, {900, 100}, 72,
            Color::White(), true);
  ui::Label(*scene, panel, "GamesScreenPlayer", "Signed in as " + playerName + " (desktop)",
            {0, -panelH / 2 + 170}, {900, 60}, 38, Color::Hex(0xadb5bd));

  float listTop = 230, listBottom = 200, rowH = 130;
  float listH = panelH - listTop - listBottom;
  auto& area = scene->CreateUi("GamesScreenList", &panel);
  area.Rect().anchorMin = area.Rect().anchorMax = {0.5f, 0.5f};
  area.Rect().anchoredPosition = {0, -panelH / 2 + listTop + listH / 2};
  area.Rect().sizeDelta = {920, listH};
  area.scroll = std::make_unique<engine::ScrollArea>();
  auto& content = scene->CreateUi("GamesScreenRows", &area);
  content.Rect().anchorMin = {0, 0};
  content.Rect().anchorMax = {1, 0};
  content.Rect().pivot = {0.5f, 0};
  content.Rect().sizeDelta = {0, std::max(listH, rowH * static_cast<float>(rows.size()))};
  if (rows.empty())
    ui::Label(*scene, content, "GamesScreenEmpty", "Nothing reported yet", {0, 0}, {900, 90}, 44,
              Color::Hex(0xadb5bd));
  for (size_t i = 0; i < rows.size(); ++i) {
    auto& row = scene->CreateUi("GamesScreenRow" + std::to_string(i), &content);
    row.Rect().anchorMin = row.Rect().anchorMax = {0.5f, 0};
    row.Rect().pivot = {0.5f, 0};
    row.Rect().anchoredPosition = {0, rowH * static_cast<float>(i)};
    row.Rect().sizeDelta = {900, rowH - 14};
    row.Sprite().sprite = "roundrect";
    row.Sprite().radius = 28;
    row.Sprite().color = Color::Hex(i % 2 ? 0x2b3444 : 0x323c4f);
    auto& name = ui::Label(*scene, row, "Name", rows[i].first, {-20, -22}, {820, 56}, 42,
                           Color::White(), true);
    name.Text().alignX = -1;
    auto& value = ui::Label(*scene, row, "Value", rows[i].second, {20, 28}, {820, 50}, 38,
                            Color::Hex(0xffd43b));
    value.Text().alignX = 1;
  }
  ui::Button(*scene, panel, "GamesScreenClose", "Close", {0, panelH / 2 - 100}, {520, 130},
             Color::Hex(0x3b5bdb), [&view] { view.Close(); });
}

}  // namespace services
