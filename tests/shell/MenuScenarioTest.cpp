/*
 * Runs the built binary headless as a child process, first for two frames without a script and
 * then through the menu tour scenario, and judges it by exit code, JSON dump and screenshot.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/Process.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ProcessResult;
using testing_support::RunOrbfall;
using testing_support::TempPath;

TEST(MenuScenarioTest, TheAppOpensOnTheMenuAndTheTourRunsThroughTheBinary) {
  fs::path dump = TempPath("menu_dump.json"), shot = TempPath("menu_tour.png");
  ProcessResult first = RunOrbfall("--headless --frames 2 --dump " + dump.string());
  ASSERT_EQ(first.exitCode, 0) << first.output;
  {
    // The inner scope closes the dump before the second run is told to write to the same path.
    std::ifstream in(dump);
    EXPECT_EQ(nlohmann::json::parse(in)["scene"], "Menu");
  }

  ProcessResult tour = RunOrbfall("--headless --script " + std::string(ORBFALL_TEST_DIR) +
                                  "/shell/scenarios/menu_tour.scenario --dump " + dump.string() +
                                  " --screenshot " + shot.string());
  ASSERT_EQ(tour.exitCode, 0) << tour.output;
  std::ifstream in(dump);
  auto json = nlohmann::json::parse(in);
  EXPECT_EQ(json["prefs"]["lng"]["value"], 3);
  std::string title;
  // The title stays empty when no object has this name, so the comparison fails in that case too.
  for (auto& o : json["objects"])
    if (o["name"] == "privacyPanelTitle") title = o["text"];
  EXPECT_EQ(title, "Kullanım Koşulları");
  EXPECT_GT(fs::file_size(shot), 1000u);
  fs::remove(dump);
  fs::remove(shot);
}

}  // namespace
