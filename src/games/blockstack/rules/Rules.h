#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "rules/Random.h"
#include "rules/Record.h"
#include "rules/Registry.h"

// Block Stack's rules as plain code: the stack, the moving row, the row number, the score and
// the row's speed, and the gameplay random source; stopping the row (the one move) and the
// rewarded continue give the ordered steps the scene animates.
namespace blockstack::rules {

constexpr uint32_t kRulesVersion = 1;
constexpr int kWidth = 8, kHeight = 13;
constexpr int kBlockKinds = 4;  // the block pictures a row is drawn in
constexpr int kFirstRowFrom = 2, kFirstRowBlocks = 4;
constexpr int kFirstTarget = 12;    // the row number of the first clear-down
constexpr int kSliderFromRow = 11;  // the continue is offered from this row number on
// The game-over slider's multipliers, left to right: the blocks a continue stacks. Each fits the
// board and the indicator table (rows of 1 to 4 blocks).
constexpr std::array<int, 7> kSliderMultipliers{1, 2, 3, 4, 3, 2, 1};
constexpr int kMostContinueBlocks =
    *std::max_element(kSliderMultipliers.begin(), kSliderMultipliers.end());
constexpr float kFirstWait = 0.4f, kContinueWait = 0.2f;

struct Cell {
  int x = 0, y = 0;
  bool operator==(const Cell&) const = default;
};

struct Block {
  Cell at;
  bool lost = false;  // stopped over no block: marked, and kept on the board
  bool operator==(const Block&) const = default;
};

struct State {
  // Every block on the board, stacked, lost and moving, in the order they were made.
  std::vector<Block> blocks;
  // The moving row: the last `rowBlocks` of `blocks`, made at `rowCells` (left to right).
  int rowBlocks = 0;
  std::vector<Cell> rowCells;
  int direction = 1;  // the row's first step: 1 right, -1 left
  int kind = 0;       // the picture of the row's blocks
  int rowNumber = 1;
  int targetNumber = kFirstTarget;
  float wait = kFirstWait;  // seconds between two steps of the row
  int64_t score = 0;
  int level = 1;
  bool playing = true;
  bool over = false;
  bool continued = false;  // the game's one rewarded continue was taken
  ::rules::Random random;
};

// Stopping the moving row after it took `steps` steps (1 or more) since it was made.
struct Move {
  long steps = 1;
  bool operator==(const Move&) const = default;
};

// The rewarded continue of the game-over slider: the failed row becomes `blocks` stacked
// blocks (the slider's multiplier, kept between 1 and the board's width less one).
struct Event {
  int blocks = 0;
  bool operator==(const Event&) const = default;
};

enum class StepKind {
  Row,        // a row is made: x, y of its first cell, a = its blocks, b = its first direction
  Stop,       // the row stops: a = the steps it took, x = its first block's column
  Stay,       // a block stays on the stack: x, y
  Lose,       // a block stops over nothing: x, y
  Points,     // points: points
  RowUp,      // the row number goes up: a = the new row number
  ClearDown,  // the stack's lower rows go: a = the rows removed
  Remove,     // a block is removed by the clear-down: x, y
  GameOver,
  Continue,  // the failed row gives way to a = blocks stacked from x, y
};

struct Step {
  StepKind kind;
  int x = 0, y = 0;
  int a = 0, b = 0;
  int64_t points = 0;
  bool operator==(const Step&) const = default;
};

State NewGame(const ::rules::Random& random, std::vector<Step>* steps = nullptr);

bool Legal(const State& state, const Move& move, std::string* why);
bool Legal(const State& state, const Event& event, std::string* why);
// The game-over panel offers the slider's continue: the game is over from row 11 on and its one
// continue was not taken.
bool ContinueOffered(const State& state);
void Apply(State& state, const Move& move, std::vector<Step>& steps);
void Apply(State& state, const Event& event, std::vector<Step>& steps);

// A row has stacked (a stop or the continue) and its next row goes at `next`: the row number
// goes up, the row speeds up, at the target row the stack's lower rows clear down (the cells
// move down with them), and a new row is made there.
void NextRow(State& state, const std::vector<Cell>& next, std::vector<Step>& steps);

// The cells of the moving row after `steps` steps, and how many of its blocks would stay there.
std::vector<Cell> RowAfter(const State& state, long steps);
int StaysAfter(const State& state, long steps);

::rules::Entry Encode(const Move& move);
::rules::Entry Encode(const Event& event);
bool Decode(const ::rules::Entry& entry, Move& move);
bool Decode(const ::rules::Entry& entry, Event& event);

::rules::Record NewRecord(const ::rules::Random& random);
bool StartOf(const ::rules::Record& record, State& state, std::string* why);
::rules::ReplayResult Replay(const ::rules::Record& record);

// The board as text, top row first: "." empty, "#" a stacked block, "x" a lost one, "=" a block
// of the moving row. BoardFromText reads such rows back into a state whose moving row is the
// "=" cells (stacked and lost blocks first, row by row from the bottom).
std::string BoardText(const State& state);
bool BoardFromText(const std::vector<std::string>& rows, State& state, std::string* why);

}  // namespace blockstack::rules
