#include "platform/store/SqlitePreferenceStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "platform/store/FaultVfs.h"
#include "platform/store/TempFolder.h"
#include "platform/store/WalCheckpointer.h"

namespace {

using platform::SqlitePreferenceStore;
using storetest::FaultVfs;
using storetest::TempFolder;

// Each test gets its own folder and log. Stores receive a pointer to the log, so they must be
// destroyed before the fixture, as the tests' local pointers are. The faults are process-wide and
// would leak into later tests without the reset in TearDown.
class SqliteStoreTest : public ::testing::Test {
 protected:
  void TearDown() override { FaultVfs::Reset(); }

  std::unique_ptr<SqlitePreferenceStore> Open(SqlitePreferenceStore::Options options = {}) {
    return std::make_unique<SqlitePreferenceStore>(folder.Str(), &log, options);
  }
  std::unique_ptr<SqlitePreferenceStore> OpenAt(const std::string& dir,
                                                SqlitePreferenceStore::Options options = {}) {
    return std::make_unique<SqlitePreferenceStore>(dir, &log, options);
  }
  std::string DbPath() const { return folder / SqlitePreferenceStore::kFileName; }

  // Rows in the file as another connection sees them.
  int RowsOnDisk() const {
    sqlite3* db = nullptr;
    sqlite3_open_v2(DbPath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    // Stays -1 if the file cannot be opened or has no prefs table, so 0 means an existing, empty
    // table.
    int rows = -1;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
      rows = sqlite3_column_int(stmt, 0);
    // The statement goes first: sqlite3_close refuses to close a connection that still has one
    // open.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
  }

  // Commits until the store reports success, as the engine does frame after frame.
  static int CommitUntilDone(SqlitePreferenceStore& store, int maxFrames) {
    for (int frame = 1; frame <= maxFrames; ++frame)
      if (store.Commit()) return frame;
    return -1;
  }

  int LogLinesWith(const std::string& fragment) const {
    int n = 0;
    for (auto& line : log.Lines()) n += line.find(fragment) != std::string::npos;
    return n;
  }

  TempFolder folder;
  engine::Log log;
};

TEST_F(SqliteStoreTest, SlotsDefaultsAndDeletesHoldAcrossReopen) {
  {
    auto store = Open();
    store->SetInt("i", 7);
    store->SetFloat("f", 2.5f);
    store->SetString("s", "text");
    store->SetInt("gone", 1);
    store->SetString("retyped", "was a string");
    ASSERT_TRUE(store->Commit());
    store->DeleteKey("gone");
    store->SetInt("retyped", 3);  // a key moves to another slot
    ASSERT_TRUE(store->Commit());
  }
  struct Case {
    const char* key;
    bool has;
    int asInt;
    float asFloat;
    const char* asString;
  };
  // Reads of another slot answer the default given (-1, -1, "d").
  const Case cases[] = {
      {"i", true, 7, -1, "d"},       {"f", true, -1, 2.5f, "d"},   {"s", true, -1, -1, "text"},
      {"retyped", true, 3, -1, "d"}, {"gone", false, -1, -1, "d"}, {"never", false, -1, -1, "d"},
  };
  auto store = Open();
  EXPECT_TRUE(store->IsPersistent());
  EXPECT_FALSE(store->TakeNotice());
  for (auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(store->HasKey(c.key), c.has);
    EXPECT_EQ(store->GetInt(c.key, -1), c.asInt);
    EXPECT_EQ(store->GetFloat(c.key, -1), c.asFloat);
    EXPECT_EQ(store->GetString(c.key, "d"), c.asString);
  }
  // The rows are i, f, s and retyped: the retyped key takes one row, not one per slot, and the
  // deleted key none.
  EXPECT_EQ(RowsOnDisk(), 4);
}

TEST_F(SqliteStoreTest, AFrameIsOneTransactionAndAnEmptyFrameNone) {
  auto store = Open();
  int64_t start = store->TransactionCount();
  for (int i = 0; i < 70; ++i) store->SetInt("cell" + std::to_string(i), i);
  EXPECT_EQ(RowsOnDisk(), 0) << "nothing reaches the file before the frame commits";
  ASSERT_TRUE(store->Commit());
  EXPECT_EQ(store->TransactionCount(), start + 1);
  EXPECT_EQ(RowsOnDisk(), 70);

  // Frames that only read, or write nothing at all, touch nothing.
  EXPECT_EQ(store->GetInt("cell5"), 5);
  EXPECT_TRUE(store->Commit());
  EXPECT_TRUE(store->Commit());
  EXPECT_EQ(store->TransactionCount(), start + 1);

  // Several changes, one transaction: cell5 keeps its row, cell6 goes and score comes, so the row
  // count is 70 - 1 + 1 = 70.
  store->SetInt("cell5", 50);
  store->SetInt("cell5", 51);
  store->DeleteKey("cell6");
  store->SetString("score", "1200");
  ASSERT_TRUE(store->Commit());
  EXPECT_EQ(store->TransactionCount(), start + 2);
  EXPECT_EQ(RowsOnDisk(), 70);
}

// A behaviour that writes a board's worth of keys on every other frame.
class BoardWriter : public engine::Behaviour {
 public:
  void Update() override {
    if (++_frame % 2 == 0) return;
    for (int i = 0; i < 70; ++i) engine().prefs().SetInt("b" + std::to_string(i), _frame);
  }

 private:
  int _frame = 0;
};

TEST_F(SqliteStoreTest, TheEngineCommitsOnceForEachFrameThatWrote) {
  auto store = Open();
  engine::Engine engine;
  engine.SetPrefs(store.get());
  engine.RegisterScene(
      "Writer", [](engine::Scene& scene) { scene.Create("writer").AddBehaviour<BoardWriter>(); });
  engine.LoadScene("Writer");
  int64_t start = store->TransactionCount();
  // Frames 1, 3, 5, 7 and 9 write, which makes five transactions and leaves 9 as the last value.
  for (int i = 0; i < 10; ++i) engine.Step();
  EXPECT_EQ(store->TransactionCount(), start + 5);
  EXPECT_FALSE(store->HasPending());
  EXPECT_EQ(store->GetInt("b69"), 9);
  // The engine outlives the store here, so it must let go of the pointer before the store is
  // destroyed.
  engine.SetPrefs(nullptr);
  store.reset();
  EXPECT_EQ(Open()->GetInt("b0"), 9);
}

TEST_F(SqliteStoreTest, KeysAndValuesArriveByteForByte) {
  const std::string keys[] = {
      "it's", "'; DROP TABLE prefs; --", "\"quoted\"", "", "Türkçe ğ", "100%_?#", "a b\tc"};
  // The explicit length of 10 keeps the bytes behind the nul; without it the string would end at
  // "nul".
  const std::string strings[] = {std::string("nul\0inside", 10), "", "'); DELETE FROM prefs; --",
                                 std::string(100000, 'x'), "çöğüşı €"};
  const int ints[] = {INT_MIN, -1, 0, INT_MAX};
  const float floats[] = {0.1f, -0.0f, FLT_MAX, FLT_TRUE_MIN, INFINITY, -INFINITY, NAN};
  {
    auto store = Open();
    // Seven keys share five strings: keys[5] wraps round to strings[0], and reading back uses the
    // same rule.
    for (size_t k = 0; k < std::size(keys); ++k) store->SetString(keys[k], strings[k % 5]);
    for (size_t i = 0; i < std::size(ints); ++i) store->SetInt("int" + std::to_string(i), ints[i]);
    for (size_t i = 0; i < std::size(floats); ++i)
      store->SetFloat("float" + std::to_string(i), floats[i]);
    ASSERT_TRUE(store->Commit());
  }
  auto store = Open();
  // 7 keys, 4 ints and 7 floats make 18 rows; the empty key counts like the rest.
  EXPECT_EQ(RowsOnDisk(), static_cast<int>(std::size(keys) + std::size(ints) + std::size(floats)));
  for (size_t k = 0; k < std::size(keys); ++k)
    EXPECT_EQ(store->GetString(keys[k], "?"), strings[k % 5]) << "key " << keys[k];
  for (size_t i = 0; i < std::size(ints); ++i)
    EXPECT_EQ(store->GetInt("int" + std::to_string(i), 5), ints[i]);
  for (size_t i = 0; i < std::size(floats); ++i) {
    float got = store->GetFloat("float" + std::to_string(i), 5);
    if (std::isnan(floats[i])) {
      EXPECT_TRUE(std::isnan(got));
    } else {
      // Compares bits because == would accept 0.0 for -0.0; NaN is checked apart, as its exact
      // bits are not asked for.
      EXPECT_EQ(std::memcmp(&got, &floats[i], sizeof got), 0) << floats[i] << " read " << got;
    }
  }
}

TEST_F(SqliteStoreTest, WritesLeftAtCloseAreSaved) {
  // The temporary store is destroyed at the end of the statement, so its destructor has to save
  // the write that no Commit followed.
  Open()->SetInt("late", 4);
  EXPECT_EQ(Open()->GetInt("late"), 4);
}

// Bytes of a sound store file with enough rows to span many pages.
std::string SoundStoreBytes(const TempFolder& scratch) {
  {
    // A log of its own keeps these lines out of the fixture's counts; declared first, it outlives
    // the store.
    engine::Log quiet;
    SqlitePreferenceStore store(scratch.Str(), &quiet);
    for (int i = 0; i < 2000; ++i) store.SetString("key" + std::to_string(i), std::string(40, 'v'));
    store.Commit();
  }  // closing folds the journal into the file
  return TempFolder::Read(scratch / SqlitePreferenceStore::kFileName);
}

// Builds a valid SQLite file that has a notes table and no prefs, so the store has to tell a
// foreign database from its own by content, not by whether it opens.
std::string ForeignDatabaseBytes(const TempFolder& scratch) {
  std::string path = scratch / "other.db";
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(db, "CREATE TABLE notes (body TEXT); INSERT INTO notes VALUES ('mine')", nullptr,
               nullptr, nullptr);
  sqlite3_close(db);
  return TempFolder::Read(path);
}

TEST_F(SqliteStoreTest, ADamagedFileIsSetAsideAndAFreshStoreWorks) {
  TempFolder scratch, scratch2;
  std::string sound = SoundStoreBytes(scratch);
  ASSERT_GT(sound.size(), 20000u);
  std::string garbledPages = sound;
  // Leaves the first 4096 bytes intact, so the header still looks right and the damage lies
  // further in; from there each seventh byte is overwritten.
  for (size_t i = 4096; i < garbledPages.size(); i += 7) garbledPages[i] = '\x5a';
  std::string badHeader = sound;
  // An SQLite file begins with a 16-byte signature; the rest stays as it was.
  std::memset(badHeader.data(), 'Q', 16);
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"text file", "this is not a database, only some text\n"},
      {"bad header", badHeader},
      {"garbled pages", garbledPages},
      {"cut short", sound.substr(0, sound.size() / 3)},
      {"another program's database", ForeignDatabaseBytes(scratch2)},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the set-aside file and any journal of the case before, which could otherwise be taken
    // for part of this one.
    std::filesystem::remove_all(folder.Path());
    std::filesystem::create_directories(folder.Path());
    TempFolder::Write(DbPath(), c.bytes);
    log.ClearLines();
    {
      auto store = Open();
      ASSERT_TRUE(store->IsPersistent());
      ASSERT_FALSE(store->SetAsidePath().empty());
      EXPECT_EQ(store->SetAsidePath().rfind(DbPath() + ".damaged-", 0), 0u)
          << store->SetAsidePath();
      EXPECT_TRUE(TempFolder::Read(store->SetAsidePath()) == c.bytes) << "kept as it was";
      EXPECT_TRUE(store->Values().empty());
      EXPECT_EQ(LogLinesWith("is damaged"), 1);
      auto notice = store->TakeNotice();
      ASSERT_TRUE(notice);
      EXPECT_EQ(notice->entry, "PrefsDamagedNotice");
      EXPECT_FALSE(store->TakeNotice()) << "the player is told once";
      store->SetInt("fresh", 1);
      ASSERT_TRUE(store->Commit());
    }
    auto reopened = Open();
    EXPECT_TRUE(reopened->SetAsidePath().empty());
    EXPECT_EQ(reopened->GetInt("fresh"), 1);
  }
}

TEST_F(SqliteStoreTest, AnEmptyFileIsAFreshStoreNotDamage) {
  // SQLite takes a zero-byte file for a new database, so no notice is due.
  TempFolder::Write(DbPath(), "");
  auto store = Open();
  EXPECT_TRUE(store->IsPersistent());
  EXPECT_TRUE(store->SetAsidePath().empty());
  EXPECT_FALSE(store->TakeNotice());
}

TEST_F(SqliteStoreTest, AFolderThatCannotBeMadeRunsOnMemoryAndCatchesUp) {
  // A regular file in the middle of the path makes creating the folder fail, even for root, whom
  // file modes would not stop.
  std::string blocker = folder / "blocker";
  TempFolder::Write(blocker, "a file where the folder should be");
  std::string dataDir = blocker + "/data";
  auto store = OpenAt(dataDir, {.retryEveryFrames = 3});
  EXPECT_FALSE(store->IsPersistent());
  EXPECT_EQ(LogLinesWith("running on memory"), 1);
  auto notice = store->TakeNotice();
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->entry, "PrefsUnwritableNotice");

  // Ten failing frames leave level at 9 and scrLong at 9 * 100, read back below as "900".
  for (int frame = 0; frame < 10; ++frame) {
    store->SetInt("level", frame);
    store->SetString("scrLong", std::to_string(frame * 100));
    EXPECT_FALSE(store->Commit()) << "a write that did not reach the file is not done";
  }
  // The delete has to be remembered in memory too: after catching up, the file must not hold
  // level.
  store->DeleteKey("level");
  EXPECT_FALSE(store->Commit());
  EXPECT_EQ(store->GetString("scrLong"), "900");
  EXPECT_TRUE(store->HasPending());
  EXPECT_EQ(store->CommitCount(), 0);
  EXPECT_FALSE(store->TakeNotice());

  std::filesystem::remove(blocker);
  EXPECT_GT(CommitUntilDone(*store, 3), 0);
  EXPECT_TRUE(store->IsPersistent());
  EXPECT_FALSE(store->HasPending());
  store.reset();
  auto reopened = OpenAt(dataDir);
  EXPECT_EQ(reopened->GetString("scrLong"), "900");
  EXPECT_FALSE(reopened->HasKey("level"));
}

TEST_F(SqliteStoreTest, AFullDiskKeepsWritesPendingAndRetries) {
  SqlitePreferenceStore::Options options{.retryEveryFrames = 4, .vfs = FaultVfs::Name()};
  auto store = Open(options);
  ASSERT_TRUE(store->IsPersistent());
  store->SetInt("before", 1);
  ASSERT_TRUE(store->Commit());

  // Switched on after opening, so the fault strikes a store that is already persistent.
  FaultVfs::SetDiskFull(true);
  int attempts = 0;
  for (int frame = 0; frame < 20; ++frame) {
    store->SetInt("during", frame);
    for (int i = 0; i < 70; ++i) store->SetInt("cell" + std::to_string(i), frame);
    attempts += !store->Commit();
  }
  EXPECT_EQ(attempts, 20);
  EXPECT_EQ(store->CommitCount(), 1);
  EXPECT_EQ(store->GetInt("during"), 19) << "the game reads what it wrote";
  EXPECT_EQ(LogLinesWith("commit failed"), 1) << "logged once, not every frame";
  auto notice = store->TakeNotice();
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->entry, "PrefsUnwritableNotice");
  // This connection uses the default VFS, so it reads normally during the fault and finds the one
  // row committed before it.
  EXPECT_EQ(RowsOnDisk(), 1);

  FaultVfs::SetDiskFull(false);
  EXPECT_GT(CommitUntilDone(*store, 4), 0);
  EXPECT_EQ(LogLinesWith("saving works again"), 1);
  store.reset();
  auto reopened = Open();
  EXPECT_EQ(reopened->GetInt("before"), 1);
  EXPECT_EQ(reopened->GetInt("during"), 19);
  EXPECT_EQ(reopened->GetInt("cell69"), 19);
}

// A frame's commit only appends to the journal: no sync, so no wait for the disk. The journal is
// folded into the file on the store's thread and started over, so it stays bounded even when
// commits never pause. How far it grows while the thread waits for a core is the machine's
// business; what is checked is the state once the checkpoints asked for have run.
TEST_F(SqliteStoreTest, CommitsNeverSyncAndTheJournalIsFoldedOnAThreadOfItsOwn) {
  const int checkpointPages = 16;
  auto store = Open({.checkpointPages = checkpointPages, .vfs = FaultVfs::Name()});
  int syncsBefore = FaultVfs::SyncsOnThisThread(), deferred = 0;
  const int frames = 400;
  auto frame = [&](int n) {
    for (int i = 0; i < 70; ++i) store->SetInt("cell" + std::to_string(i), n);
    store->SetString("big", std::string(3000, static_cast<char>('a' + n % 26)));
    while (!store->Commit()) ++deferred;  // put off while the journal restarts, never failed
  };
  for (int n = 1; n <= frames; ++n) frame(n);
  EXPECT_EQ(FaultVfs::SyncsOnThisThread() - syncsBefore, 0) << "a commit waited for the disk";
  EXPECT_EQ(store->DeferredCommits(), deferred);
  store->WaitForCheckpoints();
  EXPECT_GT(store->CheckpointCount(), 0);
  EXPECT_GT(FaultVfs::Syncs(), 0) << "the checkpoints made the file durable";
  // Every checkpoint asked for has started the journal over: past the last one, fewer pages
  // than ask for another, and then one frame's (about 4 pages; 1,600 were nothing folded).
  frame(frames);
  EXPECT_LT(store->JournalPages(), checkpointPages + 8);
  EXPECT_EQ(RowsOnDisk(), 71);
  store.reset();
  EXPECT_FALSE(std::filesystem::exists(DbPath() + "-wal")) << "folded and removed at close";
  auto reopened = Open();
  EXPECT_EQ(reopened->GetInt("cell69"), frames);
  EXPECT_EQ(reopened->GetString("big"), std::string(3000, static_cast<char>('a' + frames % 26)));
}

// A store closed (at quit, or mid-game when its file is set aside) while its checkpoint thread
// waits for the writer's turn ends that thread: the checkpoint it then runs cannot swallow the
// request to stop.
TEST_F(SqliteStoreTest, ClosingWhileACheckpointWaitsForItsTurnEndsTheThread) {
  {
    auto store = Open();
    store->SetInt("cell", 1);
    ASSERT_TRUE(store->Commit());
  }
  auto checkpointer = std::make_unique<platform::WalCheckpointer>(DbPath(), nullptr);
  auto turn = checkpointer->TakeWriterTurn();  // a commit under way
  checkpointer->Request();
  // The thread opens its connection and waits for the turn; the store then closes it.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  std::atomic<bool> closed{false};
  std::thread closer([&] {
    checkpointer.reset();
    closed = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  turn.unlock();  // the commit ends: the checkpoint runs, and the thread must end after it
  for (int waited = 0; !closed && waited < 20000; waited += 10)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (!closed) {
    ADD_FAILURE() << "the checkpoint thread never ended: closing the store hangs";
    std::_Exit(1);  // the thread cannot be joined
  }
  closer.join();
}

// A frame's commit put off while the journal restarts is harmless; CommitNow, made when a run
// ends, waits for the checkpoint instead of reporting its writes unsaved.
TEST_F(SqliteStoreTest, CommitNowWaitsForACheckpointUnderWay) {
  auto store = Open({.checkpointPages = 4, .vfs = FaultVfs::Name()});
  FaultVfs::SetSyncDelay(40);  // a slow disk holds the checkpoint in its syncs
  int frame = 0;
  bool putOff = false;
  while (!putOff && frame < 2000) {
    ++frame;
    for (int i = 0; i < 70; ++i) store->SetInt("cell" + std::to_string(i), frame);
    putOff = !store->Commit();
  }
  ASSERT_TRUE(putOff) << "no commit met a checkpoint";
  store->SetInt("last", frame);
  EXPECT_TRUE(store->CommitNow());
  EXPECT_FALSE(store->HasPending());
  FaultVfs::SetSyncDelay(0);
  store.reset();
  auto reopened = Open();
  EXPECT_EQ(reopened->GetInt("last"), frame);
  EXPECT_EQ(reopened->GetInt("cell69"), frame);
}

// On a disk with little room left the journal takes the last of it, and a failed commit never
// folds it back by itself. The store folds and empties the journal, so saving goes on without
// the player freeing anything.
TEST_F(SqliteStoreTest, ANearlyFullDiskKeepsSavingByFoldingTheJournal) {
  SqlitePreferenceStore::Options options{.retryEveryFrames = 3, .vfs = FaultVfs::Name()};
  {
    auto store = Open(options);
    store->SetString("big", std::string(8000, '-'));
    store->SetInt("frame", 0);
  }  // the file has the pages of the values to come: folding them needs no more room
  auto store = Open(options);
  FaultVfs::SetSpaceLimit(FaultVfs::SpaceUsed() + 200 * 1024);
  int failed = 0;
  const int frames = 300;
  for (int frame = 1; frame <= frames; ++frame) {
    store->SetString("big", std::string(8000, static_cast<char>('a' + frame % 26)));
    store->SetInt("frame", frame);
    failed += !store->Commit();
  }
  ASSERT_GT(FaultVfs::SpaceRefusals(), 0) << "the journal never filled the disk";
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(LogLinesWith("commit failed"), 0);
  store.reset();
  FaultVfs::SetSpaceLimit(-1);
  EXPECT_EQ(Open()->GetInt("frame"), frames);
}

TEST_F(SqliteStoreTest, AReadOnlyFolderStillAnswersFromTheSaveAndCatchesUp) {
  {
    auto store = Open();
    store->SetInt("sblvl", 25);
    store->SetString("bScrLong", "5000");
    ASSERT_TRUE(store->Commit());
  }
  // The save was made through the default VFS and is closed; the store opened next goes through
  // the fault VFS and meets a folder it can read but not write.
  FaultVfs::SetReadOnly(true);
  SqlitePreferenceStore::Options options{.retryEveryFrames = 2, .vfs = FaultVfs::Name()};
  auto store = Open(options);
  EXPECT_FALSE(store->IsPersistent());
  EXPECT_TRUE(store->SetAsidePath().empty()) << "an unreadable folder is no damage";
  EXPECT_EQ(store->GetInt("sblvl"), 25);
  EXPECT_EQ(store->GetString("bScrLong"), "5000");
  store->SetInt("slvl", 3);
  EXPECT_FALSE(store->Commit());
  EXPECT_FALSE(store->Commit());
  EXPECT_EQ(store->GetInt("slvl"), 3);

  FaultVfs::SetReadOnly(false);
  EXPECT_GT(CommitUntilDone(*store, 2), 0);
  // Reopening shows that the catch-up merged slvl into the save and left the two older values.
  store.reset();
  auto reopened = Open();
  EXPECT_EQ(reopened->GetInt("sblvl"), 25);
  EXPECT_EQ(reopened->GetInt("slvl"), 3);
  EXPECT_EQ(reopened->GetString("bScrLong"), "5000");
}

TEST_F(SqliteStoreTest, ASaveFolderRemovedWhileTheGameRunsIsMadeAgainWithEveryValue) {
  std::string dataDir = folder / "data";
  auto store = OpenAt(dataDir);
  store->SetInt("early", 1);
  store->SetString("scrLong", "500");
  ASSERT_TRUE(store->Commit());
  std::filesystem::remove_all(dataDir);
  store->SetInt("late", 2);
  EXPECT_TRUE(store->Commit());
  EXPECT_TRUE(std::filesystem::exists(dataDir + "/" + SqlitePreferenceStore::kFileName));
  EXPECT_EQ(LogLinesWith("was removed while the game ran"), 1);
  auto notice = store->TakeNotice();
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->entry, "PrefsRemovedNotice");
  store->SetInt("later", 3);
  EXPECT_TRUE(store->Commit());
  store.reset();
  auto reopened = OpenAt(dataDir);
  EXPECT_EQ(reopened->GetInt("early"), 1);
  EXPECT_EQ(reopened->GetString("scrLong"), "500");
  EXPECT_EQ(reopened->GetInt("late"), 2);
  EXPECT_EQ(reopened->GetInt("later"), 3);
}

// A data folder whose name begins with "file:" is a folder, not an address of SQLite's.
TEST_F(SqliteStoreTest, AFolderNamedLikeAUriIsAFolder) {
  auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(folder.Path());
  for (const char* dir : {"file:saves", "file::memory:", "file:x?mode=memory"}) {
    SCOPED_TRACE(dir);
    {
      auto store = OpenAt(dir);
      ASSERT_TRUE(store->IsPersistent());
      store->SetInt("kept", 7);
      ASSERT_TRUE(store->Commit());
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / (std::string(dir) + "/prefs.sqlite")));
    EXPECT_EQ(OpenAt(dir)->GetInt("kept"), 7);
  }
  std::filesystem::current_path(cwd);
}

// A damaged file in a folder the game may not change: it cannot be set aside, and checking it
// again every few frames (with a log line each time) helps no one until something changes.
TEST_F(SqliteStoreTest, ADamagedFileThatCannotBeSetAsideIsTriedAgainOnlyOnceItChanged) {
  std::string dataDir = folder / "locked";
  std::filesystem::create_directories(dataDir);
  TempFolder::Write(dataDir + "/" + SqlitePreferenceStore::kFileName, "not a database at all");
  // The folder's owner may still change its mode; as root no mode bites, so the child is nobody.
  const uid_t nobody = 65534;
  if (geteuid() == 0) {
    ASSERT_EQ(chown(dataDir.c_str(), nobody, nobody), 0);
    ASSERT_EQ(chown((dataDir + "/" + SqlitePreferenceStore::kFileName).c_str(), nobody, nobody), 0);
  }
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (geteuid() == 0 && (setgid(nobody) != 0 || setuid(nobody) != 0)) _exit(10);
    if (chmod(dataDir.c_str(), 0555) != 0) _exit(11);
    engine::Log childLog;
    int code = 0;
    {
      SqlitePreferenceStore store(dataDir, &childLog,
                                  {.retryEveryFrames = 1, .vfs = FaultVfs::Name()});
      if (store.IsPersistent()) _exit(12);
      const int opened = FaultVfs::MainOpens();
      for (int frame = 0; frame < 60; ++frame) {
        store.SetInt("frame", frame);
        store.Commit();
      }
      if (FaultVfs::MainOpens() != opened) code = 14;
      if (childLog.Lines().size() != 1) code = 20 + static_cast<int>(childLog.Lines().size());
      chmod(dataDir.c_str(), 0755);
      store.SetInt("frame", 60);
      if (!store.Commit() || !store.IsPersistent() || store.SetAsidePath().empty()) code = 13;
    }
    for (auto& line : childLog.Lines()) std::fprintf(stderr, "%s\n", line.c_str());
    _exit(code);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0)
      << "10-11: could not set up; 12: the folder was writable; 13: no new try once the folder "
         "changed; 14: the file was opened again while nothing changed; 20 + N: N log lines while "
         "nothing changed (one is enough)";
  EXPECT_EQ(OpenAt(dataDir)->GetInt("frame"), 60);
}

TEST_F(SqliteStoreTest, NoticesFollowTheSelectedLanguage) {
  engine::Localization localization;
  localization.Set("de", "Strings", "PrefsDamagedNotice", "Beschädigt");
  SqlitePreferenceStore::Notice notice{"PrefsDamagedNotice", "Damaged"};
  EXPECT_EQ(notice.Localized(localization), "Damaged") << "English tables lack it: own text";
  // The notice holds an entry name and fallback text, and looks the words up at the call, so the
  // same object follows a later change of language.
  localization.SelectLocale(localization.IndexOfCode("de"));
  EXPECT_EQ(notice.Localized(localization), "Beschädigt");
}

}  // namespace
