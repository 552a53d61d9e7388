#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace platform {

// Folds the write-ahead journal into the database file on a thread of its own, over a connection
// of its own. A frame's commit then only appends to the journal; the copying and the syncs of a
// checkpoint (several milliseconds on a slow disk) never hold up a frame.
//
// While it folds the journal and starts it over, the thread holds the writer's turn: a commit
// that finds the turn taken is put off to the next frame (its writes join that frame's) instead
// of waiting. Starting over itself, the journal never grows without end, however fast commits
// come (a headless bot), and the sync of its new header is made here too. A process killed in
// the middle of a checkpoint leaves the journal as the next open needs it.
class WalCheckpointer {
 public:
  // `path` is the name the store opened the database with, `vfs` its VFS (null: the default).
  WalCheckpointer(std::string path, const char* vfs);
  // Lets a checkpoint under way finish, then ends the thread.
  ~WalCheckpointer();
  WalCheckpointer(const WalCheckpointer&) = delete;
  WalCheckpointer& operator=(const WalCheckpointer&) = delete;

  // Asks for a checkpoint soon; returns at once and never waits for a lock.
  void Request();
  // The writer's turn, held around a commit; empty (not owned) while the thread restarts the
  // journal.
  std::unique_lock<std::mutex> TryTakeWriterTurn() {
    return std::unique_lock<std::mutex>(_writerTurn, std::try_to_lock);
  }
  // The same, waiting for a checkpoint under way to end.
  std::unique_lock<std::mutex> TakeWriterTurn() {
    return std::unique_lock<std::mutex>(_writerTurn);
  }
  // Checkpoints that ran; those that could not open the file or read it are not counted.
  int64_t Completed() const { return _completed.load(); }
  // Waits until no checkpoint is asked for or under way (tests).
  void WaitIdle() const;

 private:
  void Run();
  bool CheckpointOnce();
  bool OpenConnection();

  std::string _path;
  const char* _vfs;
  std::string _rewrite;  // a statement that writes the file's user version as it is
  std::mutex _writerTurn;
  std::atomic<bool> _requested{false}, _busy{false}, _stop{false};
  std::atomic<int64_t> _completed{0};
  sqlite3* _db = nullptr;  // used by the thread only
  std::thread _thread;
};

}  // namespace platform
