// `orbfall --headless --bot GAME ...` through the binary: the games it can play, a seed that
// replays the same run, and the commit journal that a crash-resume run checks the store against.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/Process.h"

namespace {

using testing_support::Has;
using testing_support::RunOrbfall;

// The output without its timing and memory lines, which measure the machine rather than the games.
std::string Games(std::string output) {
  for (const char* line : {"timing: ", "memory: "}) {
    size_t at = output.find(line);
    if (at != std::string::npos) output.erase(at, output.find('\n', at) + 1 - at);
  }
  return output;
}

TEST(BotCliTest, BadBotArgumentsAreRefusedWithTheReason) {
  struct Case {
    const char* args;
    const char* says;
  };
  const Case cases[] = {
      {"--headless --bot chess", "unknown game 'chess'"},
      {"--bot orbfall", "--bot needs --headless"},
      {"--headless --games 3", "go with --bot"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    auto r = RunOrbfall(c.args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(Has(r.output, c.says)) << r.output;
  }
}

// A file-size limit lower than the save needs: the writes fail, the game plays on and saves what
// fits, as on a full disk (the process is not ended by the limit's signal).
TEST(BotCliTest, AFileSizeLimitFailsWritesInsteadOfEndingTheGame) {
  auto dir = testing_support::TempPath("file-size-limit");
  std::filesystem::remove_all(dir);
  // 64 blocks of 512 bytes: less than the journal of a few moves.
  auto r = testing_support::RunOrbfallAfter(
      "ulimit -f 64", "--headless --bot orbfall --moves 60 --seed 3 --data-dir " + dir.string());
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(Has(r.output, "invariant failures: 0")) << r.output;
  std::filesystem::remove_all(dir);
}

// A journal that stops (here at a file-size limit of one block) is said, and the run fails: a
// resume checked against it would find the store ahead of it and report a failure that is none.
TEST(BotCliTest, AJournalThatCannotBeWrittenIsSaid) {
  auto journal = testing_support::TempPath("stopped-journal");
  std::filesystem::remove(journal);
  auto r = testing_support::RunOrbfallAfter(
      "ulimit -f 1",
      "--headless --bot orbfall --moves 60 --seed 3 --bot-journal " + journal.string());
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_TRUE(Has(r.output, "invariant failures: 0")) << r.output;
  EXPECT_TRUE(Has(r.output, "the journal " + journal.string() + " could not be written to the end"))
      << r.output;
  std::filesystem::remove(journal);
}

TEST(BotCliTest, ASeedReplaysTheSameGames) {
  const std::string args = "--headless --bot blockstack --games 3 --seed 41 --bot-style short";
  auto first = RunOrbfall(args), second = RunOrbfall(args);
  ASSERT_EQ(first.exitCode, 0) << first.output;
  EXPECT_TRUE(Has(first.output, "games 3 finished (3 started), moves 21")) << first.output;
  // Block Stack has no rush mode: every game and move is a normal one.
  EXPECT_TRUE(Has(first.output, "modes: normal 3 games, 21 moves; rush 0 games, 0 moves"))
      << first.output;
  EXPECT_TRUE(Has(first.output, "invariant failures: 0")) << first.output;
  EXPECT_TRUE(Has(first.output, "timing: ")) << first.output;
  EXPECT_TRUE(Has(first.output, "memory: peak resident ")) << first.output;
  EXPECT_EQ(Games(first.output), Games(second.output));
  auto other = RunOrbfall("--headless --bot blockstack --games 3 --seed 42 --bot-style short");
  EXPECT_NE(Games(first.output), Games(other.output));
}

TEST(BotCliTest, ARestartFindsTheLastCommittedFrameAndALostSaveIsCaught) {
  auto dir = testing_support::TempPath("bot-journal");
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string args = "--headless --bot blockstack --moves 6 --seed 5 --data-dir " +
                           dir.string() + " --bot-journal " + (dir / "journal").string();
  auto first = RunOrbfall(args);
  ASSERT_EQ(first.exitCode, 0) << first.output;
  EXPECT_TRUE(Has(first.output, "resume: no journal yet")) << first.output;
  auto second = RunOrbfall(args);
  ASSERT_EQ(second.exitCode, 0) << second.output;
  EXPECT_TRUE(Has(second.output, "resume: the store holds the last committed frame"))
      << second.output;
  EXPECT_TRUE(Has(second.output, "resume: ok")) << second.output;

  // The save disappears: the store that opens is not the one the journal saw committed.
  for (const char* file : {"prefs.sqlite", "prefs.sqlite-wal", "prefs.sqlite-shm"})
    std::filesystem::remove(dir / file);
  auto third = RunOrbfall(args);
  EXPECT_EQ(third.exitCode, 1) << third.output;
  EXPECT_TRUE(Has(third.output, "resume: FAILED")) << third.output;
  std::filesystem::remove_all(dir);
}

}  // namespace
