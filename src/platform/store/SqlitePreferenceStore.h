#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/PreferenceStore.h"
#include "platform/store/WalCheckpointer.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {
class Log;
class Localization;
}  // namespace engine

namespace platform {

// The app's preference store: one SQLite database ("prefs.sqlite") in the data folder, in WAL
// mode. Every value is loaded into the in-memory map when the store opens, so reads never touch
// the file; the writes of a frame go to the file in one transaction when the engine commits.
// A commit only appends to the journal: folding the journal into the file (a checkpoint, with
// its syncs) runs on a thread of its own, and at close.
//
// Faults never stop the game: a damaged or foreign file is renamed to
// "prefs.sqlite.damaged-<UTC timestamp>" (with its -wal/-shm) and a fresh store starts; an
// unwritable folder or a full disk leaves the game on the in-memory map while the commit is
// retried every few frames; a commit that fails for want of space first folds and truncates the
// journal, then tries once more. A save file removed while the game runs is made again, whole,
// by the next commit. Each fault is logged once and leaves one notice for the player.
class SqlitePreferenceStore : public engine::PreferenceStore {
 public:
  static constexpr const char* kFileName = "prefs.sqlite";

  struct Options {
    // After a failed commit (or a database that could not be opened) the next try is made on
    // this many-th frame that commits, so a full disk is not hammered sixty times a second.
    int retryEveryFrames = 30;
    // How long a commit waits for another process holding the file (milliseconds).
    int busyTimeoutMs = 100;
    // The journal is folded into the file, off the committing thread, once it holds this many
    // pages (SQLite's default).
    int checkpointPages = 1000;
    // SQLite VFS to open the file with; null for the default (tests inject faults here).
    const char* vfs = nullptr;
  };

  // A message for the player, shown once: an entry of the "Strings" table and its English text.
  struct Notice {
    std::string entry;
    std::string text;
    // The text in the selected language when the tables have the entry, else the English one.
    std::string Localized(const engine::Localization& localization) const;
  };

  SqlitePreferenceStore(std::string folder, engine::Log* log);
  SqlitePreferenceStore(std::string folder, engine::Log* log, Options options);
  // Makes a last try to write what is still pending.
  ~SqlitePreferenceStore() override;
  SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
  SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

  const std::string& Path() const { return _path; }
  // Commits what is pending now, without waiting for the next retry of a failing store, and
  // waiting for a checkpoint under way rather than putting the writes off; true when nothing is
  // left pending.
  bool CommitNow();
  // True while commits reach the file; false while the game runs on memory only.
  bool IsPersistent() const { return _db != nullptr; }
  // Where a damaged file was moved at open (empty when none was).
  const std::string& SetAsidePath() const { return _setAsidePath; }
  // The notice the player has not seen yet, once.
  std::optional<Notice> TakeNotice();
  // Transactions that reached the file since the store opened (read off SQLite's commit hook).
  int64_t TransactionCount() const { return _transactions; }
  // The open database, for services that keep tables of their own in it. Null while on memory;
  // it may change after a retry reopens the file, so ask each time.
  sqlite3* Database() const { return _db; }
  // Checkpoints the thread of the store has run since the file was (re)opened.
  int64_t CheckpointCount() const { return _checkpointer ? _checkpointer->Completed() : 0; }
  // Frames whose writes joined the next frame's while the journal was being restarted.
  int64_t DeferredCommits() const { return _deferred; }
  // Pages in the journal after the latest commit (read off SQLite's journal hook).
  int JournalPages() const { return _journalPages; }
  // Waits until a checkpoint asked for has run (tests).
  void WaitForCheckpoints() {
    if (_checkpointer) _checkpointer->WaitIdle();
  }

 protected:
  bool Persist(const std::vector<Write>& writes) override;

 private:
  enum class OpenResult { Ok, Damaged, Unavailable };
  struct OpenAttempt {
    OpenResult result = OpenResult::Ok;
    std::string reason;
    bool fresh = false;  // the file was created (or set aside and recreated) by this open
  };

  OpenAttempt Open();
  OpenAttempt OpenFile();
  OpenAttempt Prepare();
  bool SetAside(const std::string& reason, std::string& error);
  void LoadRows(sqlite3* db);
  void LoadReadOnly();
  bool Reconnect(const std::vector<Write>& writes, std::string& error);
  // Both return SQLite's result code (SQLITE_OK when the transaction is in the journal).
  int WriteAll(const std::vector<Write>& writes, std::string& error);
  int WriteSnapshot(std::string& error);
  bool CommitWithRoom(const std::vector<Write>& writes, std::string& error);
  bool FileWasRemoved() const;
  void RequestCheckpoint();
  void CloseDatabase(bool checkpoint);
  void GoOffline(const std::string& why);
  void AddNotice(const char* entry, const char* text);
  void ForgetNotice(const char* entry);
  void Info(const std::string& line) const;
  void InfoOnce(const std::string& line);

  // `_path` as given and shown; `_openName` the same file as SQLite must be told it (never a URI).
  std::string _folder, _path, _openName, _setAsidePath;
  engine::Log* _log;
  Options _options;
  sqlite3* _db = nullptr;
  sqlite3_stmt* _upsert = nullptr;
  sqlite3_stmt* _delete = nullptr;
  std::unique_ptr<WalCheckpointer> _checkpointer;
  int64_t _transactions = 0;
  int _journalPages = 0;
  int _retryCountdown = 0;
  bool _closing = false;
  bool _waitForTurn = false;  // CommitNow: the commit waits for the writer's turn
  int64_t _deferred = 0;
  bool _failing = false;    // a commit failed and has not succeeded since (logs once per streak)
  std::string _lastLogged;  // the last fault line, not repeated while nothing changes
  // A damaged file that could not be set aside is opened again only once its folder or the file
  // itself changed (a mode, a rename, new contents): this is how they looked at the last try.
  std::string _damagedLook, _damagedWhy;
  std::vector<Notice> _notices;
  std::vector<std::string> _noticesGiven;
};

}  // namespace platform
