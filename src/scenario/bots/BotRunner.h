#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "scenario/bots/GameBot.h"

namespace bots {

struct BotFailure {
  int game = 0;   // 1-based game of the run
  long move = 0;  // 1-based move of that game (0: while the game was being started)
  std::string what;
  std::string record;  // the failed game's record file, when one was written
};

struct BotSummary {
  std::string game;
  BotStyle style = BotStyle::Random;
  uint64_t seed = 0;
  int gamesFinished = 0;
  int gamesStarted = 0;
  long moves = 0;
  int highestLevel = 0;
  int64_t highestScore = 0;
  // Games started and moves made in each mode: the normal game and rush.
  struct ModeCount {
    int games = 0;
    long moves = 0;
  };
  ModeCount normal, rush;
  // Every failure is counted; the first ones are kept with their place.
  long failureCount = 0;
  std::vector<BotFailure> failures;
  // Set when the run could not go on (a game could not be started, the game stopped answering).
  std::string error;
  // The app was asked to quit (its window closed) before the run was through.
  bool quit = false;
  // The record files written (--records), with the final score of each game.
  struct RecordFile {
    std::string path;
    int64_t score = 0;
  };
  std::vector<RecordFile> records;

  bool Ok() const { return failureCount == 0 && error.empty(); }
  // The printed summary, with the command that replays each failure.
  std::string Text() const;
};

struct BotOptions {
  std::string game;                   // short name, for the summary and the replay command
  BotStyle style = BotStyle::Random;  // for the replay command
  int games = 1;                      // games to finish
  long maxMoves = 0;                  // stop after this many moves over all games (0: no limit)
  uint64_t seed = 1;
  // Failures kept with their place (all are counted).
  int keepFailures = 20;
  // Ends the run at the first failure.
  bool stopOnFailure = false;
  // Keeps building the draw list (someone watches the bot play in a window).
  bool draw = false;
  // The folder each finished game's record is written into (none when empty).
  std::string records;
  // The folder a failed game's record is written into, once a game, to be replayed with
  // `--replay` (none when empty).
  std::string failureRecords;
  // Called after every move, game start and game over.
  std::function<void(const BotSummary&)> progress;
};

// Plays games of one game with its bot: loads the scene, starts (or continues) a game, makes
// moves until the game ends, starts the next, and checks the game's invariants after each move
// and that the score of a game never goes down.
class BotRunner {
 public:
  BotRunner(BotContext& ctx, GameBot& bot, BotOptions options)
      : _ctx(ctx), _bot(bot), _options(std::move(options)) {}

  BotSummary Run();

 private:
  void Fail(BotSummary& summary, long move, const std::string& what);
  void Record(BotSummary& summary);
  bool StartGame(BotSummary& summary, bool first);
  // The mode the game of the scene is in now.
  BotSummary::ModeCount& Mode(BotSummary& summary);
  void WriteRecord(BotSummary& summary, long move);
  // Writes the running game's record as a file of `folder` named `name`: its path, or empty with
  // `error` set.
  std::string WriteRecordFile(const std::string& folder, const std::string& name,
                              std::string& error);
  int _failedGameWritten = 0;  // the game whose failure record is written

  BotContext& _ctx;
  GameBot& _bot;
  BotOptions _options;
  int64_t _lastScore = 0;
};

}  // namespace bots
