/*
 * Keeps players, seeds, submissions, scores and achievements in PostgreSQL. Each operation runs as
 * a function passed to With, which lends it a pooled connection, retries once when the connection
 * breaks or a commit is in doubt, and takes the connection back. A submission enters through Admit
 * as pending, is listed by Pending, and is settled once by Finish, which also fills the boards
 * that Leaderboard reads. Writers commit explicitly; leaving the function earlier rolls the
 * transaction back. The pool's list and count are shared between threads under one mutex.
 */
#include "server/PostgresStore.h"

#include <pqxx/pqxx>

#include <stdexcept>

#include "server/Boards.h"
#include "server/Schema.h"

namespace server {

// A connection of the pool (the header leaves out libpqxx's).
struct PgConnection : pqxx::connection {
  using pqxx::connection::connection;
};

namespace {

// ReadSubmission reads these by position, so the order here and its indices must change together.
constexpr const char* kSubmissionColumns =
    "id, player, game, board, record, status, reason, claimed, score, level, created";

Submission ReadSubmission(const pqxx::row& r) {
  Submission s;
  s.id = r[0].as<int64_t>();
  s.player = r[1].as<std::string>();
  s.game = r[2].as<std::string>();
  s.board = r[3].as<std::string>();
  s.record = r[4].as<std::string>();
  s.status = r[5].as<std::string>();
  s.reason = r[6].as<std::string>();
  s.claimed = r[7].as<int64_t>();
  s.score = r[8].as<int64_t>();
  s.level = r[9].as<int>();
  s.at = r[10].as<int64_t>();
  return s;
}

// Any number that stands for this store's schema lock among the database's advisory locks.
constexpr int64_t kSchemaLock = 0x6f72626661;

}  // namespace

// At least one connection is allowed, since With would wait forever on a limit of 0. Migrating
// here means a database that can't be reached or upgraded fails construction.
PostgresStore::PostgresStore(const std::string& url, size_t connections)
    : _url(url), _max(std::max<size_t>(1, connections)) {
  try {
    Migrate();
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("cannot open the PostgreSQL store: ") + e.what());
  }
}

PostgresStore::~PostgresStore() = default;

// Runs work on a connection no other thread holds, and returns its result. The work may run twice,
// so it must not leave effects outside its transaction that a second run would spoil. Work must
// not call With itself: with every connection lent out, the inner call would wait for one its own
// thread holds.
template <class T>
T PostgresStore::With(const std::function<T(PgConnection&)>& work) {
  for (int attempt = 0;; ++attempt) {
    std::unique_ptr<PgConnection> c;
    {
      std::unique_lock<std::mutex> hold(_lock);
      // _open counts idle and lent connections together, so a caller waits only when none is idle
      // and the limit is reached.
      _free.wait(hold, [&] { return !_idle.empty() || _open < _max; });
      if (!_idle.empty()) {
        c = std::move(_idle.back());
        _idle.pop_back();
      } else {
        // The slot is taken under the lock, but the connection is opened after the lock is
        // released, so a slow connect doesn't hold up other threads.
        ++_open;
      }
    }
    // Returns the connection to the idle list, or gives up its slot if it is closed, unwanted or
    // was never opened. Either way one waiter can go on, hence the notify. It must run once per
    // attempt, or _open would drift from the real number.
    auto give_back = [&](bool keep) {
      std::lock_guard<std::mutex> hold(_lock);
      if (keep && c && c->is_open())
        _idle.push_back(std::move(c));
      else
        --_open;
      _free.notify_one();
    };
    try {
      // A failed connect throws broken_connection too, so it gets the same single retry, with its
      // reserved slot released first.
      if (!c) c = std::make_unique<PgConnection>(_url);
      T result = work(*c);
      give_back(true);
      return result;
    } catch (const pqxx::broken_connection&) {
      give_back(false);
      if (attempt >= 1) throw;
    } catch (const pqxx::in_doubt_error&) {
      // A commit whose outcome is unknown: every call here may safely run again (an admitted
      // submission is found by its digest, a verdict is written over a pending one only).
      give_back(false);
      if (attempt >= 1) throw;
    } catch (...) {
      // Errors such as a failed statement leave the connection usable. The transaction object
      // inside work was destroyed while unwinding, which rolled it back, so the next borrower
      // starts afresh.
      give_back(true);
      throw;
    }
  }
}

// Brings the schema up to date in one transaction. PostgreSQL rolls back table changes as well, so
// a failing migration leaves the old schema and its version number together.
void PostgresStore::Migrate() {
  With<int>([&](PgConnection& c) {
    pqxx::work w(c);
    // Servers starting at the same time queue here until the holder's transaction ends; the later
    // one then reads the new version and has nothing left to apply. The lock comes before CREATE
    // TABLE so that this step is covered too.
    w.exec_params("SELECT pg_advisory_xact_lock($1)", kSchemaLock);
    w.exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    pqxx::result v = w.exec("SELECT version FROM schema_version");
    int version = v.empty() ? 0 : v[0][0].as<int>();
    if (version > LatestSchema())
      throw std::runtime_error("the store's schema is version " + std::to_string(version) +
                               ", newer than this server's " + std::to_string(LatestSchema()));
    for (const Migration& m : Migrations()) {
      // version rises as the loop goes, so migrations must be listed in ascending order: one
      // placed after a higher number would be skipped.
      if (m.version <= version) continue;
      std::string sql = m.sql;
      // Each search starts from the beginning; the loop ends because the replacement text doesn't
      // contain the placeholder.
      for (size_t at; (at = sql.find("{id}")) != std::string::npos;)
        sql.replace(at, 4, "BIGSERIAL PRIMARY KEY");
      w.exec(sql);
      version = m.version;
    }
    // Replacing the row keeps exactly one, which is what the readers of v[0] and r[0] expect.
    w.exec("DELETE FROM schema_version");
    w.exec_params("INSERT INTO schema_version (version) VALUES ($1)", version);
    w.commit();
    return version;
  });
}

// Drops schema_version along with the data, so a later Migrate starts again from version 0.
void PostgresStore::DropAll() {
  With<int>([&](PgConnection& c) {
    pqxx::work w(c);
    w.exec(
        "DROP TABLE IF EXISTS dailies, achievements, scores, submissions, seeds, players, "
        "schema_version");
    w.commit();
    return 0;
  });
}

int PostgresStore::SchemaVersion() {
  return With<int>([&](PgConnection& c) {
    pqxx::read_transaction w(c);
    pqxx::result r = w.exec("SELECT version FROM schema_version");
    return r.empty() ? 0 : r[0][0].as<int>();
  });
}

bool PostgresStore::CreatePlayer(const std::string& id, const std::string& secretHash,
                                 const std::string& name, int64_t at) {
  return With<bool>([&](PgConnection& c) {
    pqxx::work w(c);
    pqxx::result r = w.exec_params(
        "INSERT INTO players (id, secret_hash, name, created) VALUES ($1, $2, $3, $4) "
        "ON CONFLICT DO NOTHING",
        id, secretHash, name, at);
    w.commit();
    // A clash with an existing row inserts nothing and raises no error; it shows only as zero
    // affected rows, reported as false.
    return r.affected_rows() == 1;
  });
}

std::optional<Player> PostgresStore::PlayerByToken(const std::string& secretHash) {
  return With<std::optional<Player>>([&](PgConnection& c) -> std::optional<Player> {
    pqxx::read_transaction w(c);
    pqxx::result r =
        w.exec_params("SELECT id, name FROM players WHERE secret_hash = $1", secretHash);
    if (r.empty()) return std::nullopt;
    return Player{r[0][0].as<std::string>(), r[0][1].as<std::string>()};
  });
}

std::optional<Player> PostgresStore::FindPlayer(const std::string& id) {
  return With<std::optional<Player>>([&](PgConnection& c) -> std::optional<Player> {
    pqxx::read_transaction w(c);
    pqxx::result r = w.exec_params("SELECT id, name FROM players WHERE id = $1", id);
    if (r.empty()) return std::nullopt;
    return Player{r[0][0].as<std::string>(), r[0][1].as<std::string>()};
  });
}

bool PostgresStore::RenamePlayer(const std::string& id, const std::string& name) {
  return With<bool>([&](PgConnection& c) {
    pqxx::work w(c);
    pqxx::result r = w.exec_params("UPDATE players SET name = $1 WHERE id = $2", name, id);
    w.commit();
    // UPDATE counts matched rows even when the name stays the same, so false means that no player
    // has this id.
    return r.affected_rows() == 1;
  });
}

// Stores the seed with no submission, which is how Admit recognises it as unused. The column is
// signed, so the seed must stay below 2^63, as RandomSeed guarantees. False means the row clashed
// with one already there.
bool PostgresStore::IssueSeed(const std::string& player, const std::string& game, uint64_t seed,
                              int64_t at) {
  return With<bool>([&](PgConnection& c) {
    pqxx::work w(c);
    pqxx::result r = w.exec_params(
        "INSERT INTO seeds (game, seed, player, issued) VALUES ($1, $2, $3, $4) "
        "ON CONFLICT DO NOTHING",
        game, static_cast<int64_t>(seed), player, at);
    w.commit();
    return r.affected_rows() == 1;
  });
}

// Decides whether a record may enter and, if so, stores it as pending and ties its seed or daily
// to it, all in one transaction. Refusals return without a commit and leave nothing behind. The
// caller may use id only with kAdmitted, and existing only with kSame or kOtherPlayers.
Admission PostgresStore::Admit(const NewSubmission& s, int64_t& id, Submission& existing) {
  return With<Admission>([&](PgConnection& c) {
    pqxx::work w(c);
    auto same = [&]() -> std::optional<Admission> {
      pqxx::result d = w.exec_params(
          std::string("SELECT ") + kSubmissionColumns + " FROM submissions WHERE digest = $1",
          s.digest);
      if (d.empty()) return std::nullopt;
      existing = ReadSubmission(d[0]);
      return existing.player == s.player ? Admission::kSame : Admission::kOtherPlayers;
    };
    // The digest is checked before the seed and the daily: a record sent again later would
    // otherwise be refused for the seed or day it used up itself.
    if (auto a = same()) return *a;
    const bool ranked = s.board == "ranked";
    const auto seed = static_cast<int64_t>(s.seed);
    if (ranked) {
      // FOR UPDATE holds the seed's row until this transaction ends. Of two different records for
      // one seed, the second waits here, then sees the first one's submission and gets kSeedUsed.
      pqxx::result q = w.exec_params(
          "SELECT player, submission FROM seeds WHERE game = $1 AND seed = $2 FOR UPDATE", s.game,
          seed);
      if (q.empty()) return Admission::kNotIssued;
      if (q[0][0].as<std::string>() != s.player) return Admission::kSeedOfOther;
      if (!q[0][1].is_null()) return Admission::kSeedUsed;
    }
    // Searching from position 0 only makes this a prefix test, so "day:2027-01-02" is a daily and
    // "ranked" isn't.
    const bool daily = s.board.rfind(kDayPrefix, 0) == 0;
    if (daily &&
        !w.exec_params("SELECT 1 FROM dailies WHERE game = $1 AND day = $2 AND player = $3", s.game,
                       s.board, s.player)
             .empty())
      return Admission::kDailyDone;
    pqxx::result in = w.exec_params(
        "INSERT INTO submissions (player, game, board, digest, record, claimed, seed, status, "
        "created) VALUES ($1, $2, $3, $4, $5, $6, $7, 'pending', $8) "
        "ON CONFLICT (digest) DO NOTHING RETURNING id",
        s.player, s.game, s.board, s.digest, s.record, s.claimed, seed, s.at);
    if (in.empty()) {
      // The same bytes came in at the same moment through another connection.
      w.abort();
      pqxx::work again(c);
      pqxx::result d = again.exec_params(
          std::string("SELECT ") + kSubmissionColumns + " FROM submissions WHERE digest = $1",
          s.digest);
      existing = ReadSubmission(d.at(0));
      return existing.player == s.player ? Admission::kSame : Admission::kOtherPlayers;
    }
    id = in[0][0].as<int64_t>();
    // Marks the seed as used while its row is still locked from the SELECT above.
    if (ranked)
      w.exec_params("UPDATE seeds SET submission = $1 WHERE game = $2 AND seed = $3", id, s.game,
                    seed);
    // An empty result means the day was already taken. The abort then also removes the submission
    // inserted above, so no pending row remains for a refused daily.
    if (daily &&
        w.exec_params("INSERT INTO dailies (game, day, player, submission) VALUES ($1, $2, $3, $4) "
                      "ON CONFLICT DO NOTHING RETURNING submission",
                      s.game, s.board, s.player, id)
            .empty()) {
      // Another connection admitted this player's daily of the day at the same moment.
      w.abort();
      return Admission::kDailyDone;
    }
    w.commit();
    return Admission::kAdmitted;
  });
}

std::optional<Submission> PostgresStore::FindSubmission(int64_t id) {
  return With<std::optional<Submission>>([&](PgConnection& c) -> std::optional<Submission> {
    pqxx::read_transaction w(c);
    pqxx::result r = w.exec_params(
        std::string("SELECT ") + kSubmissionColumns + " FROM submissions WHERE id = $1", id);
    if (r.empty()) return std::nullopt;
    return ReadSubmission(r[0]);
  });
}

// Lists the oldest first, since ids grow with insertion. Reading doesn't reserve the rows: a
// submission appears again on the next call until Finish changes its status.
std::vector<Submission> PostgresStore::Pending(int limit) {
  return With<std::vector<Submission>>([&](PgConnection& c) {
    pqxx::read_transaction w(c);
    pqxx::result r = w.exec_params(std::string("SELECT ") + kSubmissionColumns +
                                       " FROM submissions WHERE status = 'pending' "
                                       "ORDER BY id LIMIT $1",
                                   limit);
    std::vector<Submission> all;
    for (const auto& row : r) all.push_back(ReadSubmission(row));
    return all;
  });
}

// Writes the verdict, board entries and achievements in one transaction, so a ranked submission
// never shows without its scores. The condition on 'pending' lets only the first verdict count; a
// second one, or an unknown id, matches no row and returns false.
bool PostgresStore::Finish(int64_t id, const Verdict& v) {
  return With<bool>([&](PgConnection& c) {
    pqxx::work w(c);
    pqxx::result r = w.exec_params(
        "UPDATE submissions SET status = $1, reason = $2, score = $3, level = $4, finished = $5 "
        "WHERE id = $6 AND status = 'pending' RETURNING player, game",
        v.status, v.reason, v.score, v.level, v.at, id);
    if (r.empty()) return false;
    const std::string player = r[0][0].as<std::string>(), game = r[0][1].as<std::string>();
    if (v.status == "ranked") {
      // Each player has one row per game and board, holding the best score. The comparison is
      // strict: with 500 stored, another 500 changes nothing and keeps its earlier time, while 600
      // replaces score, level, submission and time together.
      for (const std::string& key : v.boardKeys)
        w.exec_params(
            "INSERT INTO scores (game, board, player, score, level, submission, at) "
            "VALUES ($1, $2, $3, $4, $5, $6, $7) ON CONFLICT (game, board, player) DO UPDATE SET "
            "score = excluded.score, level = excluded.level, submission = excluded.submission, "
            "at = excluded.at WHERE excluded.score > scores.score",
            game, key, player, v.score, v.level, id, v.at);
      // An achievement earned before keeps its first date, because the conflicting insert is
      // dropped.
      for (const std::string& a : v.achievements)
        w.exec_params(
            "INSERT INTO achievements (player, id, at) VALUES ($1, $2, $3) ON CONFLICT DO NOTHING",
            player, a, v.at);
    }
    w.commit();
    return true;
  });
}

Board PostgresStore::Leaderboard(const std::string& game, const std::string& key, int limit,
                                 const std::string& player) {
  return With<Board>([&](PgConnection& c) {
    pqxx::read_transaction w(c);
    Board board;
    // Equal scores are ordered by earlier time, then by lower submission id. The own-rank query
    // below repeats this order in its conditions, so the two must be changed together.
    pqxx::result top = w.exec_params(
        "SELECT p.name, s.score, s.level, s.at FROM scores s JOIN players p ON p.id = s.player "
        "WHERE s.game = $1 AND s.board = $2 ORDER BY s.score DESC, s.at, s.submission LIMIT $3",
        game, key, limit);
    for (const auto& row : top)
      board.top.push_back({static_cast<int>(board.top.size()) + 1, row[0].as<std::string>(),
                           row[1].as<int64_t>(), row[2].as<int>(), row[3].as<int64_t>()});
    // With one row per player on a board, the row count is the number of players, including those
    // beyond the limit.
    board.players =
        w.exec_params("SELECT COUNT(*) FROM scores WHERE game = $1 AND board = $2", game, key)[0][0]
            .as<int64_t>();
    if (!player.empty()) {
      // The subquery counts the entries ahead of the player, and the rank is that count plus one.
      // With 900, 700 at time 10 and 700 at time 20, the last has two ahead and ranks 3, even if
      // the limit leaves it out of the top list.
      pqxx::result own = w.exec_params(
          "SELECT p.name, s.score, s.level, s.at, (SELECT COUNT(*) FROM scores o WHERE "
          "o.game = s.game AND o.board = s.board AND (o.score > s.score OR (o.score = s.score "
          "AND (o.at < s.at OR (o.at = s.at AND o.submission < s.submission))))) "
          "FROM scores s JOIN players p ON p.id = s.player "
          "WHERE s.game = $1 AND s.board = $2 AND s.player = $3",
          game, key, player);
      if (!own.empty())
        board.own =
            BoardEntry{static_cast<int>(own[0][4].as<int64_t>()) + 1, own[0][0].as<std::string>(),
                       own[0][1].as<int64_t>(), own[0][2].as<int>(), own[0][3].as<int64_t>()};
    }
    return board;
  });
}

// Achievements from one verdict share the same time, so the id settles their order.
std::vector<Achievement> PostgresStore::Achievements(const std::string& player) {
  return With<std::vector<Achievement>>([&](PgConnection& c) {
    pqxx::read_transaction w(c);
    pqxx::result r =
        w.exec_params("SELECT id, at FROM achievements WHERE player = $1 ORDER BY at, id", player);
    std::vector<Achievement> all;
    for (const auto& row : r) all.push_back({row[0].as<std::string>(), row[1].as<int64_t>()});
    return all;
  });
}

int64_t PostgresStore::Count(const std::string& table) {
  // A table name can't be passed as a query parameter and is joined into the SQL, so this check
  // has to come before the query is built.
  if (!KnownTable(table)) throw std::invalid_argument("no table " + table);
  return With<int64_t>([&](PgConnection& c) {
    pqxx::read_transaction w(c);
    // The table name is one of the known ones, never text from outside.
    return w.exec("SELECT COUNT(*) FROM " + table)[0][0].as<int64_t>();
  });
}

}  // namespace server
