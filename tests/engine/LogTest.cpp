#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"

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
  EXPECT_EQ(log.Lines().size(), 13u);
  log.KeepLines(false);
  log.Info("not kept");
  EXPECT_EQ(log.Lines().size(), 13u);
  EXPECT_EQ(seen.size(), 21u);
}

}  // namespace
