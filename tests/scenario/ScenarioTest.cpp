/*
 * Drives the scenario script language from two sides. Some tests start the built binary as a child
 * process and judge its exit code, its output and the JSON it dumps; the others run script text
 * through a ScenarioRunner inside this process and read the error string, the clock and the
 * preferences directly. Bad scripts are mostly one short faulty line, placed so that the line
 * number in the message can be checked too. Child processes share nothing with the test but files,
 * so a script must be written and closed before the run, and a dump is read after it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "framework/AudioManager.h"
#include "platform/store/TempFolder.h"
#include "scenario/GameCatalogue.h"
#include "scenario/ScenarioRunner.h"
#include "support/Process.h"
#include "support/SceneHarness.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ProcessResult;
using testing_support::RunOrbfall;
using testing_support::TempPath;

TEST(ScenarioFileTest, RunsHeadlessAndDumpsTheState) {
  fs::path dump = TempPath("dump.json");
  // Placeholder exists only in the test build, so this goes through RunTestApp; the app itself
  // refuses the scene with exit code 2, as TheAppShipsNoTestScenesAndNamesItsOwn checks.
  ProcessResult r =
      testing_support::RunTestApp("--headless --script " + std::string(ORBFALL_TEST_DIR) +
                                  "/scenarios/placeholder_taps.scenario --dump " + dump.string());
  // A fatal check: after a failed run there may be no dump, and parsing a missing file would throw
  // and hide the program's own output.
  ASSERT_EQ(r.exitCode, 0) << r.output;
  std::ifstream in(dump);
  auto json = nlohmann::json::parse(in);
  fs::remove(dump);
  EXPECT_EQ(json["scene"], "Placeholder");
  // The sum follows the script's steps in order: 1 + 30 + 2 + 6 + 2 = 41 frames of 1/60 s, about
  // 0.683 s. A change to the script's waits or to the frames a tap takes has to be carried over
  // here.
  EXPECT_NEAR(json["time"].get<double>(), 1 / 60.0 + 0.5 + 2 / 60.0 + 0.1 + 2 / 60.0, 1e-6);
  EXPECT_EQ(json["prefs"]["snd"]["type"], "int");
  EXPECT_EQ(json["prefs"]["snd"]["value"], 1);
  EXPECT_EQ(json["prefs"]["greeting"]["value"], "hello world");
  // Stays empty when the dump has no TapLabel, so a missing label fails the comparison below just
  // as a wrong count does.
  std::string label;
  int balls = 0;
  for (auto& o : json["objects"]) {
    if (o["name"] == "TapLabel") label = o["text"];
    if (o["tag"] == "Ball") ++balls;
  }
  EXPECT_EQ(label, "Taps: 2");
  EXPECT_EQ(balls, 7);
}

// The benchmarks' scenarios prepare the states the window benchmarks measure; a step that no longer
// applies would stop the benchmark, so each runs to its end here as the benchmark runs it.
TEST(ScenarioFileTest, TheBenchmarksScenariosRunToTheirEnd) {
  int scripts = 0;
  for (auto& entry :
       fs::directory_iterator(fs::path(ORBFALL_TEST_DIR) / ".." / "bench" / "scenarios")) {
    if (entry.path().extension() != ".scenario") continue;
    ++scripts;
    // The path is put into the command line unquoted, so a scenario's file name must not hold
    // spaces.
    ProcessResult r = RunOrbfall("--headless --ads off --script " + entry.path().string());
    EXPECT_EQ(r.exitCode, 0) << entry.path() << "\n" << r.output;
  }
  // With an empty folder the loop would check nothing and still pass.
  EXPECT_GT(scripts, 0);
}

TEST(ScenarioFileTest, ErrorsNameTheLineAndExitWithTwo) {
  struct Case {
    const char* script;
    const char* message;
  };
  const Case cases[] = {
      {"scene Menu\ntick soon\n", "line 2: tick: 'soon' is not a number"},
      {"# comment\n\nfly away\n", "line 3: unknown command 'fly'"},
      {"scene Nowhere\n", "line 1: scene: no scene named Nowhere"},
      {"scene Menu\npress NoSuchButton\n",
       "line 2: no visible button or collider named NoSuchButton"},
      {"scene Menu\ntap 1\n", "line 2: tap expects 2 arguments"},
      {"scene Menu\nkey F13\n", "line 2: key: unknown key F13"},
      {"scene Menu\nexpect-pref snd 1\n", "line 2: expect-pref snd: expected 1, found (absent)"},
  };
  fs::path script = TempPath("bad.scenario");
  for (auto& c : cases) {
    SCOPED_TRACE(c.script);
    // The stream is a temporary, destroyed at the end of this statement, so the text is flushed
    // and the file closed before the child process opens it. Each round truncates the file of the
    // round before.
    std::ofstream(script) << c.script;
    ProcessResult r = RunOrbfall("--headless --script " + script.string());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
  }
  fs::remove(script);
}

TEST(CommandLineTest, MalformedArgumentsExitWithTwo) {
  // A script path that does not exist counts as a usage fault and exits with 2; a script that
  // exists but cannot be read exits with 1, as RangesAndFaultsAreReportedPlainly shows.
  for (const char* args : {"--bogus", "--seed minus", "--frames 0", "--headless --scene NoScene",
                           "--script /nonexistent/file"}) {
    SCOPED_TRACE(args);
    ProcessResult r = RunOrbfall(args);
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_FALSE(r.output.empty());
  }
}

// The test build's scenes stay out of the app: asked for, the app names the scenes it has. The
// test build's binary opens them.
TEST(CommandLineTest, TheAppShipsNoTestScenesAndNamesItsOwn) {
  std::vector<std::string> scenes = {"Menu"};
  for (const auto& game : catalogue::Games()) scenes.push_back(game.scene());
  // The app lists its scenes in alphabetical order, whatever the order of the catalogue, so the
  // expected list is sorted before it is joined.
  std::sort(scenes.begin(), scenes.end());
  std::string expected;
  for (const auto& name : scenes) expected += (expected.empty() ? "" : ", ") + name;
  for (const char* scene : {"Placeholder", "SharedPanelsDemo", "SessionTest"}) {
    SCOPED_TRACE(scene);
    ProcessResult r = RunOrbfall(std::string("--headless --scene ") + scene);
    EXPECT_EQ(r.exitCode, 2) << r.output;
    const std::string said = std::string("unknown scene '") + scene + "'; the scenes are ";
    size_t at = r.output.find(said);
    // Fatal, because the cut below is computed from this position; with npos the sum would wrap
    // around and cut out unrelated text.
    ASSERT_NE(at, std::string::npos) << r.output;
    std::string names = r.output.substr(at + said.size());
    // The whole rest of the output is compared, not searched, so one scene too many, such as a
    // test scene that slipped into the app, fails as surely as a missing one.
    EXPECT_EQ(names, expected + "\n");
    EXPECT_EQ(testing_support::RunTestApp(std::string("--headless --scene ") + scene).exitCode, 0);
  }
}

// Every number of a script is checked against its range before it reaches the engine's types,
// where it would wrap (frames 4294967297 ran one frame) or be undefined (tick 1e30).
TEST(ScenarioRunnerTest, NumbersOutOfRangeStopTheScriptWithTheLine) {
  struct Case {
    const char* line;
    const char* message;
  };
  // The values sit just past a limit or far beyond it: 4294967297 is 2^32 + 1 and would become 1
  // in 32 bits, 9223372036854775808 is 2^63, 2147483648 is one more than an int holds, and 1e39 is
  // beyond the largest float, about 3.4e38. Messages given without their range are compared as
  // beginnings.
  const Case cases[] = {
      {"frames 3000000000", "line 2: frames: '3000000000' is out of range (0 to 60000000)"},
      {"frames 4294967297", "line 2: frames: '4294967297' is out of range"},
      {"frames 99999999999999999999", "line 2: frames: '99999999999999999999' is out of range"},
      {"frames -1", "line 2: frames: '-1' is out of range"},
      {"tick nan", "line 2: tick: 'nan' is out of range (0 to 1e+06)"},
      {"tick inf", "line 2: tick: 'inf' is out of range"},
      {"tick 1e30", "line 2: tick: '1e30' is out of range"},
      {"tick -1", "line 2: tick: '-1' is out of range"},
      {"drag 0 0 1 1 -5", "line 2: drag: '-5' is out of range"},
      {"drag 0 0 1 1 1e300", "line 2: drag: '1e300' is out of range"},
      {"tap nan 0", "line 2: tap: 'nan' is out of range"},
      {"move 0 1e40", "line 2: move: '1e40' is out of range"},
      {"seed -1", "line 2: seed: '-1' is out of range (0 to 9223372036854775807)"},
      {"seed 9223372036854775808", "line 2: seed: '9223372036854775808' is out of range"},
      {"prefs-float gmt 1e39", "line 2: prefs-float: value out of range"},
      {"prefs-int lng 2147483648", "line 2: prefs-int: value out of range"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.line);
    testing_support::SceneHarness h;
    scenario::ScenarioRunner runner(h.engine);
    std::string error;
    EXPECT_FALSE(runner.Run(std::string("scene Placeholder\n") + c.line + "\n", error));
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
    // Catches a refused number that still advanced the game. A count wrapped to one frame would
    // stay below this second, but then Run would have succeeded and failed the check above.
    EXPECT_LT(h.engine.clock().Time(), 1.0) << "the line ran";
  }
  // The ends of the ranges, and what a damaged save may hold, still run.
  testing_support::SceneHarness h;
  scenario::ScenarioRunner runner(h.engine);
  std::string error;
  // Not a number and infinity are refused as a duration but accepted as a stored float, and a
  // count or duration of zero is valid.
  EXPECT_TRUE(
      runner.Run("seed 0\nseed 9223372036854775807\nprefs-float a nan\nprefs-float b "
                 "-inf\nscene Placeholder\nframes 0\ntick 0\ndrag 0 0 1 1 0\n",
                 error))
      << error;
}

// A word in a message is shortened: a line of 100 MB gives a message of a few dozen bytes.
TEST(ScenarioRunnerTest, MessagesShortenLongWords) {
  testing_support::SceneHarness h;
  scenario::ScenarioRunner runner(h.engine);
  std::string error;
  // 1 << 20 bytes without a space make a single word, and the message must still give its full
  // size, 1048576.
  EXPECT_FALSE(runner.Run(std::string(1 << 20, 'x') + "\n", error));
  EXPECT_EQ(error,
            "line 1: unknown command 'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx... (1048576 "
            "bytes)'");
  EXPECT_FALSE(runner.Run("scene " + std::string(5000, 'S') + "\n", error));
  EXPECT_LT(error.size(), 120u) << error;
  // The word is 39 + 2 + 2 = 43 bytes long. The two-byte letter takes bytes 40 and 41, so a cut
  // after byte 40 would split it; the whole letter is kept and the two z are dropped.
  EXPECT_EQ(scenario::ScenarioRunner::Shortened(std::string(39, 'a') + "\xc3\xa7" + "zz"),
            std::string(39, 'a') + "\xc3\xa7... (43 bytes)")
      << "never half a character";
}

// Words from a script reach the terminal: what a terminal would take for a command is escaped.
TEST(ScenarioRunnerTest, MessagesEscapeControlCharacters) {
  testing_support::SceneHarness h;
  scenario::ScenarioRunner runner(h.engine);
  std::string error;
  EXPECT_FALSE(runner.Run("\x1b[2J\x1b]0;title\a\x9b\xc2\x9b\n", error));
  EXPECT_EQ(error, R"(line 1: unknown command '\x1b[2J\x1b]0;title\x07\x9b\u009b')");
  EXPECT_FALSE(runner.Run("scene Menu\x1b[1A\x7f\n", error));
  EXPECT_EQ(error, R"(line 1: scene: no scene named Menu\x1b[1A\x7f)");
  // A NUL ends a word wherever it is printed: the line is refused for what it is.
  EXPECT_FALSE(runner.Run("seed 1\nscene Menu" + std::string(1, '\0') + "x\n", error));
  EXPECT_EQ(error, "line 2: the line holds a NUL byte");
  // The two literals look alike but differ: the input holds a real tab, the expected raw string a
  // backslash followed by the letter t.
  EXPECT_EQ(scenario::ScenarioRunner::Shortened("tab\there"), R"(tab\there)");
}

// A script runs a bounded number of frames in all, an hour of game time unless told otherwise,
// and says where it stopped.
TEST(ScenarioRunnerTest, AScriptStopsAtItsFrameBudgetAndSaysSo) {
  testing_support::SceneHarness h;
  scenario::ScenarioRunner runner(h.engine);
  std::string error;
  int64_t start = h.engine.clock().Frame();
  EXPECT_FALSE(runner.Run("tick 1\nframes 60000000\nframes 1\n", error));
  EXPECT_EQ(error,
            "line 2: stopped here: the script has run its 216000 frames (--max-frames "
            "raises the limit)");
  EXPECT_EQ(h.engine.clock().Frame() - start, 216000);

  runner.SetMaxFrames(100);
  start = h.engine.clock().Frame();
  // 40 + 60 = 100: a script that ends on its last allowed frame succeeds, and one that needs a
  // frame more is stopped.
  EXPECT_TRUE(runner.Run("frames 40\ntick 1\n", error)) << "exactly the budget: " << error;
  EXPECT_FALSE(runner.Run("frames 40\ntap 0 0\nframes 58\ntap 0 0\n", error));
  EXPECT_EQ(error.substr(0, 29), "line 4: stopped here: the scr");
  // Two runs of 100 frames each: the stopped script ran its budget to the last frame and not
  // beyond.
  EXPECT_EQ(h.engine.clock().Frame() - start, 200);
  runner.driver().Frames(5);
  EXPECT_EQ(h.engine.clock().Frame() - start, 205) << "the bound ends with the script";
}

// A script writes below the current folder or a folder it was given (the one of --dump), never
// through ".." or a link elsewhere.
TEST(ScenarioRunnerTest, ADumpIsWrittenOnlyWhereTheScriptMayWrite) {
  testing_support::SceneHarness h;
  storetest::TempFolder allowed, elsewhere;
  fs::create_directories(allowed.Path() / "sub");
  // The link lies inside the allowed folder but leads out of it, so a check that compared the
  // path's text alone would let link/e.json through.
  fs::create_directory_symlink(elsewhere.Path(), allowed.Path() / "link");
  scenario::ScenarioRunner runner(h.engine);
  runner.AllowWritesBelow(allowed.Str());
  std::string error;
  for (const std::string& ok : {allowed / "a.json", allowed / "sub/b.json"}) {
    EXPECT_TRUE(runner.Run("dump " + ok + "\n", error)) << error;
    EXPECT_TRUE(fs::exists(ok)) << ok;
  }
  struct Case {
    std::string path;
    const char* says;
  };
  // A path with .. is refused even where it would lead back into the allowed folder, as
  // sub/../c.json does. The allowed folder itself is no valid target either: a dump must lie below
  // it.
  const Case refused[] = {
      {allowed / "sub/../c.json", "goes up through '..'"},
      {elsewhere / "d.json", "is outside the current folder and the folder of --dump"},
      {allowed / "link/e.json", "is outside"},
      {allowed.Str(), "is outside"},
      {"../f.json", "goes up through '..'"},
  };
  for (auto& c : refused) {
    SCOPED_TRACE(c.path);
    EXPECT_FALSE(runner.Run("seed 1\ndump " + c.path + "\n", error));
    EXPECT_EQ(error.rfind("line 2: dump: '", 0), 0u) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
  // The error alone would not show that nothing was written, so the folder behind the link is
  // looked at as well.
  EXPECT_TRUE(fs::is_empty(elsewhere.Path()));
  EXPECT_FALSE(fs::exists(allowed.Path() / "c.json"));

  // Below the current folder, by default.
  std::string name = "orbfall-dump-test-" + std::to_string(::getpid()) + ".json";
  scenario::ScenarioRunner plain(h.engine);
  EXPECT_TRUE(plain.Run("dump " + name + "\n", error)) << error;
  EXPECT_TRUE(fs::exists(name));
  fs::remove(name);
  // The permission belongs to the runner, not to the engine: the first runner could write into
  // this folder, while this one, on the same engine, was never given it.
  EXPECT_FALSE(plain.Run("dump " + (allowed / "g.json") + "\n", error));
}

TEST(ScenarioFileTest, AScriptThatNeverEndsIsRefused) {
  // /dev/zero delivers bytes without end, so the size limit has to hold while reading; waiting for
  // the end of the file would hang.
  ProcessResult r = RunOrbfall("--headless --script /dev/zero");
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.output.find("is larger than 16 MiB"), std::string::npos) << r.output;
}

// A damaged store can hold bytes that are not UTF-8 as a key or a value; the dump still writes
// (the bytes replaced) and says where.
TEST(ScenarioFileTest, ADumpOfTextsThatAreNotUtf8IsWrittenAndSaysSo) {
  fs::path script = TempPath("utf8.scenario"), dump = TempPath("utf8.json");
  // The bytes ff and fe never occur in UTF-8, and c3 begins a two-byte character that the
  // following space leaves unfinished. The first pair damages a value, the c3 a key, and the
  // Turkish letters are valid text that must come through unchanged.
  std::ofstream(script) << "prefs-string orbfall_scrLong \xff\xfe\nprefs-int k\xc3 1\n"
                           "prefs-string fine çöğ\nscene OrbfallGame\ndump "
                        << dump.string() << "\n";
  // The script writes next to the dump of --dump.
  ProcessResult r = RunOrbfall("--headless --script " + script.string() + " --dump " +
                               TempPath("utf8-end.json").string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  std::ifstream in(dump);
  auto json = nlohmann::json::parse(in);
  // Each bad byte becomes one replacement character U+FFFD, encoded ef bf bd, so two bytes give
  // two of them.
  EXPECT_EQ(json["prefs"]["orbfall_scrLong"]["value"], "\xef\xbf\xbd\xef\xbf\xbd");
  EXPECT_EQ(json["prefs"]["fine"]["value"], "çöğ");
  ASSERT_TRUE(json.contains("notUtf8"));
  auto where = json["notUtf8"].dump();
  // The text searched is itself serialised JSON, in which the quotes around the key are escaped;
  // hence the backslash before each quote.
  EXPECT_NE(where.find("prefs value of \\\"orbfall_scrLong\\\""), std::string::npos) << where;
  EXPECT_NE(where.find("prefs key"), std::string::npos) << where;
  // Valid text outside ASCII must not be reported as damaged.
  EXPECT_EQ(where.find("fine"), std::string::npos) << where;
  fs::remove(script);
  fs::remove(dump);
}

// Numbers beyond their option's range are refused with the range (none is clamped into it);
// input and output faults exit 1 and say what failed, usage faults exit 2.
TEST(CommandLineTest, RangesAndFaultsAreReportedPlainly) {
  fs::path file = TempPath("plain-file"), script = TempPath("long.scenario"),
           escapes = TempPath("escapes.scenario");
  std::ofstream(file) << "x";
  std::ofstream(script) << "scene Menu\nframes 100\n";
  std::ofstream(escapes) << "\x1b[2J\x1b]0;x\a\n";
  struct Case {
    std::string args;
    int code;
    std::string says;
  };
  // Code 1 stands for a file that cannot be read or written, code 2 for arguments or a script that
  // are wrong. On Linux /proc/self/mem can be opened, but reading from its start fails, so it gets
  // past a check that the file exists. The printf cases rely on a shell expanding the arguments,
  // which puts real escape bytes into them.
  const Case cases[] = {
      {"--headless --seed 9223372036854775808", 2,
       "--seed: '9223372036854775808' is not a whole number from 0 to 9223372036854775807"},
      {"--headless --seed 99999999999999999999", 2, "is not a whole number from 0"},
      {"--headless --bot orbfall --moves 9223372036854775808", 2,
       "--moves: '9223372036854775808' is not a whole number from 1"},
      {"--headless --frames 0", 2, "--frames: '0' is not a whole number from 1 to 60000000"},
      {"--headless --script /proc/self/mem", 1, "cannot read script /proc/self/mem"},
      {"--headless --screenshot /nonexistent/folder/shot.png", 1,
       "cannot write the screenshot /nonexistent/folder/shot.png: No such file or directory"},
      // A data folder that cannot hold saves is refused before the run.
      {"--headless --data-dir " + file.string(), 2,
       "--data-dir " + file.string() + " is not a folder"},
      {"--headless --data-dir " + file.string() + "/saves", 2,
       "--data-dir " + file.string() + "/saves cannot be made: Not a directory"},
      {"--headless --data-dir /proc", 2, "--data-dir /proc cannot be written"},
      {"--headless --max-frames 10", 2, "--max-frames goes with --script"},
      {"--headless --script " + script.string() + " --max-frames 30", 2,
       "script error: line 2: stopped here: the script has run its 30 frames"},
      {"--headless --scene \"$(printf '\\033[2J')\" --bogus", 2,
       R"(The following argument was not expected: --bogus)"},
      {"--headless \"$(printf 'x\\033]0;t\\007')\"", 2, R"(x\x1b]0;t\x07)"},
      {"--headless --script " + escapes.string(), 2,
       R"(script error: line 1: unknown command '\x1b[2J\x1b]0;x\x07')"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.args);
    ProcessResult r = RunOrbfall(c.args);
    EXPECT_EQ(r.exitCode, c.code) << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    // The largest double written out in full has 309 digits, so a message that printed such a
    // bound would exceed this length.
    EXPECT_LT(r.output.size(), 300u) << "no 309-digit bound";
    EXPECT_EQ(r.output.find("renderer"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find('\x1b'), std::string::npos) << "nothing for the terminal to obey";
  }
  fs::remove(file);
  fs::remove(script);
  fs::remove(escapes);
}

// Values set by a script before the scene loads stand for what an earlier run saved. They are
// readable at once but do not count as commits, so a test can count the game's own writes from
// zero.
TEST(ScenarioRunnerTest, PreloadedPrefsAreNotCommittedAsWrites) {
  testing_support::SceneHarness h;
  h.Script("prefs-int lng 2\nprefs-float gmt 1.5\nscene Placeholder\ntick 0.2\n");
  EXPECT_EQ(h.prefs().GetInt("lng"), 2);
  EXPECT_FLOAT_EQ(h.prefs().GetFloat("gmt"), 1.5f);
  EXPECT_EQ(h.prefs().CommitCount(), 0);
}

TEST(ScenarioRunnerTest, BoardLineWritesTheSavedBoardAsTheGameSavesIt) {
  testing_support::SceneHarness h;
  h.Script(
      "board orbfall\n"
      "  # the top row given is row 2\n"
      "  . . . 7 . . .\n"
      "  0:2 . . . . . 0\n"
      "\n"
      "  1 2 3 4 5 6 0:1\n"
      "end\n");
  auto& values = h.prefs().Values();
  // Rows are given from the top and numbered from the bottom, so the first of three is row 2 and
  // its 7 in column 3 becomes sbnbr3_2g. A cell such as 0:2 writes two keys, the number 0 and the
  // crack value 2; a plain 0 writes no crack key and a dot writes nothing. The comment and the
  // blank line are not counted as rows.
  const std::map<std::string, int> expected = {
      {"orbfall_sbnbr3_2g", 7}, {"orbfall_sbnbr0_1g", 0}, {"orbfall_sbcrck0_1c", 2},
      {"orbfall_sbnbr6_1g", 0}, {"orbfall_sbnbr0_0g", 1}, {"orbfall_sbnbr1_0g", 2},
      {"orbfall_sbnbr2_0g", 3}, {"orbfall_sbnbr3_0g", 4}, {"orbfall_sbnbr4_0g", 5},
      {"orbfall_sbnbr5_0g", 6}, {"orbfall_sbnbr6_0g", 0}, {"orbfall_sbcrck6_0c", 1},
  };
  EXPECT_EQ(values.size(), expected.size());
  // The size check above finds keys too many. The default of -1 tells a missing key from a saved
  // 0, which several cells here hold.
  for (auto& [key, value] : expected) EXPECT_EQ(h.prefs().GetInt(key, -1), value) << key;
  EXPECT_EQ(h.prefs().CommitCount(), 0) << "preloaded like the prefs lines";

  testing_support::SceneHarness dice;
  dice.Script(
      "board dicemerge\n"
      "  7 . . . .\n"
      "  . . . . .\n"
      "  . . 11 . .\n"
      "  . . . . .\n"
      "  1 . . . 5\n"
      "end\n");
  // Five rows make the top one row 4, so the 7 in the first column becomes sdnbr0_4g; the 11 in
  // the middle lies in column 2, row 2.
  const std::map<std::string, int> expectedDice = {{"dicemerge_sdnbr0_4g", 7},
                                                   {"dicemerge_sdnbr2_2g", 11},
                                                   {"dicemerge_sdnbr0_0g", 1},
                                                   {"dicemerge_sdnbr4_0g", 5}};
  EXPECT_EQ(dice.prefs().Values().size(), expectedDice.size());
  for (auto& [key, value] : expectedDice) EXPECT_EQ(dice.prefs().GetInt(key, -1), value) << key;
}

TEST(ScenarioRunnerTest, ABadBoardLineStopsTheScriptAndWritesNothing) {
  struct Case {
    const char* script;
    const char* message;
  };
  // A fault in any row is reported on the line of the board command, since the block is read as a
  // whole. In the second script the first row is valid and the second is not; nothing of either
  // may be stored, so all rows must be checked before the first key is written.
  const Case cases[] = {
      {"board orbfall\n1 2 3\nend\n", "line 1: board orbfall: the row '1 2 3' has 3 cells, not 7"},
      {"board orbfall\n1 2 3 4 5 6 7\n1 2 3 4 5 6 8\nend\n",
       "line 1: board orbfall: '8' is not an Orbfall cell"},
      {"board orbfall\n. . . . . . 0:4\nend\n", "'0:4' is not an Orbfall cell"},
      {"board orbfall\nend\n", "an Orbfall board has 1 to 9 rows, not 0"},
      {"board orbfall\n1 2 3 4 5 6 7\n", "line 1: board has no line 'end'"},
      {"board dicemerge\n. . . . .\n. . . . .\n. . 8 . .\n. . . . .\n. . . . .\nend\n",
       "line 1: board dicemerge: '8' is not a Dice Merge cell"},
      {"board dicemerge\n. . . . .\nend\n", "a Dice Merge board has 5 rows, not 1"},
      {"board nogame\n1\nend\n", "line 1: board: no game named nogame"},
      {"board blockstack\n. .\nend\n", "line 1: board: blockstack has no saved board"},
      {"board\nend\n", "line 1: board expects the short name of a game"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // A new engine for each case keeps the check for empty preferences honest; no scene is needed,
    // because board lines work before one is loaded.
    engine::Engine engine;
    scenario::ScenarioRunner runner(engine);
    std::string error;
    EXPECT_FALSE(runner.Run(c.script, error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_TRUE(engine.prefs().Values().empty());
  }
  engine::Engine engine;
  scenario::ScenarioRunner runner(engine);
  std::string error;
  std::string tenRows;
  // Each row has the right seven cells, so the number of rows is the one thing left to refuse.
  for (int i = 0; i < 10; ++i) tenRows += ". . . . . . .\n";
  EXPECT_FALSE(runner.Run("board orbfall\n" + tenRows + "end\n", error));
  EXPECT_NE(error.find("1 to 9 rows, not 10"), std::string::npos) << error;
}

TEST(ScenarioRunnerTest, DumpListsTheCuesAskedForSinceThePreviousDump) {
  testing_support::SceneHarness h;
  h.Script("prefs-int snd 1\nprefs-int vib 0\nprefs-int orbfall_stut 1\nscene OrbfallGame\n");
  auto* audio = h.Get<AudioManager>();
  ASSERT_NE(audio, nullptr);
  // Dump hands over the collected cue requests and starts a new list; it is called here for that
  // effect alone, so the cues below have fixed positions.
  scenario::ScenarioRunner::Dump(h.engine);  // what the scene's start asked for
  // After the name the flags are play, force, vibrate and long, as the checks below read them
  // back.
  audio->PlayAndVibrate("menuButton", true, false, true, false);
  audio->PlayAndVibrate("ballPop", true, true, true, true);
  auto cues = scenario::ScenarioRunner::Dump(h.engine)["cues"];
  // Fatal, since the checks below index both entries.
  ASSERT_EQ(cues.size(), 2u) << cues.dump();
  EXPECT_EQ(cues[0]["cue"], "menuButton");
  EXPECT_EQ(cues[0]["play"], true);
  EXPECT_EQ(cues[0]["force"], false);
  EXPECT_EQ(cues[0]["vibrate"], true);
  EXPECT_EQ(cues[0]["long"], false);
  EXPECT_EQ(cues[0]["played"], true);
  // The dump keeps the request apart from its outcome: vibrate says what was asked for, vibrated
  // what happened, and the script set vib to 0.
  EXPECT_EQ(cues[0]["vibrated"], false) << "vibration is off";
  EXPECT_EQ(cues[1]["cue"], "ballPop");
  EXPECT_EQ(cues[1]["force"], true);
  EXPECT_EQ(cues[1]["long"], true);
  EXPECT_EQ(cues[1]["played"], true) << "a forced cue stops the one playing";
  EXPECT_TRUE(scenario::ScenarioRunner::Dump(h.engine)["cues"].empty());

  // A long run without dumps keeps only the latest requests.
  for (size_t i = 0; i < AudioManager::kKeptCueRequests + 10; ++i)
    audio->PlayAndVibrate(i % 2 ? "combo" : "winCoin", false, false, false, false);
  cues = scenario::ScenarioRunner::Dump(h.engine)["cues"];
  EXPECT_EQ(cues.size(), AudioManager::kKeptCueRequests);
  // The newest request must be the last one kept. Its index is kKeptCueRequests + 9, odd as long
  // as the constant is even, and odd indices play combo; an odd constant would turn this into
  // winCoin.
  EXPECT_EQ(cues.back()["cue"], "combo");
}

}  // namespace
