// The commit journal of the crash-resume runs: what it accepts after a kill, and that it notes
// every commit of the store it sits on.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/Log.h"
#include "platform/store/SqlitePreferenceStore.h"
#include "platform/store/TempFolder.h"
#include "scenario/bots/CommitJournal.h"

namespace {

using bots::JournalExpectation;
using bots::ReadJournal;
using bots::StoreDigest;

JournalExpectation FromText(const std::string& text) {
  storetest::TempFolder folder;
  storetest::TempFolder::Write(folder / "journal", text);
  return ReadJournal(folder / "journal");
}

TEST(CommitJournalTest, AcceptsTheLastCommittedFrameAndACommitUnderWay) {
  struct Case {
    const char* journal;
    std::vector<uint64_t> accepted, refused;
  };
  const Case cases[] = {
      {"", {0x1, 0x2}, {}},  // no journal: a first start takes any store
      {"open 000000000000000a\n", {0xa}, {0xb}},
      {"open 000000000000000a\ntry 000000000000000b\nok 000000000000000b\n", {0xb}, {0xa}},
      // Killed during the commit: it may or may not have reached the file.
      {"open 000000000000000a\ntry 000000000000000b\n", {0xa, 0xb}, {0xc}},
      // A failed commit stays pending and is not in the file.
      {"open 000000000000000a\ntry 000000000000000b\nfail 000000000000000b\n", {0xa}, {0xb}},
      // A line cut short by the kill says nothing.
      {"open 000000000000000a\ntry 000000000000000b\nok 00000", {0xa, 0xb}, {0xc}},
      // A later start begins a new run of the same journal.
      {"open 000000000000000a\ntry 000000000000000b\nopen 000000000000000b\n", {0xb}, {0xa}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.journal);
    JournalExpectation e = FromText(c.journal);
    for (uint64_t d : c.accepted) EXPECT_TRUE(e.Accepts(d)) << std::hex << d;
    for (uint64_t d : c.refused) EXPECT_FALSE(e.Accepts(d)) << std::hex << d;
  }
}

TEST(CommitJournalTest, TheDigestSeesEveryKeySlotAndValue) {
  engine::PreferenceStore a, b;
  a.Preload("k", 1);
  b.Preload("k", 1);
  EXPECT_EQ(StoreDigest(a), StoreDigest(b));
  const std::function<void(engine::PreferenceStore&)> changes[] = {
      [](engine::PreferenceStore& s) { s.Preload("k", 2); },
      [](engine::PreferenceStore& s) { s.Preload("k", 1.0f); },
      [](engine::PreferenceStore& s) { s.Preload("k", std::string("1")); },
      [](engine::PreferenceStore& s) { s.Preload("k2", 1); },
  };
  for (auto& change : changes) {
    engine::PreferenceStore c;
    c.Preload("k", 1);
    change(c);
    EXPECT_NE(StoreDigest(a), StoreDigest(c));
  }
}

// Every frame the journal saw committed is the store a restart opens.
TEST(CommitJournalTest, ARestartOpensTheLastFrameTheJournalSawCommitted) {
  storetest::TempFolder folder;
  engine::Log log;
  const std::string journal = folder / "journal";
  uint64_t last = 0;
  {
    platform::SqlitePreferenceStore sqlite(folder.Str(), &log);
    bots::JournalingStore store(sqlite, journal);
    for (int frame = 1; frame <= 5; ++frame) {
      store.SetInt("frame", frame);
      store.SetString("text" + std::to_string(frame), std::string(frame * 100, 'x'));
      if (frame == 3) store.DeleteKey("text1");
      ASSERT_TRUE(store.Commit());
      last = StoreDigest(store);
    }
    // Written but never committed: lost with the process, and nothing says it was saved.
    store.SetInt("frame", 6);
  }
  platform::SqlitePreferenceStore reopened(folder.Str(), &log);
  EXPECT_EQ(reopened.GetInt("frame"), 5);
  EXPECT_FALSE(reopened.HasKey("text1"));
  EXPECT_EQ(StoreDigest(reopened), last);
  EXPECT_TRUE(ReadJournal(journal).Accepts(StoreDigest(reopened)));
  reopened.SetInt("frame", 4);
  EXPECT_FALSE(ReadJournal(journal).Accepts(StoreDigest(reopened)));
}

}  // namespace
