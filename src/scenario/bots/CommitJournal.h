#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/PreferenceStore.h"

namespace bots {

// A digest of every key, slot and value of a store: two stores hold the same save exactly when
// their digests agree.
uint64_t StoreDigest(const engine::PreferenceStore& store);

// What a journal says the store on disk must hold now: the digest of the last frame that was
// committed, and the one of a commit that was under way when the process died (it may or may
// not have reached the file).
struct JournalExpectation {
  bool any = false;  // the journal has an entry at all
  uint64_t committed = 0;
  std::optional<uint64_t> underWay;
  bool Accepts(uint64_t digest) const {
    return !any || digest == committed || (underWay && digest == *underWay);
  }
};
JournalExpectation ReadJournal(const std::string& path);

// Sits between the engine and the app's store and notes in a file, around every commit, the
// digest of what is being committed: "try D" before the store writes the frame, "ok D" once it
// is in the file, "fail D" when it is not. A process killed at any moment leaves a journal that
// says which saves must have survived. Lines are written straight to the file, so a kill loses
// none of them.
// It also times the commits of the store it sits on (the cost of saving, per frame and per move).
class JournalingStore : public engine::PreferenceStore {
 public:
  struct CommitTimes {
    long commits = 0;
    double totalMs = 0;
    double longestMs = 0;
    // The thread's CPU time in that longest commit: far below it, the rest was waiting (for the
    // disk, a lock, or a machine busy with other work).
    double longestCpuMs = 0;
    // The longest commit during which the system never took the CPU from the thread: what a
    // commit costs a frame on a machine not shared with other work (a wait for the disk or a
    // lock still counts).
    double longestUnpreemptedMs = 0;
  };

  // Takes over the values of `inner`, which must outlive this store, and starts the journal
  // afresh with "open D" (read what it said first: ReadJournal). An empty path keeps no journal.
  JournalingStore(engine::PreferenceStore& inner, const std::string& journalPath);
  ~JournalingStore() override;
  JournalingStore(const JournalingStore&) = delete;
  JournalingStore& operator=(const JournalingStore&) = delete;

  // False when a journal was asked for and cannot be written.
  bool IsOpen() const { return !_journal || _fd >= 0; }
  // Why a line of the journal could not be written, once one could not (a full disk, a file-size
  // limit); empty while it is whole. The journal then ends before the store does.
  const std::string& WriteError() const { return _writeError; }
  const CommitTimes& Times() const { return _times; }

 protected:
  bool Persist(const std::vector<Write>& writes) override;

 private:
  void Note(const char* what, uint64_t digest);

  engine::PreferenceStore& _inner;
  bool _journal = false;
  int _fd = -1;
  std::string _writeError;
  CommitTimes _times;
};

}  // namespace bots
