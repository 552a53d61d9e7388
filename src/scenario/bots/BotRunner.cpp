/*
 * Plays a bot through a number of games and gathers what happened in a BotSummary. Run loads the
 * bot's scene if needed and starts the first game; it then alternates Play and Check until the
 * games or moves are used up or something stops the run early. Failures go through Fail, which
 * counts them and keeps the first few, with a record file where one can be written. _lastScore and
 * _failedGameWritten carry what has been seen from one move to the next.
 */
#include "scenario/bots/BotRunner.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "framework/Manager.h"

namespace bots {

bool ParseBotStyle(const std::string& word, BotStyle& style) {
  // The comma sets the style and then returns true; for an unknown word `style` stays as it was.
  if (word == "random") return style = BotStyle::Random, true;
  if (word == "short") return style = BotStyle::Short, true;
  return false;
}

const char* BotStyleName(BotStyle style) {
  return style == BotStyle::Short ? "short" : "random";
}

std::string BotSummary::Text() const {
  std::ostringstream out;
  out << "bot " << game << ": seed " << seed << ", games " << gamesFinished << " finished ("
      << gamesStarted << " started), moves " << moves << ", highest level " << highestLevel
      << ", highest score " << highestScore << "\n";
  out << "modes: normal " << normal.games << " games, " << normal.moves << " moves; rush "
      << rush.games << " games, " << rush.moves << " moves\n";
  out << "invariant failures: " << failureCount << "\n";
  for (auto& f : failures) {
    // Game N is reached by playing all games before it from the same seed, so a failure in game 3
    // is replayed with --games 3.
    out << "  game " << f.game << ", move " << f.move << ": " << f.what
        << "\n    replay: orbfall --headless --bot " << game << " --seed " << seed << " --games "
        << f.game << (style == BotStyle::Short ? " --bot-style short" : "") << "\n";
    if (!f.record.empty())
      out << "    record: " << f.record << " (orbfall --headless --replay " << f.record << ")\n";
  }
  // failureCount goes on counting when the list is full: 25 failures with 20 kept print "5 more
  // not shown".
  if (failureCount > static_cast<long>(failures.size()))
    out << "  (" << failureCount - static_cast<long>(failures.size()) << " more not shown)\n";
  for (auto& r : records) out << "record: " << r.path << " score " << r.score << "\n";
  if (!error.empty()) out << "stopped: " << error << "\n";
  if (quit) out << "stopped: the app was asked to quit\n";
  return out.str();
}

void BotRunner::Fail(BotSummary& summary, long move, const std::string& what) {
  ++summary.failureCount;
  if (static_cast<int>(summary.failures.size()) >= _options.keepFailures) return;
  BotFailure failure{summary.gamesStarted, move, what, {}};
  // The failed game's record, once a game: a file that plays the fault again.
  if (!_options.failureRecords.empty() && _failedGameWritten != summary.gamesStarted) {
    // Marked before the write, so a game whose record cannot be written is not tried again at its
    // next failure; the failure is then kept with an empty record.
    _failedGameWritten = summary.gamesStarted;
    std::string error;
    failure.record =
        WriteRecordFile(_options.failureRecords,
                        _options.game + "-seed" + std::to_string(_options.seed) + "-game" +
                            std::to_string(summary.gamesStarted) + "-failed.orbrec",
                        error);
  }
  summary.failures.push_back(std::move(failure));
}

std::string BotRunner::WriteRecordFile(const std::string& folder, const std::string& name,
                                       std::string& error) {
  std::string bytes = _bot.RecordBytes(_ctx);
  if (bytes.empty()) {
    error = "the game kept no record";
    return {};
  }
  const std::string path = (std::filesystem::path(folder) / name).string();
  std::FILE* file = std::fopen(path.c_str(), "wb");
  bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Read before fclose, which may set errno anew and hide why fopen or fwrite failed.
  const int writeError = errno;
  // Buffered bytes may be written out only at fclose, so a full disk can show up here first.
  if (file && std::fclose(file) != 0) written = false;
  if (!written) {
    error = "cannot write the record " + path + ": " + std::strerror(writeError ? writeError : EIO);
    return {};
  }
  return path;
}

void BotRunner::Record(BotSummary& summary) {
  summary.highestLevel = std::max(summary.highestLevel, _bot.Level(_ctx));
  summary.highestScore = std::max(summary.highestScore, _bot.Score(_ctx));
  if (_options.progress) _options.progress(summary);
}

// The finished game's record, as a file of the records folder named after the run and the game.
void BotRunner::WriteRecord(BotSummary& summary, long move) {
  if (_options.records.empty()) return;
  std::string error;
  const std::string path =
      WriteRecordFile(_options.records,
                      _options.game + "-seed" + std::to_string(_options.seed) + "-game" +
                          std::to_string(summary.gamesFinished) + ".record",
                      error);
  // A finished game whose record cannot be written counts as a failure, but the run goes on.
  if (path.empty()) return Fail(summary, move, error);
  summary.records.push_back({path, _bot.Score(_ctx)});
}

bool BotRunner::StartGame(BotSummary& summary, bool first) {
  // Raised first, because Fail files failures and names record files under this number.
  ++summary.gamesStarted;
  std::vector<std::string> failures;
  std::string error;
  bool started = first ? _bot.Begin(_ctx, failures, error) : _bot.Restart(_ctx, error);
  if (_ctx.engine.QuitRequested()) {
    summary.quit = true;
    return false;
  }
  for (auto& f : failures) Fail(summary, 0, f);
  if (started && !failures.empty() && _options.stopOnFailure) {
    summary.error = "the start of game " + std::to_string(summary.gamesStarted) + " failed a check";
    return false;
  }
  if (!started) {
    summary.error = "game " + std::to_string(summary.gamesStarted) + " did not start: " + error;
    return false;
  }
  // Taken anew for each game: the next one may start below the last one's final score, which must
  // not count as a drop, and a continued save starts at its own score.
  _lastScore = _bot.Score(_ctx);
  ++Mode(summary).games;
  Record(summary);
  return true;
}

BotSummary::ModeCount& BotRunner::Mode(BotSummary& summary) {
  // Read from the scene at each call, so the count goes to the mode being played at that moment;
  // without a scene or manager it goes to normal.
  const Manager* manager = _ctx.engine.scene() ? _ctx.scene().FindObjectOfType<Manager>() : nullptr;
  return manager && manager->_isRushModeActive ? summary.rush : summary.normal;
}

BotSummary BotRunner::Run() {
  BotSummary summary;
  summary.game = _options.game;
  summary.seed = _options.seed;
  summary.style = _options.style;
  // Nobody looks at the screen while a bot plays, unless it plays in a window; the draw list is
  // rebuilt when it stops.
  _ctx.engine.SetDrawing(_options.draw);
  // The destructor turns drawing on again at each way out of Run, the early returns included.
  struct DrawAgain {
    engine::Engine& engine;
    ~DrawAgain() { engine.SetDrawing(true); }
  } drawAgain{_ctx.engine};
  if (!_ctx.engine.scene() || _ctx.engine.scene()->Name() != _bot.SceneName()) {
    if (!_ctx.engine.LoadScene(_bot.SceneName())) {
      summary.error = "the scene " + _bot.SceneName() + " is not in this build";
      return summary;
    }
    _ctx.driver.Frames(1);
  }
  if (!StartGame(summary, true)) return summary;

  long moveInGame = 0;
  // Both limits are for the whole run: the moves are summed over all games, and a maxMoves of 0
  // sets no limit.
  while (summary.gamesFinished < _options.games &&
         (_options.maxMoves == 0 || summary.moves < _options.maxMoves)) {
    GameBot::Outcome outcome = _bot.Play(_ctx);
    // Frames stop once a quit is asked for, so what the move came to says nothing.
    if (_ctx.engine.QuitRequested()) {
      summary.quit = true;
      break;
    }
    if (outcome == GameBot::Outcome::Stuck) {
      Fail(summary, moveInGame + 1, _bot.StuckReason());
      summary.error = "game " + std::to_string(summary.gamesStarted) + " stopped answering";
      break;
    }
    if (outcome == GameBot::Outcome::GameOver) {
      ++summary.gamesFinished;
      // Written before StartGame, for RecordBytes reads the game as it stands now. The count was
      // raised first, so the first finished game's file name ends in -game1.record.
      WriteRecord(summary, moveInGame + 1);
      moveInGame = 0;
      Record(summary);
      if (summary.gamesFinished >= _options.games) break;
      if (!StartGame(summary, false)) break;
      continue;
    }
    ++summary.moves;
    ++Mode(summary).moves;
    ++moveInGame;
    std::vector<std::string> failures;
    _bot.Check(_ctx, failures);
    int64_t score = _bot.Score(_ctx);
    // An equal score passes: 120 after 120 is fine, 110 after 120 is a failure.
    if (score < _lastScore)
      failures.push_back("the score went down from " + std::to_string(_lastScore) + " to " +
                         std::to_string(score));
    _lastScore = score;
    for (auto& f : failures) Fail(summary, moveInGame, f);
    Record(summary);
    if (!failures.empty() && _options.stopOnFailure) break;
  }
  return summary;
}

}  // namespace bots
