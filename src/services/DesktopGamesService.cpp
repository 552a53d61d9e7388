/*
 * Simulates a games service for one local player: scores and achievements live in two maps,
 * mirrored in SQLite tables. Reports are refused until SignIn's delayed callback has run. After
 * that a report loads the stored values, merges the new one, writes the row through and hands the
 * outcome to the completion queue. While no database can be reached the maps alone carry the
 * values, and loading is retried at the next use. The two Show methods turn the maps into text
 * rows that OpenScreen lays out in the current scene.
 */
#include "services/DesktopGamesService.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/Engine.h"
#include "services/CardUi.h"

namespace services {

namespace {

using engine::Color;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS games_scores (leaderboard TEXT PRIMARY KEY NOT NULL,"
    " best INTEGER NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS games_achievements (achievement TEXT PRIMARY KEY NOT NULL,"
    " progress REAL NOT NULL, steps INTEGER NOT NULL, unlocked INTEGER NOT NULL) WITHOUT ROWID;";

std::string Text(sqlite3_stmt* stmt, int column) {
  // The text is fetched before its byte count, as SQLite may convert the column on the first call.
  // The count keeps embedded zero bytes, and an SQL NULL becomes an empty string.
  auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : "";
}

class ScreenView : public engine::Behaviour {
 public:
  void Close() { scene().Destroy(&gameObject()); }
};

}  // namespace

DesktopGamesService::DesktopGamesService(engine::Engine& engine, CompletionQueue& queue,
                                         DatabaseProvider database)
    : _engine(engine), _queue(queue), _database(std::move(database)) {}

DesktopGamesService::~DesktopGamesService() = default;

void DesktopGamesService::Debug(const std::string& line) const {
  if (_debugLog) _engine.log().Info("GamesService (desktop): " + line);
}

sqlite3* DesktopGamesService::Tables() {
  sqlite3* db = _database ? _database() : nullptr;
  if (!db) return nullptr;
  // The schema runs once per handle. A provider that reopened its file answers another handle,
  // which differs from _tablesReady and so gets its tables made too. After a failure the handle is
  // not remembered and the next call tries again.
  if (db != _tablesReady) {
    char* error = nullptr;
    if (sqlite3_exec(db, kSchema, nullptr, nullptr, &error) != SQLITE_OK) {
      _engine.log().Info("GamesService (desktop): cannot make its tables: " +
                         std::string(error ? error : "?"));
      sqlite3_free(error);
      return nullptr;
    }
    _tablesReady = db;
  }
  return db;
}

void DesktopGamesService::EnsureLoaded() {
  if (_loaded) return;
  sqlite3* db = Tables();
  if (!db) return;  // on memory for now; tried again at the next use
  _loaded = true;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT leaderboard, best FROM games_scores", -1, &stmt, nullptr) ==
      SQLITE_OK)
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      // Merged, not overwritten: reports made before the database could be reached are already in
      // the map. With 500 in memory and 300 stored, 500 stays; with 300 in memory and 500 stored,
      // the stored value wins.
      int64_t& best = _scores[Text(stmt, 0)];
      best = std::max(best, static_cast<int64_t>(sqlite3_column_int64(stmt, 1)));
    }
  sqlite3_finalize(stmt);
  if (sqlite3_prepare_v2(db,
                         "SELECT achievement, progress, steps, unlocked FROM games_achievements",
                         -1, &stmt, nullptr) == SQLITE_OK)
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      Achievement& a = _achievements[Text(stmt, 0)];
      a.progress = std::max(a.progress, sqlite3_column_double(stmt, 1));
      a.steps = std::max(a.steps, sqlite3_column_int(stmt, 2));
      a.unlocked = a.unlocked || sqlite3_column_int(stmt, 3) != 0;
    }
  sqlite3_finalize(stmt);
}

void DesktopGamesService::SaveScore(const std::string& id, int64_t best) {
  sqlite3* db = Tables();
  if (!db) return;
  sqlite3_stmt* stmt = nullptr;
  // The upsert keeps the larger value, so writing 700 over a stored 900 leaves 900, even if the
  // map had not seen that row.
  int rc = sqlite3_prepare_v2(
      db,
      "INSERT INTO games_scores (leaderboard, best) VALUES (?1, ?2) ON CONFLICT (leaderboard) "
      "DO UPDATE SET best = max(best, excluded.best)",
      -1, &stmt, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_bind_text(stmt, 1, id.data(), static_cast<int>(id.size()), SQLITE_STATIC);
    sqlite3_bind_int64(stmt, 2, best);
    rc = sqlite3_step(stmt) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
  }
  sqlite3_finalize(stmt);
  // Only the first of a run of failures is logged. The flag is shared with SaveAchievement, and a
  // successful write of either kind rearms the message.
  if (rc != SQLITE_OK && !_writeFailed)
    _engine.log().Info("GamesService (desktop): cannot save a score: " +
                       std::string(sqlite3_errstr(rc)));
  _writeFailed = rc != SQLITE_OK;
}

// Replaces the whole row, so the caller passes the complete merged state, not only the field that
// changed.
void DesktopGamesService::SaveAchievement(const std::string& id, const Achievement& a) {
  sqlite3* db = Tables();
  if (!db) return;
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db,
                              "INSERT OR REPLACE INTO games_achievements (achievement, progress,"
                              " steps, unlocked) VALUES (?1, ?2, ?3, ?4)",
                              -1, &stmt, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_bind_text(stmt, 1, id.data(), static_cast<int>(id.size()), SQLITE_STATIC);
    sqlite3_bind_double(stmt, 2, a.progress);
    sqlite3_bind_int(stmt, 3, a.steps);
    sqlite3_bind_int(stmt, 4, a.unlocked ? 1 : 0);
    rc = sqlite3_step(stmt) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_OK && !_writeFailed)
    _engine.log().Info("GamesService (desktop): cannot save an achievement: " +
                       std::string(sqlite3_errstr(rc)));
  _writeFailed = rc != SQLITE_OK;
}

// Answers through the queue, not from inside the reporting call. ok tells whether the report was
// accepted; a failed database write does not turn it false.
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

// IsSignedIn turns true only when the queued callback runs, after signInSeconds; reports made
// before that are refused. The alive check comes first because the rest of the callback uses this.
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
  // A first score counts as a best whatever its value; after that it must be strictly higher.
  // Against a best of 500, another 500 is not written, 501 is, and both answer true.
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
  // Progress is a percentage that only rises: 40 after 60 stays 60, and 120 is clamped to 100 and
  // unlocks. Once set, unlocked stays set.
  a.progress = std::max(a.progress, std::clamp(progress, 0.0, 100.0));
  a.unlocked = a.unlocked || a.progress >= 100;
  Debug("achievement " + achievementId + " at " + std::to_string(a.progress));
  SaveAchievement(achievementId, a);
  Finish(std::move(done), true);
}

void DesktopGamesService::IncrementAchievement(const std::string& achievementId, int steps,
                                               Done done) {
  // A count of zero or less is refused. Steps add up on their own and leave progress and unlocked
  // alone, as no step goal is known here.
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
  // leaderboardId is captured by value, since the caller's string may be gone when the delay ends.
  // Sign-in and score are looked up only then, so a report made in between counts. The rank is 1
  // because there is a single local player; no score gives an empty entry.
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

// For leaderboard_orbfall__high_score the prefix goes, the run of two underscores at index 7
// becomes a dot separator and i moves to 8, so the loop continues at the h. The later single
// underscore becomes a space.
std::string DesktopGamesService::DisplayName(const std::string& id) {
  std::string name = id;
  for (const char* prefix : {"leaderboard_", "achievement_"})
    if (name.rfind(prefix, 0) == 0) name = name.substr(std::string(prefix).size());
  std::string out;
  bool wordStart = true;
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '_') {
      size_t run = name.find_first_not_of('_', i) - i;
      // A trailing run has no next character: the search gives npos, and the loop ends without
      // adding a separator.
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
    // An unlock hides the numbers, steps hide the percentage, and the percentage is cut, not
    // rounded: 99.9 shows as 99%.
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
  // A games screen already open in this scene is removed, so the new one replaces it instead of
  // stacking on top.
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
  // Offsets count from the panel's centre with y growing downward. At a canvas height of 1920 the
  // panel is 1760 high, the list 1330, and its centre lies at -880 + 230 + 665 = 15.
  area.Rect().anchoredPosition = {0, -panelH / 2 + listTop + listH / 2};
  area.Rect().sizeDelta = {920, listH};
  area.scroll = std::make_unique<engine::ScrollArea>();
  auto& content = scene->CreateUi("GamesScreenRows", &area);
  content.Rect().anchorMin = {0, 0};
  content.Rect().anchorMax = {1, 0};
  content.Rect().pivot = {0.5f, 0};
  // At least as tall as the visible list: with 1330 visible, 5 rows (650) still get the full
  // height, while 12 rows (1560) leave 230 to scroll.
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
