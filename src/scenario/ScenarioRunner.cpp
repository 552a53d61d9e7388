/*
 * Plays a line-based script against the engine: a line is split into words, the first word picks a
 * handler, and the handler drives input or time, changes a setting, checks a value or writes a
 * dump. Run puts a frame budget on the driver and hands the text to RunLines, which cuts comments,
 * gathers the lines of block commands and sends the other lines to RunLine. A handler that fails
 * returns false with a reason; RunLines puts the line number before it and stops. Dump turns the
 * engine's state into JSON and takes the audio manager's pending cue requests as it goes, so it is
 * not a pure read.
 */
#include "scenario/ScenarioRunner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/Printable.h"
#include "framework/AudioManager.h"
#include "scenario/GameCatalogue.h"

namespace scenario {

namespace {

// What a script may ask for: about eleven days of game time, points far beyond any screen. Past
// these a number is a typo or damage, and converting it to the engine's types would wrap.
constexpr double kMaxSeconds = 1'000'000;
// At 60 frames a second this is the same span as kMaxSeconds (60,000,000 / 60 = 1,000,000), and it
// fits an int, which the `frames` command relies on when it casts.
constexpr long long kMaxFrames = 60'000'000;
// A float near 1,000,000 still tells steps of 1/16 apart, so the narrowing in Args::Point keeps a
// usable position.
constexpr double kMaxCoordinate = 1'000'000;
constexpr long long kMaxSeed = std::numeric_limits<long long>::max();

// The whole word must be used up. "12x" stops at the x and fails with outOfRange false; a run of
// digits too long for the type is read to its end and fails with outOfRange true, and then `out`
// is left unwritten.
bool ParseInt(const std::string& s, long long& out, bool& outOfRange) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  outOfRange = ec == std::errc::result_out_of_range && p == s.data() + s.size();
  return ec == std::errc() && p == s.data() + s.size();
}

// std::stod throws both for text that is no number and for one beyond a double, such as 1e999;
// either gives false here. It also accepts "nan" and "inf", so a caller that needs a finite value
// must test for it.
bool ParseFloat(const std::string& s, double& out) {
  try {
    size_t used = 0;
    out = std::stod(s, &used);
    return used == s.size();
  } catch (...) {
    return false;
  }
}

// A stream prints six significant digits by default, so the limit 1000000 appears in a message as
// 1e+06.
std::string Number(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

// Checks the word count and parses the numbers of a line, each within its range; sets a clear
// error otherwise.
struct Args {
  // Both members are references to the handler's own arguments, so an Args must not outlive the
  // call it was made in.
  const std::vector<std::string>& words;
  std::string& error;
  // `n` leaves out the command's name, hence the + 1. Call this before the parsers below: they
  // index `words` without a check of their own.
  bool Count(size_t n) {
    if (words.size() == n + 1) return true;
    error = ScenarioRunner::Shortened(words[0]) + " expects " + std::to_string(n) + " argument" +
            (n == 1 ? "" : "s");
    return false;
  }
  // Returns false whatever it is given, so that a parser can set the message and leave in one
  // statement.
  bool Fail(size_t i, const std::string& why) {
    error = words[0] + ": '" + ScenarioRunner::Shortened(words[i]) + "' " + why;
    return false;
  }
  // Without bounds NaN and the infinities pass; prefs-float uses this form on purpose.
  bool Float(size_t i, double& v) {
    if (ParseFloat(words[i], v)) return true;
    return Fail(i, "is not a number");
  }
  // A finite number from `min` to `max`.
  bool Float(size_t i, double& v, double min, double max) {
    // A word that is no number gets its own message here, so the range message below is only for
    // numbers that parsed.
    if (!Float(i, v)) return false;
    if (std::isfinite(v) && v >= min && v <= max) return true;
    return Fail(i, "is out of range (" + Number(min) + " to " + Number(max) + ")");
  }
  bool Int(size_t i, long long& v, long long min = std::numeric_limits<long long>::min(),
           long long max = std::numeric_limits<long long>::max()) {
    bool outOfRange = false;
    if (!ParseInt(words[i], v, outOfRange) && !outOfRange) return Fail(i, "is not a whole number");
    // outOfRange is tested first because `v` was not written in that case and may be uninitialised
    // in the caller.
    if (!outOfRange && v >= min && v <= max) return true;
    return Fail(i, "is out of range (" + std::to_string(min) + " to " + std::to_string(max) + ")");
  }
  bool Seconds(size_t i, double& v) { return Float(i, v, 0, kMaxSeconds); }
  // Reads two words, i and i + 1, and writes `p` only when both are good.
  bool Point(size_t i, engine::Vec2& p) {
    double x, y;
    if (!Float(i, x, -kMaxCoordinate, kMaxCoordinate) ||
        !Float(i + 1, y, -kMaxCoordinate, kMaxCoordinate))
      return false;
    p = {static_cast<float>(x), static_cast<float>(y)};
    return true;
  }
};

// The text after the first `skip` words of a line, as written.
std::string RestAfter(const std::string& line, size_t skip) {
  // Each round skips blanks and then one word, leaving `pos` on the blank after it. For
  // "prefs-string name a  b" with skip 2 the rounds pass "prefs-string" and "name", and the result
  // is "a  b" with both inner blanks kept. A line that ends too early gives an empty text.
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
// Whether the bytes are UTF-8 (JSON holds nothing else).
bool IsUtf8(const std::string& text) {
  size_t i = 0, n = text.size();
  while (i < n) {
    auto c = static_cast<unsigned char>(text[i]);
    size_t more;
    uint32_t cp;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      // C0 and C1 are left out of this range since they could only begin an overlong form of a
      // one-byte character.
      more = 1, cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      more = 2, cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      more = 3, cp = c & 0x07;
    } else {
      // A continuation byte with no lead byte before it ends up here, as do C0, C1 and F5 upward.
      return false;
    }
    // The sequence takes more + 1 bytes. With two bytes left and more = 2, 2 <= 2 refuses it
    // before the loop would read past the end.
    if (n - i <= more) return false;
    for (size_t k = 1; k <= more; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (next & 0x3F);
    }
    // The bit patterns alone would let through overlong forms (E0 80 80 gives 0, below 0x800),
    // surrogates (ED A0 80 gives 0xD800) and values past the last code point (F4 90 80 80 gives
    // 0x110000).
    if ((more == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
        (more == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
      return false;
    i += more + 1;
  }
  return true;
}

}  // namespace

std::string ScenarioRunner::Shortened(const std::string& word) {
  return engine::Printable(word, 40);
}

// Words are parted by whitespace of any length and there is no quoting. A blank line gives an
// empty list, which RunLines skips.
std::vector<std::string> ScenarioRunner::SplitWords(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  std::string w;
  while (in >> w) words.push_back(w);
  return words;
}

// The handlers registered here capture `this`, so a copy of the runner would carry handlers that
// still act on the first one. A later AddCommand with the same name replaces the handler.
ScenarioRunner::ScenarioRunner(engine::Engine& engine) : _engine(engine), _driver(engine) {
  std::error_code ec;
  // On failure current_path gives an empty path, which AllowWritesBelow ignores, so the script may
  // then write nowhere until a folder is added. The folder is fixed now; a later change of the
  // current folder does not move it.
  AllowWritesBelow(std::filesystem::current_path(ec).string());
  using W = const std::vector<std::string>&;
  AddCommand("seed", [this](W w, std::string& e) {
    Args a{w, e};
    long long n;
    // The order matters: Count guards the index that Int uses. The lower bound 0 lets the cast
    // below keep the number as written.
    if (!a.Count(1) || !a.Int(1, n, 0, kMaxSeed)) return false;
    _engine.random().Seed(static_cast<uint64_t>(n));
    return true;
  });
  AddCommand("lang", [this](W w, std::string& e) {
    Args a{w, e};
    if (!a.Count(1)) return false;
    int index = _engine.localization().IndexOfCode(w[1]);
    // The comma sets the error and then yields false as the result; the same short form is used
    // throughout.
    if (index < 0) return e = "lang: unknown language " + Shortened(w[1]), false;
    _engine.localization().SelectLocale(index);
    return true;
  });
  AddCommand("date", [this](W w, std::string& e) {
    Args a{w, e};
    if (!a.Count(1)) return false;
    auto date = engine::ParseDate(w[1]);
    if (!date) return e = "date: " + Shortened(w[1]) + " is not a day written YYYY-MM-DD", false;
    _engine.calendar().SetToday(engine::DayNumber(*date));
    return true;
  });
  AddCommand("scene", [this](W w, std::string& e) {
    Args a{w, e};
    if (!a.Count(1)) return false;
    if (!_engine.HasScene(w[1])) return e = "scene: no scene named " + Shortened(w[1]), false;
    _engine.LoadScene(w[1]);
    // One frame passes before the next line of the script is run, and it counts toward the
    // script's frame limit.
    _driver.Frames(1);
    return true;
  });
  AddCommand("tick", [this](W w, std::string& e) {
    Args a{w, e};
    double s;
    if (!a.Count(1) || !a.Seconds(1, s)) return false;
    _driver.Tick(s);
    return true;
  });
  AddCommand("frames", [this](W w, std::string& e) {
    Args a{w, e};
    long long n;
    if (!a.Count(1) || !a.Int(1, n, 0, kMaxFrames)) return false;
    // kMaxFrames is below the largest int, so the cast cannot change the number.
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
    // The words are from x, from y, to x, to y and the seconds: `drag 10 20 30 40 0.5` goes from
    // (10, 20) to (30, 40) in half a second.
    if (!a.Count(5) || !a.Point(1, from) || !a.Point(3, to) || !a.Seconds(5, s)) return false;
    _driver.Drag(from, to, s);
    return true;
  });
  AddCommand("press", [this](W w, std::string& e) {
    Args a{w, e};
    if (!a.Count(1)) return false;
    return _driver.Press(w[1], &e);
  });
  AddCommand("back", [this](W w, std::string& e) {
    Args a{w, e};
    if (!a.Count(0)) return false;
    _driver.Back();
    return true;
  });
  AddCommand("key", [this](W w, std::string& e) {
    Args a{w, e};
    engine::Key key;
    if (!a.Count(1)) return false;
    if (!engine::KeyFromName(w[1], &key))
      return e = "key: unknown key " + Shortened(w[1]) +
                 " (Left Right Up Down Tab Enter Space Escape R H B 1 2 3)",
             false;
    _driver.Key(key);
    return true;
  });
  AddCommand("dump", [this](W w, std::string& e) {
    Args a{w, e};
    // The path is checked here because WriteDump itself opens whatever path it is given.
    if (!a.Count(1) || !MayWrite(w[1], e)) return false;
    return WriteDump(_engine, w[1], e);
  });
  // Checks, so that a scenario can be a test of its own.
  AddCommand("expect-pref", [this](W w, std::string& e) {
    Args a{w, e};
    if (!a.Count(2)) return false;
    auto& values = _engine.prefs().Values();
    auto it = values.find(w[1]);
    // This is a single word, so a script can write `expect-pref key (absent)` to check that a key
    // is missing.
    std::string actual = "(absent)";
    if (it != values.end())
      actual = std::visit(
          [](auto&& v) -> std::string {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
              return v;
            else {
              // Numbers are compared as the text a stream gives them, six significant digits for a
              // float: 0.5 matches "0.5", and 1234567 held as a float matches "1.23457e+06".
              std::ostringstream s;
              s << v;
              return s.str();
            }
          },
          it->second);
    if (actual == w[2]) return true;
    return e = "expect-pref " + Shortened(w[1]) + ": expected " + Shortened(w[2]) + ", found " +
               Shortened(actual),
           false;
  });
  AddCommand("expect-active", [this](W w, std::string& e) {
    Args a{w, e};
    if (!a.Count(2)) return false;
    // A word other than "1" or "true" asks for inactive.
    bool want = w[2] == "1" || w[2] == "true";
    auto* o = _engine.scene() ? _engine.scene()->FindIncludingInactive(w[1]) : nullptr;
    // An object that does not exist, or a missing scene, counts as inactive, so a check for
    // "inactive" passes for a misspelt name too.
    bool active = o && o->ActiveInHierarchy();
    if (active == want) return true;
    return e = "expect-active " + Shortened(w[1]) + ": expected " + (want ? "active" : "inactive"),
           false;
  });
  // A saved board written as text, the game's own way (catalogue::Game::board).
  AddBlockCommand("board", [this](W w, W rows, std::string& e) {
    if (w.size() != 2) return e = "board expects the short name of a game", false;
    const catalogue::Game* game = catalogue::Find(w[1]);
    if (!game) return e = "board: no game named " + Shortened(w[1]), false;
    if (!game->board) return e = "board: " + w[1] + " has no saved board", false;
    if (game->board(_engine.prefs(), game->info.prefix, rows, e)) return true;
    // The game's own reason is already in `e`; the right side is built from it before the
    // assignment replaces it.
    return e = "board " + w[1] + ": " + e, false;
  });
  AddCommand("expect-log", [this](W w, std::string& e) {
    if (w.size() < 2) return e = "expect-log expects a text", false;
    std::string text;
    // The words are joined again with one blank each, so `expect-log a   b` looks for "a b".
    for (size_t i = 1; i < w.size(); ++i) text += (i > 1 ? " " : "") + w[i];
    if (_engine.log().Contains(text)) return true;
    return e = "expect-log: no log line contains '" + Shortened(text) + "'", false;
  });
}

// `line` is the whole line with its comment cut, and `words` must not be empty. The prefs commands
// are handled here and not in the map because prefs-string needs the line's own spacing; a handler
// added with AddCommand under one of these three names would not be reached.
bool ScenarioRunner::RunLine(const std::vector<std::string>& words, const std::string& line,
                             std::string& error) {
  const std::string& name = words[0];
  if (name == "prefs-int" || name == "prefs-float" || name == "prefs-string") {
    if (words.size() < 3) return error = name + " expects a key and a value", false;
    auto& store = _engine.prefs();
    if (name == "prefs-string") {
      // Taken from the line and not from `words`, which has lost the blanks inside the value.
      store.Preload(words[1], RestAfter(line, 2));
      return true;
    }
    Args a{words, error};
    if (!a.Count(2)) return false;
    if (name == "prefs-int") {
      long long v = 0;
      if (!a.Int(2, v)) return false;
      // Parsed as a wider type first, then held to the 32 bits that the cast to int below can
      // keep.
      if (v < INT32_MIN || v > INT32_MAX) return error = "prefs-int: value out of range", false;
      store.Preload(words[1], static_cast<int>(v));
    } else {
      // A damaged save can hold any float, NaN and the infinities too; nothing beyond a float.
      // Set before the parse: GCC's optimizer cannot see that a failed parse returns first.
      double v = 0;
      if (!a.Float(2, v)) return false;
      // NaN and the infinities skip this test; a finite 1e39 is refused since a float ends near
      // 3.4e38.
      if (std::isfinite(v) && std::abs(v) > std::numeric_limits<float>::max())
        return error = "prefs-float: value out of range", false;
      store.Preload(words[1], static_cast<float>(v));
    }
    return true;
  }
  auto it = _commands.find(name);
  if (it == _commands.end()) return error = "unknown command '" + Shortened(name) + "'", false;
  return it->second(words, error);
}

void ScenarioRunner::AllowWritesBelow(const std::string& folder) {
  if (folder.empty()) return;
  namespace fs = std::filesystem;
  std::error_code ec;
  // Stored absolute and with links resolved, the same form MayWrite gives the path it compares. A
  // folder that cannot be resolved is not added, so writing there stays refused.
  fs::path full = fs::weakly_canonical(fs::absolute(folder, ec), ec);
  if (!ec) _writableFolders.push_back(full.string());
}

bool ScenarioRunner::MayWrite(const std::string& path, std::string& error) const {
  namespace fs = std::filesystem;
  const std::string shown = "'" + Shortened(path) + "'";
  fs::path p(path);
  for (const auto& part : p)
    if (part == "..")
      return error = "dump: " + shown + " goes up through '..'; a script writes only below " +
                     "the current folder or the folder of --dump",
             false;
  // Links resolved: a link below the folder that leads elsewhere is elsewhere.
  std::error_code ec;
  fs::path full = fs::weakly_canonical(fs::absolute(p, ec), ec);
  // A path that ends in a separator names a folder and not a file, so it is refused.
  if (!ec && full.has_filename())
    for (const auto& folder : _writableFolders) {
      fs::path root(folder);
      // Compared part by part, not as text: the folder /a/out does not admit /a/output/x. A root
      // written with a trailing separator ends in an empty part, which the test below lets pass,
      // and something must be left of the full path, so the root itself is refused.
      auto [r, f] = std::mismatch(root.begin(), root.end(), full.begin(), full.end());
      if ((r == root.end() || (r->empty() && std::next(r) == root.end())) && f != full.end())
        return true;
    }
  return error = "dump: " + shown + " is outside the current folder and the folder of --dump;" +
                 " a script writes only there",
         false;
}

bool ScenarioRunner::Run(const std::string& text, std::string& error) {
  // The frames of the whole script are bounded; what ran before it (and runs after) is not.
  const int64_t lastFrameBefore = _driver.LastFrame();
  // The comparison is written as a subtraction so that the sum cannot overflow. From frame 100
  // with a limit of 216000 the budget ends at 216100; a limit of 0 or less means no budget.
  _budgetEnd = _maxFrames > 0 && _engine.clock().Frame() < INT64_MAX - _maxFrames
                   ? _engine.clock().Frame() + _maxFrames
                   : INT64_MAX;
  // A tighter limit already set on the driver stays in force. The old limit is put back below
  // whether the lines succeeded or not.
  _driver.SetLastFrame(std::min(lastFrameBefore, _budgetEnd));
  bool ok = RunLines(text, error);
  _driver.SetLastFrame(lastFrameBefore);
  return ok;
}

bool ScenarioRunner::RunLines(const std::string& text, std::string& error) {
  // A NUL would end a word wherever it is printed, and a message would name another word.
  if (size_t nul = text.find('\0'); nul != std::string::npos) {
    auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(nul), '\n');
    error = "line " + std::to_string(line) + ": the line holds a NUL byte";
    return false;
  }
  std::istringstream in(text);
  std::string line;
  int number = 0;
  // Finds the next line that has words. It also moves `line` and `number`, which the loop below
  // reads, so after each call those two belong to the words just returned.
  auto next = [&](std::vector<std::string>& words) {
    while (std::getline(in, line)) {
      ++number;
      if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
      words = SplitWords(line);
      if (!words.empty()) return true;
    }
    return false;
  };
  auto isEnd = [](const std::vector<std::string>& words) {
    return words.size() == 1 && words[0] == "end";
  };
  for (std::vector<std::string> words; next(words);) {
    // A block moves `number` on to its last line, so errors name the line that opened it.
    const int first = number;

    std::string why;
    bool ok;
    // Block commands are looked up first; a name present in both maps runs as a block.
    if (auto block = _blockCommands.find(words[0]); block != _blockCommands.end()) {
      std::vector<std::string> lines, inner;
      bool ended = false;
      // `inner` is kept apart from `words`, which the handler still needs. The lines are stored as
      // written, since their spacing may matter to the handler.
      while (!ended && next(inner)) {
        ended = isEnd(inner);
        if (!ended) lines.push_back(line);
      }
      // Without its `end` the block has swallowed the rest of the script, so its handler is not
      // run.
      if (!ended) {
        error = "line " + std::to_string(first) + ": " + words[0] + " has no line 'end'";
        return false;
      }
      ok = block->second(words, lines, why);
    } else {
      ok = RunLine(words, line, why);
    }
    // A handler can return true although the driver refused it frames. That is an error only when
    // the limit in force was this script's budget and not a tighter one set before Run.
    if (ok && _driver.RefusedFrame() && _driver.LastFrame() == _budgetEnd) {
      ok = false;
      why = "stopped here: the script has run its " + std::to_string(_maxFrames) +
            " frames (--max-frames raises the limit)";
    }
    if (!ok) {
      error = "line " + std::to_string(first) + ": " + why;
      return false;
    }
  }
  return true;
}

ScenarioRunner::ReadResult ScenarioRunner::ReadScript(const std::string& path, std::string& text,
                                                      std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return error = "cannot read script " + engine::Printable(path), ReadResult::Unreadable;
  // The name may lead to a device that never ends, or a file far larger than any script.
  text.assign(kMaxScriptBytes + 1, '\0');
  file.read(text.data(), static_cast<std::streamsize>(text.size()));
  // Only bad() is tested: a file shorter than the buffer sets the fail and end bits, which is the
  // usual case here.
  if (file.bad())
    return error = "cannot read script " + engine::Printable(path), ReadResult::Unreadable;
  text.resize(static_cast<size_t>(file.gcount()));
  if (text.size() > kMaxScriptBytes) {
    error = "script " + path + " is larger than " + std::to_string(kMaxScriptBytes >> 20) + " MiB";
    return ReadResult::TooLarge;
  }
  return ReadResult::Ok;
}

bool ScenarioRunner::RunFile(const std::string& path, std::string& error) {
  std::string text;
  return ReadScript(path, text, error) == ReadResult::Ok && Run(text, error);
}

nlohmann::json ScenarioRunner::Dump(engine::Engine& engine) {
  nlohmann::json out;
  // A damaged store can hold any bytes as a key or a value; JSON holds UTF-8 only. Such texts are
  // written with the bad bytes replaced (U+FFFD), and listed here.
  nlohmann::json notUtf8 = nlohmann::json::array();
  auto note = [&notUtf8](const std::string& text, const std::string& where) {
    if (!IsUtf8(text)) notUtf8.push_back(where);
  };
  out["time"] = engine.clock().Time();
  out["scene"] = engine.scene() ? engine.scene()->Name() : "";
  nlohmann::json prefs = nlohmann::json::object();
  for (auto& [key, value] : engine.prefs().Values()) {
    nlohmann::json entry;
    std::visit(
        [&](auto&& v) {
          using T = std::decay_t<decltype(v)>;
          // The type is written beside the value because the JSON library writes a NaN or infinite
          // float as null.
          entry["type"] = std::is_same_v<T, int>     ? "int"
                          : std::is_same_v<T, float> ? "float"
                                                     : "string";
          entry["value"] = v;
        },
        value);
    // The key is put through the JSON writer to be quoted, with bad bytes replaced; the library's
    // default is to throw on them.
    note(key, "prefs key " + nlohmann::json(key).dump(-1, ' ', false,
                                                      nlohmann::json::error_handler_t::replace));
    if (auto* text = std::get_if<std::string>(&value))
      note(*text,
           "prefs value of " +
               nlohmann::json(key).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    prefs[key] = entry;
  }
  out["prefs"] = prefs;
  nlohmann::json objects = nlohmann::json::array();
  if (auto* scene = engine.scene()) {
    std::vector<std::pair<std::string, int>> values;
    for (auto* o : scene->AllObjects()) {
      // Objects with neither a tag nor a text are left out of the dump.
      if (o->tag.empty() && !o->text) continue;
      // For a UI object x and y are the centre of its place on the canvas, for others the world
      // position.
      engine::Vec2 p = o->IsUi() ? scene->PlaceOnCanvas(*o).rect.Center() : o->WorldPosition();
      note(o->name, "object name");
      if (o->text) note(o->text->text, "text of " + o->name);
      nlohmann::json entry = {{"name", o->name},
                              {"tag", o->tag.str()},
                              {"active", o->ActiveInHierarchy()},
                              {"x", p.x},
                              {"y", p.y},
                              {"text", o->text ? o->text->text : ""}};
      // The list is shared by the loop's rounds, so without this an object would also show the
      // values of the ones before it.
      values.clear();
      for (const auto& behaviour : o->Behaviours()) behaviour->DumpValues(values);
      // These come last, so a behaviour's value under a key such as "x" replaces the one set
      // above.
      for (const auto& [key, value] : values) entry[key] = value;
      objects.push_back(std::move(entry));
    }
  }
  out["objects"] = objects;
  // What the player was to hear and feel since the previous dump.
  nlohmann::json cues = nlohmann::json::array();
  if (auto* scene = engine.scene())
    if (auto* audio = scene->FindObjectOfType<AudioManager>())
      for (const auto& r : audio->TakeCueRequests())
        cues.push_back({{"cue", r.cue},
                        {"play", r.play},
                        {"force", r.force},
                        {"vibrate", r.vibrate},
                        {"long", r.longVibration},
                        {"played", r.played},
                        {"vibrated", r.vibrated},
                        {"time", r.time}});
  out["cues"] = cues;
  out["log"] = engine.log().Lines();
  for (size_t i = 0; i < engine.log().Lines().size(); ++i)
    note(engine.log().Lines()[i], "log line " + std::to_string(i + 1));
  if (!notUtf8.empty()) out["notUtf8"] = notUtf8;
  return out;
}

bool ScenarioRunner::WriteDump(engine::Engine& engine, const std::string& path,
                               std::string& error) {
  // Opened before Dump is called, so a path that cannot be opened does not use up the pending cue
  // requests.
  std::ofstream file(path);
  if (!file) return error = "cannot write dump " + engine::Printable(path), false;
  file << Dump(engine).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  if (!file) return error = "cannot write dump " + engine::Printable(path), false;
  return true;
}

}  // namespace scenario
