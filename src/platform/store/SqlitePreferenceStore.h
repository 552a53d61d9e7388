#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/PreferenceStore.h"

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
//
// Faults never stop the game: a damaged or foreign file is renamed to
// "prefs.sqlite.damaged-<UTC timestamp>" (with its -wal/-shm) and a fresh store starts; an
// unwritable folder or a full disk leaves the game on the in-memory map while the commit is
// retried every few frames. Each fault is logged and leaves one notice for the player.
class SqlitePreferenceStore : public engine::PreferenceStore {
 public:
  static constexpr const char* kFileName = "prefs.sqlite";

  struct Options {
    // After a failed commit (or a database that could not be opened) the next try is made on
    // this many-th frame that commits, so a full disk is not hammered sixty times a second.
    int retryEveryFrames = 30;
    // How long a commit waits for another process holding the file (milliseconds).
    int busyTimeoutMs = 100;
    // The journal is folded into the file once it holds this many pages (SQLite's default).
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
  bool SetAside(const std::string& reason);
  void LoadRows(sqlite3* db);
  void LoadReadOnly();
  bool Reconnect(const std::vector<Write>& writes);
  bool WriteAll(const std::vector<Write>& writes, std::string& error);
  bool WriteSnapshot(std::string& error);
  void CloseDatabase(bool checkpoint);
  void GoOffline(const std::string& why);
  void AddNotice(const char* entry, const char* text);
  void Info(const std::string& line) const;

  std::string _folder, _path, _setAsidePath;
  engine::Log* _log;
  Options _options;
  sqlite3* _db = nullptr;
  sqlite3_stmt* _upsert = nullptr;
  sqlite3_stmt* _delete = nullptr;
  int64_t _transactions = 0;
  int _retryCountdown = 0;
  bool _failing = false;  // a commit failed and has not succeeded since (logs once per streak)
  std::vector<Notice> _notices;
  std::vector<std::string> _noticesGiven;
};

}  // namespace platform
