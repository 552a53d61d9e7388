// `orbfall --check-record` on records of the Slide Puzzle bot: one as the bot wrote it, and the
// same damaged (cut short, a byte flipped, a move that is not legal, a future rules version).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "games/slidepuzzle/rules/SlideRecord.h"
#include "support/Process.h"

namespace slidepuzzle_test {
namespace {

using testing_support::Has;
using testing_support::RunOrbfall;

// Binary mode keeps every byte as stored, which matters because the record is later compared and
// damaged byte by byte. A file that can't be opened yields an empty string.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The temporary stream closes at the end of the statement, so the bytes are on disk before the
// next process reads them.
void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST(SlidePuzzleCheckRecord, TheBotsRecordAndDamagedCopies) {
  auto dir = testing_support::TempPath("slidepuzzle-records");
  std::filesystem::create_directories(dir);
  auto bot = RunOrbfall(
      "--headless --bot slidepuzzle --games 1 --seed 4 --bot-style short "
      "--records " +
      dir.string());
  ASSERT_EQ(bot.exitCode, 0) << bot.output;
  auto file = dir / "slidepuzzle-seed4-game1.record";
  ASSERT_TRUE(Has(bot.output, "record: " + file.string() + " score ")) << bot.output;
  std::string bytes = ReadFile(file);
  rules::Record record;
  std::string error;
  ASSERT_TRUE(rules::Record::Decode(bytes, record, error)) << error;
  // Replaying the record in this process gives the expected score and level independently of the
  // command's output; refused is -1 when every move was accepted.
  slidepuzzle::rules::Played played = slidepuzzle::rules::Play(record);
  ASSERT_EQ(played.result.refused, -1) << played.result.why;

  auto ok = RunOrbfall("--check-record " + file.string());
  EXPECT_EQ(ok.exitCode, 0) << ok.output;
  std::string last = "record: slidepuzzle score " + std::to_string(played.state.score) + " level " +
                     std::to_string(played.state.level) + " moves " +
                     std::to_string(record.Moves()) + "\n";
  // The size test comes first because the unsigned subtraction would wrap on output shorter than
  // the expected last line.
  EXPECT_TRUE(ok.output.size() >= last.size() &&
              ok.output.compare(ok.output.size() - last.size(), last.size(), last) == 0)
      << ok.output;
  // The bot's summary named the file with the score the rules give it.
  EXPECT_TRUE(Has(bot.output, file.string() + " score " + std::to_string(played.state.score)));

  rules::Record illegal = record;
  // Index 2 is the third entry, hence "move 3" in the expected message. Encoding the altered
  // record again keeps it well formed, so the rules refuse it, not the damage check.
  illegal.entries.insert(illegal.entries.begin() + 2,
                         slidepuzzle::rules::Encode(slidepuzzle::rules::Move::Slide(0, 0, 1)));
  rules::Record future = record;
  future.rulesVersion = slidepuzzle::rules::kRulesVersion + 1;
  std::string flipped = bytes;
  // The exclusive or flips one bit, so the byte is sure to differ while the length stays the same.
  flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x10);
  struct Case {
    const char* name;
    std::string bytes;
    const char* says;
  } cases[] = {
      {"cut.record", bytes.substr(0, bytes.size() - 7), "cut short"},
      {"flipped.record", flipped, "damaged"},
      {"illegal.record", illegal.Encode(),
       "record: slidepuzzle move 3 is not legal: a slide from 0,0, which is not a play cell"},
      {"future.record", future.Encode(), "newer than this version's rules"},
  };
  // Each copy must fail with its own reason and without a score line, so a partly replayed record
  // never passes for a result.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(dir / c.name, c.bytes);
    auto r = RunOrbfall("--check-record " + (dir / c.name).string());
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_TRUE(Has(r.output, c.says)) << r.output;
    EXPECT_FALSE(Has(r.output, "record: slidepuzzle score")) << r.output;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace slidepuzzle_test
