/*
 * Reads a script line by line and turns each line into a call on the engine or the driver. Run
 * strips the comment, splits the words and hands both the words and the raw line to RunLine, which
 * handles the prefs-* lines itself and looks the others up in the command map filled by the
 * constructor. A command reports failure by returning false with a reason, and Run adds the line
 * number and stops there. Dump collects the engine's state as JSON, either for a caller or,
 * through WriteDump, for a file.
 */
#include "scenario/ScenarioRunner.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace scenario {

namespace {
// The whole word has to be a number: "12x" stops the parse before the end and fails, as do an
// empty word, a leading "+" and a value too big for long long.
bool ParseInt(const std::string& s, long long& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// std::stod throws when there is no number or it is out of range, which becomes false here. It
// also stops quietly at trailing text, so "1.5s" uses 3 of its 4 characters and is refused.
bool ParseFloat(const std::string& s, double& out) {
  try {
    size_t used = 0;
    out = std::stod(s, &used);
    return used == s.size();
  } catch (...) {
    return false;
  }
}

// Checks the word count and parses the numbers of a line; sets a clear error otherwise.
struct Args {
  // Both are references to the caller's objects, so an Args must not outlive the command call it
  // is made in.
  const std::vector<std::string>& words;
  std::string& error;
  bool Count(size_t n) {
    // The command's own name is words[0], so n arguments make n + 1 words. Call this before the
    // parsers below, which index the words without a bounds check.
    if (words.size() == n + 1) return true;
    error = words[0] + " expects " + std::to_string(n) + " argument" + (n == 1 ? "" : "s");
    return false;
  }
  bool Float(size_t i, double& v) {
    if (ParseFloat(words[i], v)) return true;
    error = words[0] + ": '" + words[i] + "' is not a number";
    return false;
  }
  bool Int(size_t i, long long& v) {
    if (ParseInt(words[i], v)) return true;
    error = words[0] + ": '" + words[i] + "' is not a whole number";
    return false;
  }
  // Takes words i and i + 1, and leaves p untouched unless both are numbers.
  bool Point(size_t i, engine::Vec2& p) {
    double x, y;
    if (!Float(i, x) || !Float(i + 1, y)) return false;
    p = {static_cast<float>(x), static_cast<float>(y)};
    return true;
  }
};

// The text after the first `skip` words of a line, as written.
std::string RestAfter(const std::string& line, size_t skip) {
  // Each round steps over the blanks before a word and then the word itself. With skip 2,
  // "prefs-string title  Two  words" gives "Two  words": the inner spacing survives, which joining
  // the split words would lose.
  size_t pos = 0;
  for (size_t i = 0; i < skip; ++i) {
    pos = line.find_first_not_of(" \t", pos);
    if (pos == std::string::npos) return "";
    pos = line.find_first_of(" \t", pos);
    if (pos == std::string::npos) return "";
  }
  pos = line.find_first_not_of(" \t", pos);
  return pos == std::string::npos ? "" : line.substr(pos);
}
}  // namespace

std::vector<std::string> ScenarioRunner::SplitWords(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  std::string w;
  while (in >> w) words.push_back(w);
  return words;
}

// The commands capture this, so the runner must stay where it was built: a copy would still act on
// the first one. An AddCommand with a name used here replaces the built-in command.
ScenarioRunner::ScenarioRunner(engine::Engine& engine) : _engine(engine), _driver(engine) {
  using W = const std::vector<std::string>&;
  AddCommand("seed", [this](W w, std::string& e) {
    Args a{w, e};
    long long n;
    if (!a.Count(1) || !a.Int(1, n)) return false;
    _engine.random().Seed(static_cast<uint64_t>(n));
    return true;
  });
  AddCommand("lang", [this](W w, std::string& e) {
    Args a{w, e};
    if (!a.Count(1)) return false;
    int index = _engine.localization().IndexOfCode(w[1]);
    // The comma expression sets the error and then returns false; the commands below use the same
    // form.
    if (index < 0) return e = "lang: unknown language " + w[1], false;
    _engine.localization().SelectLocale(index);
    return true;
  });
  AddCommand("scene", [this](W w, std::string& e) {
    Args a{w, e};
    if (!a.Count(1)) return false;
    if (!_engine.HasScene(w[1])) return e = "scene: no scene named " + w[1], false;
    _engine.LoadScene(w[1]);
    // One frame runs straight after the load, so the next line of the script meets an engine that
    // has stepped since.
    _driver.Frames(1);
    return true;
  });
  AddCommand("tick", [this](W w, std::string& e) {
    Args a{w, e};
    double s;
    if (!a.Count(1) || !a.Float(1, s)) return false;
    if (s < 0) return e = "tick: seconds must not be negative", false;
    _driver.Tick(s);
    return true;
  });
  AddCommand("frames", [this](W w, std::string& e) {
    Args a{w, e};
    long long n;
    if (!a.Count(1) || !a.Int(1, n)) return false;
    if (n < 0) return e = "frames: count must not be negative", false;
    _driver.Frames(static_cast<int>(n));
    return true;
  });
  AddCommand("tap", [this](W w, std::string& e) {
    Args a{w, e};
    engine::Vec2 p;
    if (!a.Count(2) || !a.Point(1, p)) return false;
    _driver.Tap(p);
    return true;
  });
  AddCommand("down", [this](W w, std::string& e) {
    Args a{w, e};
    engine::Vec2 p;
    if (!a.Count(2) || !a.Point(1, p)) return false;
    _driver.Down(p);
    return true;
  });
  AddCommand("move", [this](W w, std::string& e) {
    Args a{w, e};
    engine::Vec2 p;
    if (!a.Count(2) || !a.Point(1, p)) return false;
    _driver.Move(p);
    return true;
  });
  AddCommand("up", [this](W w, std::string& e) {
    Args a{w, e};
    if (!a.Count(0)) return false;
    _driver.Up();
    return true;
  });
  AddCommand("drag", [this](W w, std::string& e) {
    Args a{w, e};
    engine::Vec2 from, to;
    double s;
    // The words are x y of the start, x y of the end, then the seconds. Zero or negative seconds
    // are not refused here, since Drag makes at least one move whatever the time.
    if (!a.Count(5) || !a.Point(1, from) || !a.Point(3, to) || !a.Float(5, s)) return false;
    _driver.Drag(from, to, s);
    return true;
  });
  AddCommand("press", [this](W w, std::string& e) {
    Args a{w, e};
    if (!a.Count(1)) return false;
    // Press writes its reason straight into the command's error.
    return _driver.Press(w[1], &e);
  });
  AddCommand("dump", [this](W w, std::string& e) {
    Args a{w, e};
    if (!a.Count(1)) return false;
    return WriteDump(_engine, w[1], e);
  });
  // Checks, so that a scenario can be a test of its own.
  AddCommand("expect-pref", [this](W w, std::string& e) {
    Args a{w, e};
    if (!a.Count(2)) return false;
    auto& values = _engine.prefs().Values();
    auto it = values.find(w[1]);
    // A missing key compares as this text, so "expect-pref coins (absent)" passes when the key
    // does not exist.
    std::string actual = "(absent)";
    if (it != values.end())
      actual = std::visit(
          [](auto&& v) -> std::string {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
              return v;
            else {
              // Numbers are compared as the stream prints them: a float 2.5 matches "2.5" but not
              // "2.50", and 1.0 matches "1".
              std::ostringstream s;
              s << v;
              return s.str();
            }
          },
          it->second);
    if (actual == w[2]) return true;
    return e = "expect-pref " + w[1] + ": expected " + w[2] + ", found " + actual, false;
  });
  AddCommand("expect-active", [this](W w, std::string& e) {
    Args a{w, e};
    if (!a.Count(2)) return false;
    // Any word other than "1" or "true" asks for inactive.
    bool want = w[2] == "1" || w[2] == "true";
    auto* o = _engine.scene() ? _engine.scene()->FindIncludingInactive(w[1]) : nullptr;
    // No scene or no such object counts as inactive, so expecting inactive also passes for a name
    // that is not there.
    bool active = o && o->ActiveInHierarchy();
    if (active == want) return true;
    return e = "expect-active " + w[1] + ": expected " + (want ? "active" : "inactive"), false;
  });
  AddCommand("expect-log", [this](W w, std::string& e) {
    if (w.size() < 2) return e = "expect-log expects a text", false;
    std::string text;
    // The words are joined with single spaces, so a run of blanks in the script matches one space
    // in the log.
    for (size_t i = 1; i < w.size(); ++i) text += (i > 1 ? " " : "") + w[i];
    if (_engine.log().Contains(text)) return true;
    return e = "expect-log: no log line contains '" + text + "'", false;
  });
}

// Needs at least one word, which Run ensures. The prefs lines are handled here because a string
// value is taken from the raw line, which a Command does not receive; they are tested before the
// map, so a command added under one of these names would not be reached.
bool ScenarioRunner::RunLine(const std::vector<std::string>& words, const std::string& line,
                             std::string& error) {
  const std::string& name = words[0];
  if (name == "prefs-int" || name == "prefs-float" || name == "prefs-string") {
    if (words.size() < 3) return error = name + " expects a key and a value", false;
    auto& store = _engine.prefs();
    if (name == "prefs-string") {
      store.Preload(words[1], RestAfter(line, 2));
      return true;
    }
    Args a{words, error};
    // A string value may hold several words, but a number has to be the only one after the key.
    if (!a.Count(2)) return false;
    if (name == "prefs-int") {
      long long v;
      if (!a.Int(2, v)) return false;
      // The value is parsed as long long so that this test can see an int overflow before the
      // cast: 3000000000 is refused, not wrapped.
      if (v < INT32_MIN || v > INT32_MAX) return error = "prefs-int: value out of range", false;
      store.Preload(words[1], static_cast<int>(v));
    } else {
      double v;
      if (!a.Float(2, v)) return false;
      store.Preload(words[1], static_cast<float>(v));
    }
    return true;
  }
  auto it = _commands.find(name);
  if (it == _commands.end()) return error = "unknown command '" + name + "'", false;
  return it->second(words, error);
}

bool ScenarioRunner::Run(const std::string& text, std::string& error) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Blank and comment lines count too, so the number in an error matches the script as an editor
    // shows it.
    ++number;
    // A # cuts the line before it is split or passed on, so a prefs-string value ends there as
    // well.
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    auto words = SplitWords(line);
    if (words.empty()) continue;
    std::string why;
    // The first failure ends the script; what the earlier lines did to the engine stays.
    if (!RunLine(words, line, why)) {
      error = "line " + std::to_string(number) + ": " + why;
      return false;
    }
  }
  return true;
}

bool ScenarioRunner::RunFile(const std::string& path, std::string& error) {
  std::ifstream file(path);
  if (!file) return error = "cannot read script " + path, false;
  std::stringstream text;
  text << file.rdbuf();
  return Run(text.str(), error);
}

// Reads the state without running a frame, so it shows the engine as the last step left it.
nlohmann::json ScenarioRunner::Dump(engine::Engine& engine) {
  nlohmann::json out;
  out["time"] = engine.clock().Time();
  out["scene"] = engine.scene() ? engine.scene()->Name() : "";
  nlohmann::json prefs = nlohmann::json::object();
  for (auto& [key, value] : engine.prefs().Values()) {
    nlohmann::json entry;
    std::visit(
        [&](auto&& v) {
          using T = std::decay_t<decltype(v)>;
          entry["type"] = std::is_same_v<T, int>     ? "int"
                          : std::is_same_v<T, float> ? "float"
                                                     : "string";
          entry["value"] = v;
        },
        value);
    prefs[key] = entry;
  }
  out["prefs"] = prefs;
  nlohmann::json objects = nlohmann::json::array();
  if (auto* scene = engine.scene()) {
    for (auto* o : scene->AllObjects()) {
      // Only objects with a tag or a text are listed; the others would have little but a position
      // to show.
      if (o->tag.empty() && !o->text) continue;
      // x and y are canvas coordinates for UI objects and world coordinates for the rest, so
      // compare them only within one kind.
      engine::Vec2 p = o->IsUi() ? scene->PlaceOnCanvas(*o).rect.Center() : o->WorldPosition();
      objects.push_back({{"name", o->name},
                         {"tag", o->tag},
                         {"active", o->ActiveInHierarchy()},
                         {"x", p.x},
                         {"y", p.y},
                         {"text", o->text ? o->text->text : ""}});
    }
  }
  out["objects"] = objects;
  out["log"] = engine.log().Lines();
  return out;
}

bool ScenarioRunner::WriteDump(engine::Engine& engine, const std::string& path,
                               std::string& error) {
  std::ofstream file(path);
  if (!file) return error = "cannot write dump " + path, false;
  file << Dump(engine).dump(2) << "\n";
  if (!file) return error = "cannot write dump " + path, false;
  return true;
}

}  // namespace scenario
