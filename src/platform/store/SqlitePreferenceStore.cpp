#include "platform/store/SqlitePreferenceStore.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>

#include "engine/Localization.h"
#include "engine/Log.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

// "ORBF": marks the file as ours, so a foreign database in its place is set aside, not reused.
constexpr int kApplicationId = 0x4F524246;
constexpr int kSchemaVersion = 1;

constexpr const char* kDamagedEntry = "PrefsDamagedNotice";
constexpr const char* kDamagedText =
    "Your saved data was damaged. It was set aside and a fresh save was started.";
constexpr const char* kUnwritableEntry = "PrefsUnwritableNotice";
constexpr const char* kUnwritableText =
    "Progress cannot be saved right now. You can keep playing; saving will be tried again.";
constexpr const char* kRemovedEntry = "PrefsRemovedNotice";
constexpr const char* kRemovedText =
    "Your save file was removed while the game ran. It was made again with your progress.";

// Stored in the slot column. WriteAll writes value.index() there, so these numbers must follow the
// order of the types in engine::PrefValue; changing either would misread existing files.
enum Slot { kIntSlot = 0, kFloatSlot = 1, kStringSlot = 2 };

// Extended codes carry the primary code in their low byte: SQLITE_CORRUPT_INDEX is 779, and 779 &
// 0xff is 11, SQLITE_CORRUPT.
bool IsDamage(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// A full disk, a file-size limit, a failed write or sync: faults that room on the disk can mend.
bool IsOutOfRoom(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_FULL || primary == SQLITE_IOERR;
}

// What a file or folder looks like now: which it is, its size, mode and times. Empty when absent.
std::string LookOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  return std::to_string(st.st_ino) + ":" + std::to_string(st.st_size) + ":" +
         std::to_string(st.st_mode) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
         std::to_string(st.st_mtim.tv_nsec) + ":" + std::to_string(st.st_ctim.tv_sec) + "." +
         std::to_string(st.st_ctim.tv_nsec);
}

// The connection's message is more detailed but describes its latest call, so it is used only
// while its code still equals `rc`.
std::string ErrorText(sqlite3* db, int rc) {
  std::string text = sqlite3_errstr(rc);
  if (db && sqlite3_errcode(db) == rc) text = sqlite3_errmsg(db);
  return text + " (" + std::to_string(rc) + ")";
}

// Runs a statement that returns at most one row; `out` gets its first column as text.
int QueryText(sqlite3* db, const char* sql, std::string& out) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    // The text belongs to the statement and is gone after sqlite3_finalize, so it is copied here.
    // NULL becomes an empty string.
    out = text ? text : "";
    rc = SQLITE_OK;
  } else if (rc == SQLITE_DONE) {
    // No row counts as success with an empty result; on an error `out` is left as it was.
    out.clear();
    rc = SQLITE_OK;
  }
  sqlite3_finalize(stmt);
  return rc;
}

int Exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

std::string TimestampUtc() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &utc);
  return buffer;
}

// A file name for SQLite's URI form: only the characters that end or escape a path are encoded.
std::string UriPath(const std::string& path) {
  std::string out = "file:";
  for (char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      char hex[4];
      // A '?' becomes "%3F": three characters and the terminator fill the buffer exactly.
      std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::string SqlitePreferenceStore::Notice::Localized(
    const engine::Localization& localization) const {
  // Get is asked only when the selected language or English has the entry.
  if (localization.Has(localization.SelectedCode(), "Strings", entry) ||
      localization.Has("en", "Strings", entry))
    return localization.Get("Strings", entry);
  return text;
}

SqlitePreferenceStore::SqlitePreferenceStore(std::string folder, engine::Log* log)
    : SqlitePreferenceStore(std::move(folder), log, Options{}) {}

SqlitePreferenceStore::SqlitePreferenceStore(std::string folder, engine::Log* log, Options options)
    : _folder(std::move(folder)), _log(log), _options(options) {
  if (_options.retryEveryFrames < 1) _options.retryEveryFrames = 1;
  _path = (fs::path(_folder) / kFileName).string();
  // SQLite may read a name that begins with "file:" as a URI (an in-memory store, say); one that
  // begins with "/" or "./" is always a file.
  _openName = fs::path(_path).is_absolute() ? _path : "./" + _path;
  OpenAttempt attempt = Open();
  if (attempt.result == OpenResult::Ok) {
    LoadRows(_db);
    return;
  }
  LoadReadOnly();
  GoOffline(attempt.reason);
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
  // The last writes wait for a checkpoint under way rather than be put off to a frame to come.
  _closing = true;
  _checkpointer.reset();
  if (!CommitNow()) Info("PreferenceStore: writes of the last frame could not be saved at exit");
  CloseDatabase(true);
}

bool SqlitePreferenceStore::CommitNow() {
  if (!HasPending()) return true;
  _retryCountdown = 0;
  // Asked for now (at the end of a run): worth waiting for a checkpoint under way, unlike a
  // frame's commit.
  _waitForTurn = true;
  bool done = Commit();
  _waitForTurn = false;
  return done;
}

std::optional<SqlitePreferenceStore::Notice> SqlitePreferenceStore::TakeNotice() {
  if (_notices.empty()) return std::nullopt;
  Notice notice = std::move(_notices.front());
  _notices.erase(_notices.begin());
  return notice;
}

void SqlitePreferenceStore::Info(const std::string& line) const {
  if (_log) _log->Info(line);
}

void SqlitePreferenceStore::InfoOnce(const std::string& line) {
  if (line == _lastLogged) return;
  _lastLogged = line;
  Info(line);
}

// A fault that was mended is told again when it comes back.
void SqlitePreferenceStore::ForgetNotice(const char* entry) {
  std::erase(_noticesGiven, entry);
}

void SqlitePreferenceStore::AddNotice(const char* entry, const char* text) {
  // _noticesGiven is not emptied by TakeNotice, so each entry is shown at most once in the life of
  // the store, however often saving fails.
  for (auto& given : _noticesGiven)
    if (given == entry) return;
  _noticesGiven.emplace_back(entry);
  _notices.push_back({entry, text});
}

// --- opening --------------------------------------------------------------------------------

SqlitePreferenceStore::OpenAttempt SqlitePreferenceStore::Open() {
  std::error_code ec;
  fs::create_directories(_folder, ec);
  if (ec) return {OpenResult::Unavailable, "cannot create " + _folder + ": " + ec.message()};
  // Checking a damaged file again (its integrity check reads all of it) is no use until the file
  // or its folder changed.
  std::string look = LookOf(_folder) + "|" + LookOf(_path);
  if (!_damagedLook.empty() && look == _damagedLook) return {OpenResult::Unavailable, _damagedWhy};
  _damagedLook.clear();
  OpenAttempt attempt = OpenFile();
  if (attempt.result != OpenResult::Damaged) return attempt;
  std::string error;
  if (!SetAside(attempt.reason, error)) {
    _damagedLook = look;
    _damagedWhy =
        _path + " is damaged (" + attempt.reason + ") and could not be set aside: " + error;
    return {OpenResult::Unavailable, _damagedWhy};
  }
  attempt = OpenFile();
  attempt.fresh = true;
  return attempt;
}

SqlitePreferenceStore::OpenAttempt SqlitePreferenceStore::OpenFile() {
  std::error_code ec;
  bool existed = fs::exists(_path, ec);
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(_openName.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                           _options.vfs);
  if (rc != SQLITE_OK) {
    std::string why = "cannot open " + _path + ": " + ErrorText(db, rc);
    sqlite3_close(db);
    return {IsDamage(rc) ? OpenResult::Damaged : OpenResult::Unavailable, why};
  }
  _db = db;
  sqlite3_extended_result_codes(_db, 1);
  sqlite3_busy_timeout(_db, _options.busyTimeoutMs);
  OpenAttempt attempt = Prepare();
  if (attempt.result != OpenResult::Ok) {
    CloseDatabase(false);
    return attempt;
  }
  sqlite3_commit_hook(
      _db,
      [](void* self) {
        ++static_cast<SqlitePreferenceStore*>(self)->_transactions;
        return 0;
      },
      this);
  // Replaces SQLite's own checkpoint after a commit, which would run on this thread.
  sqlite3_wal_hook(
      _db,
      [](void* self, sqlite3*, const char*, int pages) {
        auto* store = static_cast<SqlitePreferenceStore*>(self);
        store->_journalPages = pages;
        if (pages >= store->_options.checkpointPages) store->RequestCheckpoint();
        return SQLITE_OK;
      },
      this);
  attempt.fresh = !existed;
  return attempt;
}

// Sets the journal, checks that the file is a sound database of ours and readies the schema.
SqlitePreferenceStore::OpenAttempt SqlitePreferenceStore::Prepare() {
  auto fail = [this](int rc, const std::string& what) {
    return OpenAttempt{IsDamage(rc) ? OpenResult::Damaged : OpenResult::Unavailable,
                       what + ": " + ErrorText(_db, rc)};
  };
  // Nothing is written before the file is known to be ours: a file set aside stays as found.
  // A file that is not a database is only noticed by the first statement that reads it.
  std::string appId, tables, check;
  int rc = QueryText(_db, "PRAGMA application_id", appId);
  if (rc != SQLITE_OK) return fail(rc, "cannot read " + _path);
  if ((rc = QueryText(_db, "PRAGMA quick_check", check)) != SQLITE_OK)
    return fail(rc, "integrity check");
  if (check != "ok") return {OpenResult::Damaged, "integrity check: " + check};
  if ((rc = QueryText(_db, "SELECT count(*) FROM sqlite_master", tables)) != SQLITE_OK)
    return fail(rc, "cannot read the schema");
  bool ours = appId == std::to_string(kApplicationId);
  if (!ours && !(appId == "0" && tables == "0"))
    return {OpenResult::Damaged, "not a preference database (application id " + appId + ")"};

  std::string mode;
  if ((rc = QueryText(_db, "PRAGMA journal_mode=WAL", mode)) != SQLITE_OK)
    return fail(rc, "journal mode");
  if (mode != "wal") Info("PreferenceStore: journal mode is " + mode + ", not wal");
  // In WAL mode NORMAL loses no commit when the process dies, only (at most) the last ones
  // when the power goes; the file itself stays sound either way.
  if ((rc = Exec(_db, "PRAGMA synchronous=NORMAL")) != SQLITE_OK) return fail(rc, "synchronous");
  if (!ours) {
    std::string create =
        "BEGIN IMMEDIATE; PRAGMA application_id=" + std::to_string(kApplicationId) +
        "; PRAGMA user_version=" + std::to_string(kSchemaVersion) +
        "; CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL,"
        " slot INTEGER NOT NULL, value) WITHOUT ROWID; COMMIT;";
    if ((rc = Exec(_db, create.c_str())) != SQLITE_OK) {
      OpenAttempt attempt = fail(rc, "cannot create the tables");
      if (!sqlite3_get_autocommit(_db)) Exec(_db, "ROLLBACK");
      return attempt;
    }
  }
  const char* upsert = "INSERT OR REPLACE INTO prefs (key, slot, value) VALUES (?1, ?2, ?3)";
  const char* erase = "DELETE FROM prefs WHERE key = ?1";
  if ((rc = sqlite3_prepare_v3(_db, upsert, -1, SQLITE_PREPARE_PERSISTENT, &_upsert, nullptr)) !=
          SQLITE_OK ||
      (rc = sqlite3_prepare_v3(_db, erase, -1, SQLITE_PREPARE_PERSISTENT, &_delete, nullptr)) !=
          SQLITE_OK) {
    // Ours by its id but without the table we need: treat it like any other damage.
    return {OpenResult::Damaged, "unexpected layout: " + ErrorText(_db, rc)};
  }
  return {};
}

bool SqlitePreferenceStore::SetAside(const std::string& reason, std::string& error) {
  CloseDatabase(false);
  std::string base = _path + ".damaged-" + TimestampUtc();
  std::string target = base;
  std::error_code ec;
  for (int n = 2; fs::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
  fs::rename(_path, target, ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  // The journal files belong to the damaged file; SQLite finds them next to it by these names.
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    if (!fs::exists(_path + suffix, ec)) continue;
    fs::rename(_path + suffix, target + suffix, ec);
    if (ec) Info("PreferenceStore: could not move " + _path + suffix + ": " + ec.message());
  }
  _setAsidePath = target;
  Info("PreferenceStore: " + _path + " is damaged (" + reason + "); set aside as " + target +
       "; starting a fresh store");
  AddNotice(kDamagedEntry, kDamagedText);
  return true;
}

// Rows that do not match their slot are counted and skipped, so one bad row does not cost the
// others. If reading stops early, the rows loaded so far are kept.
void SqlitePreferenceStore::LoadRows(sqlite3* db) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, slot, value FROM prefs", -1, &stmt, nullptr) !=
      SQLITE_OK) {
    Info("PreferenceStore: cannot read the values: " + std::string(sqlite3_errmsg(db)));
    return;
  }
  int skipped = 0;
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    std::string key(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                    static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
    // Read before the value itself, because SQLite's column functions may convert it and the type
    // is then undefined.
    int type = sqlite3_column_type(stmt, 2);
    switch (sqlite3_column_int(stmt, 1)) {
      case kIntSlot: {
        // Read as 64 bits to notice values an int cannot hold: 3000000000 is above 2147483647 and
        // is skipped, where a 32-bit read would silently change it.
        sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
        if (type != SQLITE_INTEGER || v < std::numeric_limits<int>::min() ||
            v > std::numeric_limits<int>::max()) {
          ++skipped;
          break;
        }
        Preload(key, static_cast<int>(v));
        break;
      }
      case kFloatSlot:
        // SQLite keeps a NaN as NULL.
        if (type == SQLITE_NULL)
          Preload(key, std::numeric_limits<float>::quiet_NaN());
        else if (type == SQLITE_FLOAT || type == SQLITE_INTEGER)
          Preload(key, static_cast<float>(sqlite3_column_double(stmt, 2)));
        else
          ++skipped;
        break;
      case kStringSlot:
        if (type == SQLITE_TEXT) {
          auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
          // Built with its length, so a zero byte inside the string does not end it.
          Preload(key, std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, 2))));
        } else {
          ++skipped;
        }
        break;
      default:
        ++skipped;
    }
  }
  if (rc != SQLITE_DONE) Info("PreferenceStore: reading stopped: " + ErrorText(db, rc));
  if (skipped > 0) Info("PreferenceStore: skipped " + std::to_string(skipped) + " unreadable rows");
  sqlite3_finalize(stmt);
}

// When the file cannot be opened for writing, the values it holds still answer the reads.
void SqlitePreferenceStore::LoadReadOnly() {
  std::error_code ec;
  if (!fs::is_regular_file(_path, ec)) return;
  // "immutable" also reads a file whose folder forbids the shared-memory file WAL needs.
  for (const char* mode : {"?mode=ro", "?immutable=1"}) {
    sqlite3* db = nullptr;
    std::string uri = UriPath(_openName) + mode;
    int rc =
        sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, _options.vfs);
    std::string appId;
    if (rc == SQLITE_OK) rc = QueryText(db, "PRAGMA application_id", appId);
    if (rc == SQLITE_OK && appId == std::to_string(kApplicationId)) {
      size_t before = Values().size();
      LoadRows(db);
      sqlite3_close(db);
      Info("PreferenceStore: read " + std::to_string(Values().size() - before) + " values from " +
           _path + " without write access");
      return;
    }
    sqlite3_close(db);
  }
}

void SqlitePreferenceStore::CloseDatabase(bool checkpoint) {
  if (!_db) return;
  // Its connection goes first, so that the store's own is the last and decides about the journal.
  _checkpointer.reset();
  sqlite3_finalize(_upsert);
  sqlite3_finalize(_delete);
  _upsert = _delete = nullptr;
  // A damaged file is kept exactly as found: no checkpoint folds its journal into it.
  if (!checkpoint) sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_close(_db);
  _db = nullptr;
}

void SqlitePreferenceStore::RequestCheckpoint() {
  if (_closing) return;
  if (!_checkpointer) _checkpointer = std::make_unique<WalCheckpointer>(_openName, _options.vfs);
  _checkpointer->Request();
}

void SqlitePreferenceStore::GoOffline(const std::string& why) {
  CloseDatabase(false);
  InfoOnce("PreferenceStore: " + why + "; running on memory, saving is retried");
  AddNotice(kUnwritableEntry, kUnwritableText);
  _failing = true;
  _retryCountdown = _options.retryEveryFrames;
}

// --- committing -----------------------------------------------------------------------------

bool SqlitePreferenceStore::Persist(const std::vector<Write>& writes) {
  if (_failing && --_retryCountdown > 0) return false;
  if (_db && FileWasRemoved()) {
    // Commits would go on reaching a file no one can open again: make it anew, with every value.
    Info("PreferenceStore: " + _path + " was removed while the game ran; making it again");
    AddNotice(kRemovedEntry, kRemovedText);
    CloseDatabase(false);
  }
  std::string error;
  if (!_db) {
    if (Reconnect(writes, error)) {
      _failing = false;
      ForgetNotice(kUnwritableEntry);
      return true;
    }
    if (!_failing) AddNotice(kUnwritableEntry, kUnwritableText);
    InfoOnce("PreferenceStore: " + error + "; running on memory, saving is retried");
    _failing = true;
    _retryCountdown = _options.retryEveryFrames;
    return false;
  }
  bool committed;
  {
    // While the checkpoint thread restarts the journal, this frame's writes join the next one's
    // rather than wait for it.
    std::unique_lock<std::mutex> turn;
    if (_checkpointer) {
      turn = _waitForTurn ? _checkpointer->TakeWriterTurn() : _checkpointer->TryTakeWriterTurn();
      if (!turn) {
        ++_deferred;
        return false;
      }
    }
    committed = CommitWithRoom(writes, error);
  }
  if (committed) {
    if (_failing) {
      Info("PreferenceStore: saving works again");
      ForgetNotice(kUnwritableEntry);
    }
    _failing = false;
    _lastLogged.clear();
    return true;
  }
  if (!_failing) {
    Info("PreferenceStore: commit failed (" + error + "); keeping " +
         std::to_string(writes.size()) + " writes in memory and retrying");
    AddNotice(kUnwritableEntry, kUnwritableText);
  }
  _failing = true;
  _retryCountdown = _options.retryEveryFrames;
  // A file damaged under us is reopened, and so set aside, by the next retry.
  if (IsDamage(sqlite3_errcode(_db))) CloseDatabase(false);
  return false;
}

bool SqlitePreferenceStore::FileWasRemoved() const {
  int moved = 0;
  return sqlite3_file_control(_db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK &&
         moved != 0;
}

// On a disk that is nearly full the journal can hold the last free space, and it is only
// folded back after a commit that succeeded: fold it now and cut it to nothing, then retry.
bool SqlitePreferenceStore::CommitWithRoom(const std::vector<Write>& writes, std::string& error) {
  int rc = WriteAll(writes, error);
  if (rc == SQLITE_OK) return true;
  if (!IsOutOfRoom(rc)) return false;
  rc = sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    error += "; the journal could not be folded: " + ErrorText(_db, rc);
    return false;
  }
  return WriteAll(writes, error) == SQLITE_OK;
}

// Opens the file again after running on memory and brings it up to date.
bool SqlitePreferenceStore::Reconnect(const std::vector<Write>& writes, std::string& error) {
  OpenAttempt attempt = Open();
  if (attempt.result != OpenResult::Ok) {
    error = attempt.reason;
    return false;
  }
  // A new file gets every value; one that was there only lacks what was written since.
  int rc = attempt.fresh ? WriteSnapshot(error) : WriteAll(writes, error);
  if (rc != SQLITE_OK) {
    error = "reopened " + _path + " but writing failed: " + error;
    CloseDatabase(false);
    return false;
  }
  // Values this run could not read at open, and never wrote, come from the file now.
  LoadRows(_db);
  _lastLogged.clear();
  Info("PreferenceStore: " + _path + " is open again; saving works");
  return true;
}

int SqlitePreferenceStore::WriteAll(const std::vector<Write>& writes, std::string& error) {
  auto failed = [&](int rc) {
    error = ErrorText(_db, rc);
    if (!sqlite3_get_autocommit(_db)) Exec(_db, "ROLLBACK");
    return rc;
  };
  int rc = Exec(_db, "BEGIN IMMEDIATE");
  if (rc != SQLITE_OK) return failed(rc);
  for (auto& write : writes) {
    sqlite3_stmt* stmt = write.value ? _upsert : _delete;
    sqlite3_bind_text(stmt, 1, write.key.data(), static_cast<int>(write.key.size()), SQLITE_STATIC);
    if (write.value) {
      const engine::PrefValue& value = *write.value;
      sqlite3_bind_int(stmt, 2, static_cast<int>(value.index()));
      if (auto* i = std::get_if<int>(&value)) sqlite3_bind_int(stmt, 3, *i);
      if (auto* f = std::get_if<float>(&value)) sqlite3_bind_double(stmt, 3, *f);
      if (auto* s = std::get_if<std::string>(&value))
        sqlite3_bind_text(stmt, 3, s->data(), static_cast<int>(s->size()), SQLITE_STATIC);
    }
    rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc != SQLITE_DONE) return failed(rc);
  }
  rc = Exec(_db, "COMMIT");
  if (rc != SQLITE_OK) return failed(rc);
  return SQLITE_OK;
}

int SqlitePreferenceStore::WriteSnapshot(std::string& error) {
  std::vector<Write> all;
  all.reserve(Values().size());
  for (auto& [key, value] : Values()) all.push_back({key, value});
  return WriteAll(all, error);
}

}  // namespace platform
