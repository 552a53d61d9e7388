#include "platform/store/WalCheckpointer.h"

#include <sqlite3.h>

#include <chrono>

namespace platform {

WalCheckpointer::WalCheckpointer(std::string path, const char* vfs)
    : _path(std::move(path)), _vfs(vfs), _thread([this] { Run(); }) {}

WalCheckpointer::~WalCheckpointer() {
  _stop = true;
  _requested = true;
  _requested.notify_one();
  _thread.join();
}

void WalCheckpointer::Request() {
  if (!_requested.exchange(true)) _requested.notify_one();
}

void WalCheckpointer::WaitIdle() const {
  while (_requested || _busy) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void WalCheckpointer::Run() {
  // The stop is looked at before every wait: a checkpoint that took its request after the stop
  // was asked for clears the flag the stop raised, and the thread must not sleep on it again.
  while (!_stop) {
    _requested.wait(false);
    if (_stop) break;
    _busy = true;
    _requested = false;
    if (CheckpointOnce()) ++_completed;
    _busy = false;
  }
  if (_db) sqlite3_close(_db);
  _db = nullptr;
}

bool WalCheckpointer::CheckpointOnce() {
  if (!_db && !OpenConnection()) return false;
  // Folding and starting the journal over both happen under the writer's turn: a commit that
  // started the journal over itself would write and sync its header, which is the wait this
  // thread is for.
  std::lock_guard turn(_writerTurn);
  // What commits asked for up to now is served by this checkpoint; none can ask until it ends.
  _requested = false;
  int logFrames = 0, copied = 0;
  if (sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_RESTART, &logFrames, &copied) !=
      SQLITE_OK)
    return false;
  // One write of a value unchanged begins the new journal: its header, and its sync, are ours.
  return sqlite3_exec(_db, _rewrite.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool WalCheckpointer::OpenConnection() {
  // No CREATE: the store made the file; if it is gone, there is nothing to fold.
  if (sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, _vfs) ==
      SQLITE_OK) {
    // Closing this connection must never fold the journal itself: the store's own connection
    // decides that (a damaged file is kept exactly as found).
    sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Folding waits for a reader of the store's own connection to finish.
    sqlite3_busy_timeout(_db, 1000);
    // Reading the file also tells the connection that it keeps a journal.
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(_db, "PRAGMA user_version", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
      _rewrite = "PRAGMA user_version=" + std::to_string(sqlite3_column_int(stmt, 0));
      sqlite3_finalize(stmt);
      return true;
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(_db);
  _db = nullptr;
  return false;
}

}  // namespace platform
