// The game binary with a window, on SDL's dummy video driver (no display needed): a bot shown
// frame by frame, and a script that prepares the state the player then takes over.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/Process.h"
#include "support/ScopedEnv.h"

namespace {

using testing_support::Has;
using testing_support::RunOrbfall;
using testing_support::ScopedEnv;
namespace fs = std::filesystem;

struct DummyWindow {
  ScopedEnv video{"SDL_VIDEODRIVER", "dummy"}, audio{"SDL_AUDIODRIVER", "dummy"};
};

TEST(WindowCli, ABotPlaysInTheWindowUntilItsBenchmarkEnds) {
  DummyWindow window;
  auto r = RunOrbfall("--bot orbfall --watch --software-renderer --bench-frames 90 --seed 3");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(Has(r.output, "bench: frames=90 cpu_per_frame_us p50=")) << r.output;
  EXPECT_TRUE(Has(r.output, "engine_us p50=")) << r.output;
  EXPECT_TRUE(Has(r.output, "stopped: the app was asked to quit")) << r.output;
  EXPECT_TRUE(Has(r.output, "invariant failures: 0")) << r.output;
}

TEST(WindowCli, WindowOptionsOutsideAWindowAreRefused) {
  struct Case {
    const char* args;
    const char* says;
  };
  const Case cases[] = {
      {"--watch", "--watch shows a --bot run"},
      {"--headless --bot orbfall --watch", "--watch shows a --bot run"},
      {"--headless --quit-after 2", "need a window"},
      {"--headless --bench-frames 60", "need a window"},
      {"--screenshot out.png --software-renderer", "need a window"},
      {"--bot orbfall --watch --quit-after 2", "does not go with --watch"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    auto r = RunOrbfall(c.args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(Has(r.output, c.says)) << r.output;
  }
}

TEST(WindowCli, AScriptPreparesTheGameWithoutTouchingThePlayersSaves) {
  DummyWindow window;
  fs::path home = testing_support::TempPath("window-home"),
           data = testing_support::TempPath("window-data"),
           script = testing_support::TempPath("window.scenario"),
           check = testing_support::TempPath("window-check.scenario");
  for (auto& p : {home, data}) fs::remove_all(p), fs::create_directories(p);
  // The sound button writes the sound setting as the player's press would.
  std::ofstream(script)
      << "prefs-int lng 0\nprefs-int snd 1\nscene Menu\npress SoundButton\ntick 0.2\n";
  std::ofstream(check) << "expect-pref snd 0\n";
  ScopedEnv h("HOME", home.c_str()), x("XDG_DATA_HOME", (home / "data").c_str());

  // Without a data folder the script's writes stay in memory: the user folder is never made.
  auto r = RunOrbfall("--script " + script.string() + " --ads off --quit-after 0.3");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(Has(r.output, "saves in memory only")) << r.output;
  EXPECT_FALSE(fs::exists(home / "data" / "orbfall"));
  for (auto& entry : fs::recursive_directory_iterator(home))
    EXPECT_EQ(entry.path().string().find("prefs.sqlite"), std::string::npos) << entry.path();

  // With one, they are kept there like any save.
  r = RunOrbfall("--script " + script.string() + " --ads off --quit-after 0.3 --data-dir " +
                 data.string());
  EXPECT_EQ(r.exitCode, 0) << r.output;
  auto c = RunOrbfall("--headless --script " + check.string() + " --data-dir " + data.string());
  EXPECT_EQ(c.exitCode, 0) << c.output;

  // A script that fails ends the run before the window opens, naming the line.
  std::ofstream(script) << "scene Menu\npress NoSuchButton\n";
  r = RunOrbfall("--script " + script.string() + " --quit-after 0.3");
  EXPECT_EQ(r.exitCode, 2) << r.output;
  EXPECT_TRUE(Has(r.output, "script error: line 2")) << r.output;
  EXPECT_FALSE(Has(r.output, "first frame presented")) << r.output;
  for (auto& p : {home, data, script, check}) fs::remove_all(p);
}

TEST(WindowCli, TheSessionLogGoesToAFileInTheDataFolderAndToTheTerminalOnlyWhenAsked) {
  DummyWindow window;
  fs::path data = testing_support::TempPath("window-log");
  fs::remove_all(data), fs::create_directories(data);
  auto r = RunOrbfall("--ads off --quit-after 0.3 --data-dir " + data.string());
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_FALSE(Has(r.output, "first frame presented")) << "a quiet terminal: " << r.output;
  std::ifstream in(data / "orbfall.log");
  std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(Has(log, "--- session of ")) << log;
  EXPECT_TRUE(Has(log, "first frame presented")) << log;

  // A second session adds to the file; --verbose shows the log on the terminal as well.
  r = RunOrbfall("--ads off --quit-after 0.3 --verbose --data-dir " + data.string());
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(Has(r.output, "first frame presented")) << r.output;
  std::ifstream again(data / "orbfall.log");
  std::string both((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>());
  EXPECT_NE(both.find("--- session of ", both.find("--- session of ") + 1), std::string::npos);
  fs::remove_all(data);
}

TEST(WindowCli, AScriptThatPreparesAWindowTakesServiceLines) {
  DummyWindow window;
  fs::path script = testing_support::TempPath("window-services.scenario");
  std::ofstream(script) << "ad rewarded ready on\nad banner ready off\ngames signin fail\n"
                           "update none\nprefs-int orbfall_stut 1\nscene OrbfallGame\ntick 0.5\n";
  auto r = RunOrbfall("--script " + script.string() + " --quit-after 0.3");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_FALSE(Has(r.output, "unknown command")) << r.output;
  // A wrong service line still names its line.
  std::ofstream(script) << "scene Menu\nad finish\n";
  r = RunOrbfall("--script " + script.string() + " --quit-after 0.3");
  EXPECT_EQ(r.exitCode, 2) << r.output;
  EXPECT_TRUE(Has(r.output, "line 2: ad finish: no ad is on screen")) << r.output;
  fs::remove_all(script);
}

}  // namespace
