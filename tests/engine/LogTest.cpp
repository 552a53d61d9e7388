/*
 * Checks what the log keeps in memory, what it passes to its sinks and how a line is made
 * printable. Lines in memory and the lines given to a sink are the raw text, while the file sink
 * escapes and shortens what it writes. Printable is also tested by itself, with its limit counted
 * in characters.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Printable.h"

namespace {

TEST(Log, ARingKeepsTheLatestLinesInOrderWhileSinksSeeEveryLine) {
  engine::Log log;
  std::vector<std::string> seen;
  log.AddSink([&](std::string_view line) { seen.emplace_back(line); });
  log.KeepRecent(3);
  for (int i = 0; i < 10; ++i) log.Info("line " + std::to_string(i));
  ASSERT_EQ(log.Lines().size(), 3u);
  EXPECT_EQ(log.Lines().front(), "line 7");
  EXPECT_EQ(log.Lines().back(), "line 9");
  EXPECT_TRUE(log.Contains("line 8"));
  EXPECT_FALSE(log.Contains("line 6"));
  EXPECT_EQ(seen.size(), 10u);

  log.KeepLines(true);  // unbounded again
  for (int i = 10; i < 20; ++i) log.Info("line " + std::to_string(i));
  // The ring's 3 lines stay and 10 new ones follow, giving 13; lines dropped earlier do not come
  // back.
  EXPECT_EQ(log.Lines().size(), 13u);
  log.KeepLines(false);
  log.Info("not kept");
  EXPECT_EQ(log.Lines().size(), 13u);
  // The sink also got the line that was not kept: 10 + 10 + 1.
  EXPECT_EQ(seen.size(), 21u);
}

// What a log line holds may come from outside (a damaged save, a file name): in the log file and
// on the terminal it stays one line, holds nothing a terminal obeys, and has a bounded length.
TEST(Log, TheFileGetsEachLineAsOneEscapedBoundedLine) {
  // The process id keeps test runs at the same time from sharing a file.
  auto path = std::filesystem::temp_directory_path() /
              ("orbfall-log-test-" + std::to_string(::getpid()) + ".log");
  std::filesystem::remove(path);
  {
    // The log and its sink end with this block, so the file is complete before it is read.
    engine::Log log;
    log.AddSink(engine::Log::FileSink(path.string()));
    log.Info("score 12\n--- session of 2020-01-01 ---\r\x1b]0;x\x07 \xff end");
    // 10 << 20 is 10485760 digits; with the four bytes of "big " that makes the 10485764 bytes
    // reported below.
    log.Info("big " + std::string(10 << 20, '7'));
    log.Info("plain line, ç kept");
    EXPECT_TRUE(log.Contains("12\n---")) << "the lines in memory stay as they were logged";
  }
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], R"(score 12\n--- session of 2020-01-01 ---\r\x1b]0;x\x07 \xff end)");
  EXPECT_LE(lines[1].size(), engine::Log::kMaxPrintedChars + 40);
  EXPECT_NE(lines[1].find("... (10485764 bytes)"), std::string::npos);
  EXPECT_EQ(lines[2], "plain line, ç kept");
  std::filesystem::remove(path);
}

TEST(Printable, EscapesControlsAndCutsByCharacters) {
  // U+009B is a control character and is escaped, while U+202E is kept. Bytes that are not valid
  // UTF-8, such as an encoded surrogate or a cut-off sequence, are escaped one by one. Four ç are
  // 8 bytes but 4 characters, so a limit of 2 keeps two whole letters.
  const struct {
    std::string text;
    size_t max;
    std::string printed;
  } cases[] = {
      {"plain", 200, "plain"},
      {"a\tb\nc\rd\x01\x7f", 200, R"(a\tb\nc\rd\x01\x7f)"},
      {"\xc2\x9b C1 \xe2\x80\xae kept", 200, "\\u009b C1 \xe2\x80\xae kept"},
      {"\xed\xa0\x80 \xc3", 200, R"(\xed\xa0\x80 \xc3)"},
      {"çççç", 2, "çç... (8 bytes)"},
      {std::string(300, 'x'), 200, std::string(200, 'x') + "... (300 bytes)"},
  };
  for (auto& c : cases) EXPECT_EQ(engine::Printable(c.text, c.max), c.printed) << c.text;
}

}  // namespace
