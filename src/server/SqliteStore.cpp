/*
 * Keeps the store in one SQLite connection that the threads share behind _lock. The constructor
 * opens the file and brings the schema up to date before any other call. A submission enters as
 * pending through Admit, is listed by Pending and gets its verdict in Finish, which also writes
 * the scores and achievements that Leaderboard and Achievements read. Changes that span several
 * tables run in a Transaction, so an early return or an exception undoes them. The mutex is not
 * recursive, so a method holding it must not call another that takes it.
 */
#include "server/SqliteStore.h"

#include <sqlite3.h>

#include <stdexcept>

#include "server/Boards.h"
#include "server/Schema.h"

namespace server {

namespace {

// One prepared statement with its parameters bound in order; finalized when it goes.
class Stmt {
 public:
  Stmt(sqlite3* db, const char* sql) : _db(db) {
    // The SQL is compiled during this call, so callers may pass the c_str() of a temporary. On
    // failure SQLite leaves _s null, and nothing needs finalizing although the destructor will not
    // run.
    if (sqlite3_prepare_v2(db, sql, -1, &_s, nullptr) != SQLITE_OK)
      throw std::runtime_error(std::string("store: ") + sqlite3_errmsg(db));
  }
  ~Stmt() { sqlite3_finalize(_s); }
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;

  Stmt& Bind(const std::string& v) {
    // Parameters count from 1, hence the increment first. SQLITE_TRANSIENT makes SQLite copy the
    // text, so the string may be gone by the time the statement runs.
    sqlite3_bind_text(_s, ++_n, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Stmt& Bind(int64_t v) {
    sqlite3_bind_int64(_s, ++_n, v);
    return *this;
  }
  // True while a row is there to read.
  bool Step() {
    int rc = sqlite3_step(_s);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw std::runtime_error(std::string("store: ") + sqlite3_errmsg(_db));
  }
  // Runs a statement that may break a unique key: false when it did.
  bool TryRun() {
    int rc = sqlite3_step(_s);
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
    // This covers a broken constraint of other kinds too, such as NOT NULL, not just a duplicate
    // key.
    if (rc == SQLITE_CONSTRAINT) return false;
    throw std::runtime_error(std::string("store: ") + sqlite3_errmsg(_db));
  }
  std::string Text(int i) {
    // Columns count from 0, unlike parameters. The text is fetched before its byte length, as the
    // fetch may convert the value; it is copied because the pointer dies with the next step. NULL
    // reads as an empty string.
    auto* p = reinterpret_cast<const char*>(sqlite3_column_text(_s, i));
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(_s, i))) : std::string();
  }
  int64_t Int(int i) { return sqlite3_column_int64(_s, i); }
  // Needed because Int() gives 0 for NULL and so cannot tell the two apart.
  bool Null(int i) { return sqlite3_column_type(_s, i) == SQLITE_NULL; }

 private:
  sqlite3* _db;
  sqlite3_stmt* _s = nullptr;
  int _n = 0;
};

// A transaction that rolls back unless committed.
class Transaction {
 public:
  // IMMEDIATE takes the write lock at the start, so what the transaction reads still holds when it
  // writes, even if another process has the file open.
  explicit Transaction(sqlite3* db) : _db(db) { Run("BEGIN IMMEDIATE"); }
  ~Transaction() {
    if (!_done) sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  void Commit() {
    Run("COMMIT");
    // Set only after COMMIT succeeds; if that throws, the destructor still rolls back.
    _done = true;
  }

 private:
  void Run(const char* sql) {
    if (sqlite3_exec(_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
      throw std::runtime_error(std::string("store: ") + sqlite3_errmsg(_db));
  }
  sqlite3* _db;
  bool _done = false;
};

// ReadSubmission reads these by position, so the order here and its indexes must change together.
constexpr const char* kSubmissionColumns =
    "id, player, game, board, record, status, reason, claimed, score, level, created";

Submission ReadSubmission(Stmt& q) {
  Submission s;
  s.id = q.Int(0);
  s.player = q.Text(1);
  s.game = q.Text(2);
  s.board = q.Text(3);
  s.record = q.Text(4);
  s.status = q.Text(5);
  s.reason = q.Text(6);
  s.claimed = q.Int(7);
  s.score = q.Int(8);
  s.level = static_cast<int>(q.Int(9));
  s.at = q.Int(10);
  return s;
}

}  // namespace

SqliteStore::SqliteStore(const std::string& path) {
  if (sqlite3_open_v2(path.c_str(), &_db,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    // A failed open can still leave a handle that must be closed. The message is copied first
    // because it belongs to that handle.
    std::string why = _db ? sqlite3_errmsg(_db) : "out of memory";
    sqlite3_close(_db);
    throw std::runtime_error("cannot open the store " + path + ": " + why);
  }
  // Waits up to 5000 ms for a lock held by another connection before a statement fails as busy.
  sqlite3_busy_timeout(_db, 5000);
  // The destructor does not run when a constructor throws, so the connection is closed here.
  try {
    Exec("PRAGMA journal_mode=WAL");
    // With WAL, this skips the sync at each commit: a power cut may lose the last commits but
    // leaves the database consistent.
    Exec("PRAGMA synchronous=NORMAL");
    Migrate();
  } catch (...) {
    sqlite3_close(_db);
    throw;
  }
}

SqliteStore::~SqliteStore() {
  sqlite3_close(_db);
}

void SqliteStore::Exec(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    std::string why = error ? error : "unknown error";
    sqlite3_free(error);
    throw std::runtime_error("store: " + why);
  }
}

void SqliteStore::Migrate() {
  std::lock_guard<std::mutex> hold(_lock);
  // Covers reading the version as well as the steps, so a second process opening the same file
  // waits and then finds the work done. A failing step leaves the old schema and version in place.
  Transaction t(_db);
  Exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
  int version = 0;
  {
    Stmt q(_db, "SELECT version FROM schema_version");
    // A new file has no row yet, so version stays 0 and every step runs; a store at 1 runs just
    // step 2.
    if (q.Step()) version = static_cast<int>(q.Int(0));
  }
  if (version > LatestSchema())
    throw std::runtime_error("the store's schema is version " + std::to_string(version) +
                             ", newer than this server's " + std::to_string(LatestSchema()));
  for (const Migration& m : Migrations()) {
    if (m.version <= version) continue;
    std::string sql = m.sql;
    // Turns "id {id}, player" into "id INTEGER PRIMARY KEY AUTOINCREMENT, player". The loop ends
    // because the replacement does not contain the marker.
    for (size_t at; (at = sql.find("{id}")) != std::string::npos;)
      sql.replace(at, 4, "INTEGER PRIMARY KEY AUTOINCREMENT");
    Exec(sql.c_str());
    version = m.version;
  }
  // Deleting before inserting keeps the table at a single row, which is what the reads of the
  // version rely on.
  Exec("DELETE FROM schema_version");
  Stmt(_db, "INSERT INTO schema_version (version) VALUES (?)").Bind(int64_t{version}).Step();
  t.Commit();
}

int SqliteStore::SchemaVersion() {
  std::lock_guard<std::mutex> hold(_lock);
  Stmt q(_db, "SELECT version FROM schema_version");
  return q.Step() ? static_cast<int>(q.Int(0)) : 0;
}

bool SqliteStore::CreatePlayer(const std::string& id, const std::string& secretHash,
                               const std::string& name, int64_t at) {
  std::lock_guard<std::mutex> hold(_lock);
  // False when either the id or the secret hash is already taken, as both are unique.
  return Stmt(_db, "INSERT INTO players (id, secret_hash, name, created) VALUES (?, ?, ?, ?)")
      .Bind(id)
      .Bind(secretHash)
      .Bind(name)
      .Bind(at)
      .TryRun();
}

std::optional<Player> SqliteStore::PlayerByToken(const std::string& secretHash) {
  std::lock_guard<std::mutex> hold(_lock);
  Stmt q(_db, "SELECT id, name FROM players WHERE secret_hash = ?");
  q.Bind(secretHash);
  if (!q.Step()) return std::nullopt;
  return Player{q.Text(0), q.Text(1)};
}

std::optional<Player> SqliteStore::FindPlayer(const std::string& id) {
  std::lock_guard<std::mutex> hold(_lock);
  Stmt q(_db, "SELECT id, name FROM players WHERE id = ?");
  q.Bind(id);
  if (!q.Step()) return std::nullopt;
  return Player{q.Text(0), q.Text(1)};
}

bool SqliteStore::RenamePlayer(const std::string& id, const std::string& name) {
  std::lock_guard<std::mutex> hold(_lock);
  Stmt(_db, "UPDATE players SET name = ? WHERE id = ?").Bind(name).Bind(id).Step();
  // SQLite counts matched rows, so renaming to the same name is still true and an unknown id is
  // false. The count belongs to the connection, so it must be read under the same lock.
  return sqlite3_changes(_db) == 1;
}

bool SqliteStore::IssueSeed(const std::string& player, const std::string& game, uint64_t seed,
                            int64_t at) {
  std::lock_guard<std::mutex> hold(_lock);
  // The column is a signed 64-bit integer, so 2^64 - 1 is stored as -1. Admit casts the same way,
  // so its lookup finds the row. False means this game already has that seed.
  return Stmt(_db, "INSERT INTO seeds (game, seed, player, issued) VALUES (?, ?, ?, ?)")
      .Bind(game)
      .Bind(static_cast<int64_t>(seed))
      .Bind(player)
      .Bind(at)
      .TryRun();
}

Admission SqliteStore::Admit(const NewSubmission& s, int64_t& id, Submission& existing) {
  std::lock_guard<std::mutex> hold(_lock);
  Transaction t(_db);
  {
    Stmt q(_db, (std::string("SELECT ") + kSubmissionColumns + " FROM submissions WHERE digest = ?")
                    .c_str());
    q.Bind(s.digest);
    // The digest is checked before the seed and the daily, so a record sent twice gets its first
    // submission back and not kSeedUsed or kDailyDone. `existing` is filled for both results.
    if (q.Step()) {
      existing = ReadSubmission(q);
      return existing.player == s.player ? Admission::kSame : Admission::kOtherPlayers;
    }
  }
  const bool ranked = s.board == "ranked";
  if (ranked) {
    Stmt q(_db, "SELECT player, submission FROM seeds WHERE game = ? AND seed = ?");
    q.Bind(s.game).Bind(static_cast<int64_t>(s.seed));
    if (!q.Step()) return Admission::kNotIssued;
    if (q.Text(0) != s.player) return Admission::kSeedOfOther;
    // The column is NULL until a submission takes the seed, which happens further down in this
    // same transaction.
    if (!q.Null(1)) return Admission::kSeedUsed;
  }
  // A match at position 0 means the board's name starts with the prefix. The whole name then
  // serves as the day in dailies.
  const bool daily = s.board.rfind(kDayPrefix, 0) == 0;
  if (daily) {
    Stmt q(_db, "SELECT 1 FROM dailies WHERE game = ? AND day = ? AND player = ?");
    q.Bind(s.game).Bind(s.board).Bind(s.player);
    if (q.Step()) return Admission::kDailyDone;
  }
  Stmt(_db,
       "INSERT INTO submissions (player, game, board, digest, record, claimed, seed, status, "
       "created) VALUES (?, ?, ?, ?, ?, ?, ?, 'pending', ?)")
      .Bind(s.player)
      .Bind(s.game)
      .Bind(s.board)
      .Bind(s.digest)
      .Bind(s.record)
      .Bind(s.claimed)
      .Bind(static_cast<int64_t>(s.seed))
      .Bind(s.at)
      .Step();
  // Read before the insert into dailies, which would replace the connection's last row id with its
  // own.
  id = sqlite3_last_insert_rowid(_db);
  // Marks the seed as used together with the new submission, so neither is stored without the
  // other.
  if (ranked)
    Stmt(_db, "UPDATE seeds SET submission = ? WHERE game = ? AND seed = ?")
        .Bind(id)
        .Bind(s.game)
        .Bind(static_cast<int64_t>(s.seed))
        .Step();
  if (daily)
    Stmt(_db, "INSERT INTO dailies (game, day, player, submission) VALUES (?, ?, ?, ?)")
        .Bind(s.game)
        .Bind(s.board)
        .Bind(s.player)
        .Bind(id)
        .Step();
  t.Commit();
  return Admission::kAdmitted;
}

std::optional<Submission> SqliteStore::FindSubmission(int64_t id) {
  std::lock_guard<std::mutex> hold(_lock);
  Stmt q(_db,
         (std::string("SELECT ") + kSubmissionColumns + " FROM submissions WHERE id = ?").c_str());
  q.Bind(id);
  if (!q.Step()) return std::nullopt;
  return ReadSubmission(q);
}

std::vector<Submission> SqliteStore::Pending(int limit) {
  std::lock_guard<std::mutex> hold(_lock);
  // Oldest first. Listing does not claim a row: it comes back on later calls until Finish gives it
  // a verdict.
  Stmt q(_db, (std::string("SELECT ") + kSubmissionColumns +
               " FROM submissions WHERE status = 'pending' ORDER BY id LIMIT ?")
                  .c_str());
  q.Bind(int64_t{limit});
  std::vector<Submission> all;
  while (q.Step()) all.push_back(ReadSubmission(q));
  return all;
}

bool SqliteStore::Finish(int64_t id, const Verdict& v) {
  std::lock_guard<std::mutex> hold(_lock);
  Transaction t(_db);
  std::string player, game;
  {
    Stmt q(_db, "SELECT player, game FROM submissions WHERE id = ? AND status = 'pending'");
    q.Bind(id);
    // An unknown id and one that already has its verdict both end here, so a second verdict
    // changes nothing.
    if (!q.Step()) return false;
    player = q.Text(0);
    game = q.Text(1);
  }
  Stmt(_db,
       "UPDATE submissions SET status = ?, reason = ?, score = ?, level = ?, finished = ? "
       "WHERE id = ?")
      .Bind(v.status)
      .Bind(v.reason)
      .Bind(v.score)
      .Bind(int64_t{v.level})
      .Bind(v.at)
      .Bind(id)
      .Step();
  // With other statuses the score is kept on the submission but reaches no board, and no
  // achievement is given.
  if (v.status == "ranked") {
    // Each board keeps one row per player, the best. With 500 stored, a 480 or another 500 leaves
    // it alone, so a tie keeps its earlier time; 520 replaces score, level, submission and time
    // together.
    for (const std::string& key : v.boardKeys)
      Stmt(_db,
           "INSERT INTO scores (game, board, player, score, level, submission, at) "
           "VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT (game, board, player) DO UPDATE SET "
           "score = excluded.score, level = excluded.level, submission = excluded.submission, "
           "at = excluded.at WHERE excluded.score > scores.score")
          .Bind(game)
          .Bind(key)
          .Bind(player)
          .Bind(v.score)
          .Bind(int64_t{v.level})
          .Bind(id)
          .Bind(v.at)
          .Step();
    // An achievement the player already has keeps its first time.
    for (const std::string& a : v.achievements)
      Stmt(_db, "INSERT INTO achievements (player, id, at) VALUES (?, ?, ?) ON CONFLICT DO NOTHING")
          .Bind(player)
          .Bind(a)
          .Bind(v.at)
          .Step();
  }
  t.Commit();
  return true;
}

Board SqliteStore::Leaderboard(const std::string& game, const std::string& key, int limit,
                               const std::string& player) {
  // Held over all three queries, so no other thread's verdict can fall between the list, the count
  // and the player's own place.
  std::lock_guard<std::mutex> hold(_lock);
  Board board;
  {
    Stmt q(_db,
           "SELECT p.name, s.score, s.level, s.at FROM scores s JOIN players p ON p.id = s.player "
           "WHERE s.game = ? AND s.board = ? ORDER BY s.score DESC, s.at, s.submission LIMIT ?");
    q.Bind(game).Bind(key).Bind(int64_t{limit});
    while (q.Step())
      board.top.push_back({static_cast<int>(board.top.size()) + 1, q.Text(0), q.Int(1),
                           static_cast<int>(q.Int(2)), q.Int(3)});
  }
  {
    Stmt q(_db, "SELECT COUNT(*) FROM scores WHERE game = ? AND board = ?");
    q.Bind(game).Bind(key);
    if (q.Step()) board.players = q.Int(0);
  }
  if (!player.empty()) {
    // The place is the number of rows ahead plus one, so it is right even beyond `limit`. The
    // comparison must match the list's ORDER BY: with 900, 700 at time 10 and 700 at time 20, the
    // last has two ahead and is third.
    Stmt q(_db,
           "SELECT p.name, s.score, s.level, s.at, (SELECT COUNT(*) FROM scores o WHERE "
           "o.game = s.game AND o.board = s.board AND (o.score > s.score OR (o.score = s.score "
           "AND (o.at < s.at OR (o.at = s.at AND o.submission < s.submission))))) "
           "FROM scores s JOIN players p ON p.id = s.player "
           "WHERE s.game = ? AND s.board = ? AND s.player = ?");
    q.Bind(game).Bind(key).Bind(player);
    if (q.Step())
      board.own = BoardEntry{static_cast<int>(q.Int(4)) + 1, q.Text(0), q.Int(1),
                             static_cast<int>(q.Int(2)), q.Int(3)};
  }
  return board;
}

std::vector<Achievement> SqliteStore::Achievements(const std::string& player) {
  std::lock_guard<std::mutex> hold(_lock);
  // Achievements from one verdict share a time, so the id keeps their order stable.
  Stmt q(_db, "SELECT id, at FROM achievements WHERE player = ? ORDER BY at, id");
  q.Bind(player);
  std::vector<Achievement> all;
  while (q.Step()) all.push_back({q.Text(0), q.Int(1)});
  return all;
}

int64_t SqliteStore::Count(const std::string& table) {
  // A table name cannot be a bound parameter and is joined into the SQL, so this check must come
  // before the statement is built.
  if (!KnownTable(table)) throw std::invalid_argument("no table " + table);
  std::lock_guard<std::mutex> hold(_lock);
  // The table name is one of the known ones, never text from outside.
  Stmt q(_db, ("SELECT COUNT(*) FROM " + table).c_str());
  return q.Step() ? q.Int(0) : 0;
}

}  // namespace server
