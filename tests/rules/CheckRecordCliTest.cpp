// `orbfall --check-record FILE` through the binary: what it says of files that are no record it
// can replay, and of a call that mixes it with other options.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "games/orbfall/rules/Rules.h"
#include "rules/Record.h"
#include "support/Process.h"

namespace {

using testing_support::Has;
using testing_support::RunOrbfall;

// Exit code 1 stands for a file that was looked at and refused, 2 for a command line that is
// itself wrong. The last case names a file that would be refused anyway, so its code 2 shows that
// the mix of options is judged first.
TEST(CheckRecordCli, FilesThatAreNoRecordAreRefusedWithTheReason) {
  auto dir = testing_support::TempPath("check-record");
  std::filesystem::create_directories(dir);
  // Opening for output is enough to create the file; with nothing written it stays at zero bytes.
  std::ofstream(dir / "empty.record").close();
  std::ofstream(dir / "notes.txt") << "level 3, score 120\n";
  struct Case {
    // Owned text, since the arguments are joined at run time from the temporary folder's path.
    std::string args;
    int code;
    const char* says;
  };
  const Case cases[] = {
      {"--check-record " + (dir / "missing.record").string(), 1, "cannot read the record"},
      {"--check-record " + dir.string(), 1, "it is a folder"},
      {"--check-record " + (dir / "empty.record").string(), 1,
       "the file is empty, not a game record"},
      {"--check-record " + (dir / "notes.txt").string(), 1, "this is not a game record"},
      {"--headless --check-record " + (dir / "notes.txt").string(), 2,
       "--check-record FILE goes alone"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    auto r = RunOrbfall(c.args);
    EXPECT_EQ(r.exitCode, c.code) << r.output;
    EXPECT_TRUE(Has(r.output, c.says)) << r.output;
  }
  std::filesystem::remove_all(dir);
}

// Binary mode keeps each byte as stored, so the offsets used below are the file's own.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  // The temporary stream closes at the end of this statement, so the bytes are in the file before
  // the binary is started on it.
  std::ofstream(path, std::ios::binary) << bytes;
}

// The records a bot's games leave replay to the scores the bot's summary names; a record cut
// short, a flipped byte, a move the rules refuse and a newer format are each refused with their
// reason.
TEST(CheckRecordCli, ABotsRecordsReplayAndDamagedOnesAreRefused) {
  auto dir = testing_support::TempPath("bot-records");
  // Records left by an earlier run that stopped half-way must not mix with the ones made here.
  std::filesystem::remove_all(dir);
  for (const char* game : {"orbfall", "blockstack"}) {
    SCOPED_TRACE(game);
    auto bot = RunOrbfall(std::string("--headless --bot ") + game +
                          " --games 2 --seed 3 --bot-style short --records " + dir.string());
    ASSERT_EQ(bot.exitCode, 0) << bot.output;
    std::smatch m;
    const std::regex named("record: (\\S+) score (\\d+)");
    std::string rest = bot.output;
    int files = 0;
    while (std::regex_search(rest, m, named)) {
      ++files;
      // Copies, because the match points into `rest`, which is replaced at the end of the pass.
      const std::string path = m[1], score = m[2];
      auto check = RunOrbfall("--check-record " + path);
      EXPECT_EQ(check.exitCode, 0) << check.output;
      // Game and score must both agree with the bot's line, and the replay's line must be the last
      // of the output.
      const std::regex last("record: " + std::string(game) + " score " + score +
                            " level \\d+ moves \\d+\n$");
      EXPECT_TRUE(std::regex_search(check.output, last)) << check.output;
      rest = m.suffix();
    }
    // One record for each of the two games; this also fails when the loop above found no line at
    // all.
    EXPECT_EQ(files, 2) << bot.output;
  }

  const auto sample = dir / "orbfall-seed3-game1.record";
  const std::string bytes = ReadFile(sample);
  // Keeps the edits below inside the data: with 41 bytes the flipped one is at index 20, clear of
  // index 4, and the cut leaves 32.
  ASSERT_GT(bytes.size(), 40u);
  std::string flipped = bytes;
  flipped[bytes.size() / 2] = static_cast<char>(flipped[bytes.size() / 2] ^ 0x10);
  std::string newer = bytes;
  // The checksum is not renewed, yet the format is the reason expected below.
  newer[4] = 7;
  rules::Record record;
  std::string error;
  ASSERT_TRUE(rules::Record::Decode(bytes, record, error)) << error;
  // The first move becomes a bomb on the new game's nearly empty board.
  for (auto& entry : record.entries)
    if (!entry.event) {
      // Only the first move is replaced, hence "move 1" in the message; encoding the record anew
      // lets it get as far as the rules.
      entry = orbfall::rules::Encode(orbfall::rules::Move::Bomb(3));
      break;
    }
  struct Damaged {
    const char* name;
    std::string bytes;
    const char* says;
  };
  const Damaged cases[] = {
      {"cut.record", bytes.substr(0, bytes.size() - 9), "the record is cut short ("},
      {"flipped.record", flipped, "the record is damaged (its checksum does not match its bytes)"},
      {"newer.record", newer,
       "the record was written by a newer version of the app (record format 7"},
      {"illegal.record", record.Encode(),
       "record: orbfall move 1 is not legal: the bomb is offered only with at most 21 empty "
       "cells"},
  };
  for (const Damaged& d : cases) {
    SCOPED_TRACE(d.name);
    WriteFile(dir / d.name, d.bytes);
    auto r = RunOrbfall("--check-record " + (dir / d.name).string());
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_TRUE(Has(r.output, d.says)) << r.output;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
