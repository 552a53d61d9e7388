// Kills a process that writes the store frame after frame at random moments, and checks that
// every reopen succeeds and holds exactly the frames committed before the kill (the last one
// possibly committed but not yet reported). scripts/store-crash-test.sh runs many more rounds.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>

#include "engine/Log.h"
#include "platform/store/SqlitePreferenceStore.h"
#include "platform/store/TempFolder.h"

namespace {

using platform::SqlitePreferenceStore;

// Frame f's writes: a board-like spread of cells, a score, a key that moves every frame (one
// delete, one insert) and, every tenth frame, the whole board plus a large text to grow the
// journal so that checkpoints happen while the writer may be killed.
void ApplyFrame(engine::PreferenceStore& store, int f) {
  store.SetInt("frame", f);
  bool wholeBoard = f % 10 == 0;
  for (int i = 0; i < 70; ++i)
    if (wholeBoard || (i + f) % 3 == 0) store.SetInt("cell" + std::to_string(i), f);
  store.SetString("scrLong", std::to_string(int64_t{f} * 1'000'003));
  store.SetFloat("gmt", static_cast<float>(f) * 0.25f);
  store.DeleteKey("moving" + std::to_string(f - 1));
  store.SetString("moving" + std::to_string(f), "at " + std::to_string(f));
  if (wholeBoard) store.SetString("big", std::string(static_cast<size_t>(f % 40) * 200, 'b'));
}

int EnvInt(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::atoi(text) : fallback;
}

// The writer: continues from the frame the store holds, reports each frame once committed.
[[noreturn]] void RunWriter(const std::string& folder, int reportFd) {
  engine::Log log;
  log.KeepLines(false);
  // Frequent checkpoints, so that kills also land while the journal is folded into the file.
  SqlitePreferenceStore store(folder, &log, {.checkpointPages = 8});
  if (!store.IsPersistent() || !store.SetAsidePath().empty()) _exit(3);
  for (int frame = store.GetInt("frame", 0) + 1;; ++frame) {
    ApplyFrame(store, frame);
    // A commit is put off (never failed) while the checkpoint thread starts the journal over.
    while (!store.Commit())
      if (store.DeferredCommits() == 0) _exit(4);
    if (write(reportFd, &frame, sizeof frame) != sizeof frame) _exit(5);
  }
}

// Reads reports until `count` more arrived (or the writer is gone); returns the last frame.
int ReadReports(int fd, int count, int last) {
  int frame;
  for (int got = 0; got < count && read(fd, &frame, sizeof frame) == sizeof frame; ++got)
    last = frame;
  return last;
}

int LastReported(int fd, int last) {
  int frame;
  while (read(fd, &frame, sizeof frame) == sizeof frame) last = frame;
  return last;
}

TEST(StoreCrashTest, EveryKillLeavesAStoreHoldingAPrefixOfTheCommittedFrames) {
  const int rounds = EnvInt("ORBFALL_CRASH_ROUNDS", 120);
  unsigned seed = static_cast<unsigned>(EnvInt("ORBFALL_CRASH_SEED", 0));
  if (seed == 0) seed = std::random_device{}();
  std::cout << "StoreCrashTest: seed " << seed << ", " << rounds
            << " rounds (ORBFALL_CRASH_SEED / ORBFALL_CRASH_ROUNDS)\n";
  std::mt19937 random(seed);
  // A quarter of the kills land at a random moment after the start (opening the file, making
  // the tables); the others after a random number of committed frames plus a random moment.
  std::uniform_int_distribution<int> startDelay(0, 3'000), framesFirst(1, 40), extra(0, 1'500);

  storetest::TempFolder folder;
  engine::PreferenceStore model;  // the values after the frames the file is known to hold
  int held = 0, killedWhileWriting = 0, killsAfterFrames = 0;
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round) + ", seed " + std::to_string(seed));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      RunWriter(folder.Str(), fds[1]);
    }
    close(fds[1]);
    int reported = held;
    if (round % 4 == 0) {
      usleep(static_cast<useconds_t>(startDelay(random)));
    } else {
      reported = ReadReports(fds[0], framesFirst(random), held);
      usleep(static_cast<useconds_t>(extra(random)));
      ++killsAfterFrames;
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status))
        << "the writer stopped by itself, code " << WEXITSTATUS(status);
    reported = LastReported(fds[0], reported);
    close(fds[0]);
    killedWhileWriting += reported > held;

    engine::Log log;
    SqlitePreferenceStore reopened(folder.Str(), &log);
    ASSERT_TRUE(reopened.IsPersistent());
    ASSERT_TRUE(reopened.SetAsidePath().empty()) << "the file was found damaged";
    ASSERT_FALSE(reopened.TakeNotice());
    int frame = reopened.GetInt("frame", 0);
    // A frame may have committed just before the kill without being reported.
    ASSERT_GE(frame, reported) << "a committed frame was lost";
    ASSERT_LE(frame, reported + 1);
    for (int f = held + 1; f <= frame; ++f) ApplyFrame(model, f);
    ASSERT_EQ(reopened.Values(), model.Values())
        << "the file is not the state after frame " << frame;
    held = frame;
  }
  std::cout << "StoreCrashTest: " << held << " frames over " << rounds << " kills, "
            << killedWhileWriting << " of them after frames were committed\n";
  // Most kills must land after committed frames, or the test would prove little; a loaded machine
  // can delay a writer past its kill now and then, so this is not asked of every round.
  EXPECT_GE(killedWhileWriting, killsAfterFrames / 2);
}

}  // namespace
