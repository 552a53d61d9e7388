#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "scenario/Driver.h"

namespace scenario {

// Runs a line-based scenario over a headless engine: input and time, preloaded prefs, a seed,
// and dumps of the state. Other parts of the app add their own lines with AddCommand.
class ScenarioRunner {
 public:
  // A command gets the words of its line (the first is its name); it returns false and sets the
  // error to stop the script.
  using Command = std::function<bool(const std::vector<std::string>& words, std::string& error)>;

  explicit ScenarioRunner(engine::Engine& engine);

  void AddCommand(const std::string& name, Command command) {
    _commands[name] = std::move(command);
  }
  // A command whose line is followed by lines of its own up to a line `end` (comments and blank
  // lines left out): it gets its words and those lines.
  using BlockCommand =
      std::function<bool(const std::vector<std::string>& words,
                         const std::vector<std::string>& lines, std::string& error)>;
  void AddBlockCommand(const std::string& name, BlockCommand command) {
    _blockCommands[name] = std::move(command);
  }

  // Scripts larger than this are refused.
  static constexpr size_t kMaxScriptBytes = 16 << 20;
  // Frames a script may run in all unless SetMaxFrames says otherwise: an hour of game time.
  static constexpr int64_t kDefaultMaxFrames = 60 * 60 * 60;
  // The frames a script may run in all (every line together); a line that asks for more stops
  // the script with an error that says so.
  void SetMaxFrames(int64_t frames) { _maxFrames = frames; }

  // A script writes files (`dump`) only below these folders: the current folder to begin with.
  // A path through ".." or leading elsewhere is refused.
  void AllowWritesBelow(const std::string& folder);
  bool MayWrite(const std::string& path, std::string& error) const;

  // Runs the script text; on a failing line returns false with "line N: reason" in the error.
  bool Run(const std::string& text, std::string& error);
  bool RunFile(const std::string& path, std::string& error);
  // Reads a script file of at most kMaxScriptBytes; the reason in `error` when it cannot.
  enum class ReadResult { Ok, Unreadable, TooLarge };
  static ReadResult ReadScript(const std::string& path, std::string& text, std::string& error);
  // A word as an error message shows it: control characters escaped, at most 40 characters,
  // then its length.
  static std::string Shortened(const std::string& word);

  Driver& driver() { return _driver; }

  // {"time", "scene", "prefs", "objects", "cues", "log"}, and "notUtf8": where texts that are
  // not UTF-8 were written with their bad bytes replaced, when there are such texts. "cues" are
  // the sound and vibration cues asked for in the scene since the previous dump
  // (AudioManager.TakeCueRequests).
  static nlohmann::json Dump(engine::Engine& engine);
  static bool WriteDump(engine::Engine& engine, const std::string& path, std::string& error);

  static std::vector<std::string> SplitWords(const std::string& line);

 private:
  bool RunLines(const std::string& text, std::string& error);
  bool RunLine(const std::vector<std::string>& words, const std::string& rest, std::string& error);

  engine::Engine& _engine;
  Driver _driver;
  std::map<std::string, Command> _commands;
  std::map<std::string, BlockCommand> _blockCommands;
  int64_t _maxFrames = kDefaultMaxFrames;
  int64_t _budgetEnd = INT64_MAX;
  std::vector<std::string> _writableFolders;
};

}  // namespace scenario
