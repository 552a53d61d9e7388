/*
 * Reads and writes consent rows, best scores and achievement progress in SQLite, through whichever
 * handle the provider returns at that moment. Each load and save starts at Tables(), which fetches
 * the handle and makes sure the tables exist; without a usable one the call returns an empty
 * optional and touches nothing. Loads step a SELECT into a map, while saves pass their SQL and a
 * binding callback to Write. Statements are prepared and finalized within a single call, so none
 * is left holding a connection that its owner wants to close.
 */
#include "platform/store/SqliteServiceState.h"

#include <sqlite3.h>

#include <algorithm>

namespace platform {

namespace {

// IF NOT EXISTS lets this run again on a file that already holds the tables, as happens after a
// restart or a reopen. The primary keys are what the upserts below conflict on.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS consent_state (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT "
    "NULL) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS games_scores (leaderboard TEXT PRIMARY KEY NOT NULL,"
    " best INTEGER NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS games_achievements (achievement TEXT PRIMARY KEY NOT NULL,"
    " progress REAL NOT NULL, steps INTEGER NOT NULL, unlocked INTEGER NOT NULL) WITHOUT ROWID;";

std::string Text(sqlite3_stmt* stmt, int column) {
  // The text is fetched before its byte count, so the count is that of the UTF-8 form; passing it
  // on keeps any embedded zero bytes. A NULL column becomes an empty string.
  auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : "";
}

// Runs a statement that writes; the error text when it failed.
std::optional<std::string> Write(sqlite3* db, const char* sql,
                                 const std::function<void(sqlite3_stmt*)>& bind) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc == SQLITE_OK) {
    bind(stmt);
    // The error code is read before the finalize below. If the prepare failed, `bind` is skipped
    // and finalizing the null statement does nothing.
    rc = sqlite3_step(stmt) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
  }
  sqlite3_finalize(stmt);
  if (rc == SQLITE_OK) return std::nullopt;
  return std::string(sqlite3_errstr(rc));
}

// SQLITE_STATIC makes SQLite keep the pointer instead of copying, so `text` must live until the
// statement is finalized. Write does that before it returns, which covers strings owned by its
// callers.
void BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
  sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

}  // namespace

sqlite3* SqliteServiceState::Tables() {
  sqlite3* db = _database ? _database() : nullptr;
  if (!db) return nullptr;
  if (db != _tablesReady) {
    // On failure `_tablesReady` stays as it was, so the next call tries the schema again.
    if (sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) return nullptr;
    _tablesReady = db;
  }
  return db;
}

std::optional<std::map<std::string, std::string>> SqliteServiceState::LoadConsent() {
  sqlite3* db = Tables();
  if (!db) return std::nullopt;
  std::map<std::string, std::string> rows;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, value FROM consent_state", -1, &stmt, nullptr) ==
      SQLITE_OK)
    while (sqlite3_step(stmt) == SQLITE_ROW) rows[Text(stmt, 0)] = Text(stmt, 1);
  sqlite3_finalize(stmt);
  return rows;
}

std::optional<std::string> SqliteServiceState::SaveConsent(
    const std::map<std::string, std::string>& rows) {
  sqlite3* db = Tables();
  if (!db) return std::nullopt;
  // Plain names for the row: clang does not let a lambda capture a structured binding.
  for (const auto& row : rows) {
    const std::string& key = row.first;
    const std::string& value = row.second;
    // Rows are written one by one: the first error ends the loop, and rows before it stay written.
    // Stored keys absent from `rows` are left alone.
    if (auto error = Write(db, "INSERT OR REPLACE INTO consent_state VALUES (?1, ?2)",
                           [&](sqlite3_stmt* s) { BindText(s, 1, key), BindText(s, 2, value); }))
      return error;
  }
  return std::nullopt;
}

std::optional<services::ServiceState::Games> SqliteServiceState::LoadGames() {
  sqlite3* db = Tables();
  if (!db) return std::nullopt;
  Games games;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT leaderboard, best FROM games_scores", -1, &stmt, nullptr) ==
      SQLITE_OK)
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      int64_t& best = games.scores[Text(stmt, 0)];
      best = std::max(best, static_cast<int64_t>(sqlite3_column_int64(stmt, 1)));
    }
  sqlite3_finalize(stmt);
  if (sqlite3_prepare_v2(db,
                         "SELECT achievement, progress, steps, unlocked FROM games_achievements",
                         -1, &stmt, nullptr) == SQLITE_OK)
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      Achievement& a = games.achievements[Text(stmt, 0)];
      a.progress = std::max(a.progress, sqlite3_column_double(stmt, 1));
      a.steps = std::max(a.steps, sqlite3_column_int(stmt, 2));
      a.unlocked = a.unlocked || sqlite3_column_int(stmt, 3) != 0;
    }
  sqlite3_finalize(stmt);
  return games;
}

std::optional<std::string> SqliteServiceState::SaveScore(const std::string& leaderboard,
                                                         int64_t best) {
  sqlite3* db = Tables();
  if (!db) return std::nullopt;
  // The stored best never goes down: with 120 in the table, saving 90 leaves 120 and saving 150
  // makes it 150.
  return Write(
      db,
      "INSERT INTO games_scores (leaderboard, best) VALUES (?1, ?2) ON CONFLICT "
      "(leaderboard) DO UPDATE SET best = max(best, excluded.best)",
      [&](sqlite3_stmt* s) { BindText(s, 1, leaderboard), sqlite3_bind_int64(s, 2, best); });
}

std::optional<std::string> SqliteServiceState::SaveAchievement(const std::string& achievement,
                                                               const Achievement& state) {
  sqlite3* db = Tables();
  if (!db) return std::nullopt;
  // Unlike a score, the row is replaced whole, so lower progress or a cleared unlock overwrites
  // what was stored.
  return Write(db,
               "INSERT OR REPLACE INTO games_achievements (achievement, progress, steps, "
               "unlocked) VALUES (?1, ?2, ?3, ?4)",
               [&](sqlite3_stmt* s) {
                 BindText(s, 1, achievement);
                 sqlite3_bind_double(s, 2, state.progress);
                 sqlite3_bind_int(s, 3, state.steps);
                 sqlite3_bind_int(s, 4, state.unlocked ? 1 : 0);
               });
}

}  // namespace platform
