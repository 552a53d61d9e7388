/*
 * Plays the game on a State: Legal judges a move or a continue, and Apply changes the state and
 * appends the steps, ending in a game over or in the next row. The moving row is the tail of
 * `blocks`, and its blocks keep the cells they were made at until Apply sets them; RowAfter works
 * out the row's place from a step count. Random numbers are taken only in MakeRow, so a start's
 * seed and draws together with the entries give the same game again, which Replay uses to judge a
 * record.
 */
#include "games/blockstack/rules/Rules.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "rules/BoardText.h"
#include "rules/Numbers.h"
#include "rules/Start.h"

namespace blockstack::rules {

namespace {

constexpr long kMostSteps = 1'000'000'000;
constexpr uint64_t kMostDraws = 1'000'000'000;

bool Refuse(std::string* why, std::string reason) {
  if (why) *why = std::move(reason);
  return false;
}

// Changes one state and notes each change. Without a step list, as NewGame allows, Note does
// nothing and the state changes just the same.
class Play {
 public:
  Play(State& s, std::vector<Step>* steps) : _s(s), _steps(steps) {}

  void Note(StepKind kind, int x = 0, int y = 0, int a = 0, int b = 0, int64_t points = 0) {
    if (_steps) _steps->push_back({kind, x, y, a, b, points});
  }

  // A new moving row at `cells`, in a picture and a first direction drawn at random.
  void MakeRow(const std::vector<Cell>& cells) {
    // The picture is drawn before the direction. Another order or number of draws could make saved
    // records replay to other rows.
    _s.kind = _s.random.Range(0, kBlockKinds - 1);
    for (Cell c : cells) _s.blocks.push_back({c, false});
    _s.rowBlocks = static_cast<int>(cells.size());
    _s.rowCells = cells;
    _s.direction = _s.random.Range(0, 1) == 0 ? 1 : -1;
    if (!cells.empty())
      Note(StepKind::Row, cells.front().x, cells.front().y, _s.rowBlocks, _s.direction);
  }

  void NextRow(const std::vector<Cell>& cells) {
    _s.rowNumber =
        _s.rowNumber == std::numeric_limits<int>::max() ? _s.rowNumber : _s.rowNumber + 1;
    _s.level = _s.rowNumber;
    Note(StepKind::RowUp, 0, 0, _s.rowNumber);
    // Compared in double precision, lowered in single: from 0.4 s the last step is the 29th.
    if (static_cast<double>(_s.wait) > 0.12) _s.wait -= 0.01f;
    std::vector<Cell> next = cells;
    if (_s.rowNumber == _s.targetNumber) {
      // The targets are rows 12, 21, 31 and so on. Row 12 is due at y 11 and moves down 9 to y 2;
      // row 21 is then due at y 11 again and moves down 10 to y 1, so the stack keeps within the
      // board's height.
      _s.targetNumber = _s.targetNumber == kFirstTarget ? 21 : _s.targetNumber + 10;
      const int rows = _s.rowNumber < 15 ? 9 : 10;
      Note(StepKind::ClearDown, 0, 0, rows);
      std::vector<Block> kept;
      for (const Block& b : _s.blocks) {
        if (b.at.y < rows)
          Note(StepKind::Remove, b.at.x, b.at.y);
        else
          kept.push_back({{b.at.x, b.at.y - rows}, b.lost});
      }
      _s.blocks = std::move(kept);
      _s.rowBlocks = 0;
      for (Cell& c : next) c.y -= rows;
    }
    MakeRow(next);
  }

 private:
  State& _s;
  std::vector<Step>* _steps;
};

}  // namespace

State NewGame(const ::rules::Random& random, std::vector<Step>* steps) {
  State s;
  s.random = random;
  std::vector<Cell> first;
  for (int i = 0; i < kFirstRowBlocks; ++i) first.push_back({kFirstRowFrom + i, 0});
  // Made without NextRow, so the row number stays 1 and no RowUp is noted.
  Play(s, steps).MakeRow(first);
  return s;
}

void NextRow(State& s, const std::vector<Cell>& next, std::vector<Step>& steps) {
  Play(s, &steps).NextRow(next);
}

// The row bounces between the edges one column a step, turning at an edge without a pause.
std::vector<Cell> RowAfter(const State& s, long steps) {
  std::vector<Cell> cells = s.rowCells;
  if (cells.empty() || steps < 1) return cells;
  const int n = static_cast<int>(cells.size());
  const int span = kWidth - n;  // the columns the row's first block can reach beyond the first
  // A row as wide as the board cannot move, and a span of 0 would divide by zero below.
  if (span <= 0) return cells;
  // After the first step the walk repeats every 2 * span steps.
  const long period = 2L * span;
  // Keeps the loop short even for a billion steps. A row of 4 has a span of 4 and a period of 8:
  // 17 steps count as 1, and 8 stay 8.
  const long taken = 1 + (steps - 1) % period;
  int left = cells.front().x, direction = s.direction;
  for (long i = 0; i < taken; ++i) {
    // The turn comes before the move: a row of 4 at column 4 heading right turns and goes to
    // column 3 in the same step.
    if (direction < 0 && left == 0) direction = 1;
    if (direction > 0 && left + n - 1 == kWidth - 1) direction = -1;
    left += direction;
  }
  const int shift = left - cells.front().x;
  for (Cell& c : cells) c.x += shift;
  return cells;
}

// NextRow makes a row right above the blocks that stayed, so a block stays if it stops on one of
// the cells the row was made at: made on columns 2 to 5 and stopped on 3 to 6, three stay. Row 1
// has nothing below it, and all of it stays.
int StaysAfter(const State& s, long steps) {
  const std::vector<Cell> at = RowAfter(s, steps);
  if (s.rowNumber == 1) return static_cast<int>(at.size());
  int stays = 0;
  for (Cell c : at) stays += std::find(s.rowCells.begin(), s.rowCells.end(), c) != s.rowCells.end();
  return stays;
}

bool Legal(const State& s, const Move& move, std::string* why) {
  if (!s.playing || s.rowBlocks == 0) return Refuse(why, "no row is moving");
  if (move.steps < 1 || move.steps > kMostSteps)
    return Refuse(why, "a row stops after 1 to " + std::to_string(kMostSteps) + " steps, not " +
                           std::to_string(move.steps));
  return true;
}

bool Legal(const State& s, const Event& event, std::string* why) {
  if (!s.over) return Refuse(why, "no game-over panel offers a continue");
  if (s.continued) return Refuse(why, "the game's one continue was taken already");
  if (s.rowNumber < kSliderFromRow)
    return Refuse(why, "the continue is offered from row " + std::to_string(kSliderFromRow) +
                           ", not on row " + std::to_string(s.rowNumber));
  // 0 is legal here; Apply raises it to 1.
  if (event.blocks < 0 || event.blocks > kMostContinueBlocks)
    return Refuse(why, "the continue gives 0 to " + std::to_string(kMostContinueBlocks) +
                           " blocks, not " + std::to_string(event.blocks));
  return true;
}

bool ContinueOffered(const State& s) {
  return s.over && !s.continued && s.rowNumber >= kSliderFromRow;
}

void Apply(State& s, const Move& move, std::vector<Step>& steps) {
  // An illegal move changes neither the state nor the steps and gives no reason, so Replay asks
  // Legal itself first.
  if (!Legal(s, move, nullptr)) return;
  Play play(s, &steps);
  const std::vector<Cell> at = RowAfter(s, move.steps);
  play.Note(StepKind::Stop, at.front().x, at.front().y, static_cast<int>(move.steps));
  const size_t first = s.blocks.size() - static_cast<size_t>(s.rowBlocks);
  std::vector<Cell> next;
  int stayed = 0;
  for (size_t i = 0; i < at.size(); ++i) {
    Block& b = s.blocks[first + i];
    b.at = at[i];
    const bool stays = s.rowNumber == 1 ||
                       std::find(s.rowCells.begin(), s.rowCells.end(), at[i]) != s.rowCells.end();
    b.lost = !stays;
    play.Note(stays ? StepKind::Stay : StepKind::Lose, at[i].x, at[i].y);
    if (stays) ++stayed, next.push_back({at[i].x, at[i].y + 1});
  }
  // `rowBlocks` and `rowCells` are left as they are, because a continue needs them to replace the
  // failed row.
  if (stayed == 0) {
    s.playing = false;
    s.over = true;
    play.Note(StepKind::GameOver);
    return;
  }
  // Counted before NextRow raises the row number: 3 blocks that stay on row 5 give 3 * 5 * 10 =
  // 150.
  const int64_t points = static_cast<int64_t>(stayed) * s.rowNumber * 10;
  ::rules::AddToScore(s.score, points);
  play.Note(StepKind::Points, 0, 0, 0, 0, points);
  play.NextRow(next);
}

void Apply(State& s, const Event& event, std::vector<Step>& steps) {
  if (!Legal(s, event, nullptr)) return;
  Play play(s, &steps);
  s.playing = true;
  s.over = false;
  s.continued = true;
  // NextRow lowers this once more, so the row after a continue steps about every 0.19 s, whatever
  // the speed was before.
  s.wait = kContinueWait;
  const int count = std::clamp(event.blocks, 1, kWidth - 1);
  // The failed row gives way to `count` blocks from its first cell, kept inside the board.
  const Cell first = s.rowCells.front();
  s.blocks.resize(s.blocks.size() - static_cast<size_t>(s.rowBlocks));
  s.rowBlocks = 0;
  // With 4 blocks from column 5, 5 + 4 = 9 is past the edge, so they start at 8 - 4 = 4 instead.
  const int column = first.x + count < kWidth ? first.x : kWidth - count;
  play.Note(StepKind::Continue, column, first.y, count);
  std::vector<Cell> next;
  for (int i = 0; i < count; ++i) {
    s.blocks.push_back({{column + i, first.y}, false});
    next.push_back({column + i, first.y + 1});
  }
  play.NextRow(next);
}

::rules::Entry Encode(const Move& move) {
  return ::rules::Entry::Move({move.steps});
}
::rules::Entry Encode(const Event& event) {
  return ::rules::Entry::Event({event.blocks});
}

bool Decode(const ::rules::Entry& e, Move& move) {
  if (e.event || e.count != 1 || e[0] < 1 || e[0] > kMostSteps) return false;
  move.steps = static_cast<long>(e[0]);
  return true;
}

bool Decode(const ::rules::Entry& e, Event& event) {
  // Wider than the rule: 5 blocks decode here and are then refused by Legal, which gives the
  // reason.
  if (!e.event || e.count != 1 || e[0] < 0 || e[0] > 1000) return false;
  event.blocks = static_cast<int>(e[0]);
  return true;
}

::rules::Record NewRecord(const ::rules::Random& random) {
  return ::rules::RecordAt("blockstack", kRulesVersion, random.SeedValue(), random.Draws());
}

bool StartOf(const ::rules::Record& record, State& state, std::string* why) {
  const ::rules::Start& start = record.start;
  if (start.level != 1 || start.rush || start.coins != 0 || !start.extra.empty() ||
      !start.state.empty())
    return Refuse(why, "a Block Stack game starts at row 1 with nothing else");
  if (!::rules::StartsWithin(start, kMostDraws, why)) return false;
  ::rules::Random random(start.seed);
  // Brings the source to the point where the recorded game took its first draw.
  random.Skip(start.draws);
  state = NewGame(random);
  return true;
}

::rules::ReplayResult Replay(const ::rules::Record& record) {
  ::rules::ReplayResult result;
  State s;
  std::string why;
  if (record.game != "blockstack" || record.rulesVersion != kRulesVersion ||
      !StartOf(record, s, &why)) {
    result.refused = 0;
    result.why =
        why.empty() ? "not a record of Block Stack's rules version " + std::to_string(kRulesVersion)
                    : "its start is no game: " + why;
    return result;
  }
  std::vector<Step> steps;
  for (size_t i = 0; i < record.entries.size(); ++i) {
    const ::rules::Entry& e = record.entries[i];
    // Taken before each entry, so a refusal reports the score and level reached by the entries
    // before it.
    result.score = s.score, result.level = s.level;
    steps.clear();
    Move move;
    Event event;
    const bool isMove = !e.event;
    bool ok = isMove ? Decode(e, move) : Decode(e, event);
    if (!ok) why = isMove ? "it is no Block Stack move" : "it is no Block Stack event";
    ok = ok && (isMove ? Legal(s, move, &why) : Legal(s, event, &why));
    if (!ok) {
      result.refused = static_cast<long>(i);
      // Moves are counted from 1 and entries from 0: a bad move after one move and one continue is
      // entry 2 and move 2.
      result.refusedMove = isMove ? result.moves + 1 : 0;
      result.why = why;
      return result;
    }
    if (isMove)
      Apply(s, move, steps), ++result.moves;
    else
      Apply(s, event, steps);
  }
  result.score = s.score;
  result.level = s.level;
  result.over = s.over;
  return result;
}

std::string BoardText(const State& s) {
  std::array<std::array<char, kHeight>, kWidth> cells;
  for (auto& column : cells) column.fill('.');
  // A row judged for the last time (the game is over) is no longer moving.
  const size_t moving =
      s.playing ? s.blocks.size() - static_cast<size_t>(s.rowBlocks) : s.blocks.size();
  for (size_t i = 0; i < s.blocks.size(); ++i) {
    const Block& b = s.blocks[i];
    if (b.at.x < 0 || b.at.x >= kWidth || b.at.y < 0 || b.at.y >= kHeight) continue;
    cells[b.at.x][b.at.y] = i >= moving ? '=' : b.lost ? 'x' : '#';
  }
  return ::rules::BoardRows(kWidth, kHeight,
                            [&cells](int x, int y) { return std::string(1, cells[x][y]); });
}

bool BoardFromText(const std::vector<std::string>& rows, State& state, std::string* why) {
  if (rows.size() > kHeight) return Refuse(why, "a Block Stack board has 13 rows");
  // Works on a copy, so a refused text leaves the caller's state alone; what the text does not
  // show, such as the row number, keeps its value.
  State s = state;
  s.blocks.clear();
  s.rowCells.clear();
  std::vector<Block> row;
  for (size_t r = 0; r < rows.size(); ++r) {
    // The last line is y 0: of 13 lines the first is y 12, and a shorter text fills the board from
    // the bottom.
    const int y = static_cast<int>(rows.size() - 1 - r);
    int x = 0;
    for (char c : rows[r]) {
      if (c == ' ') continue;
      if (x >= kWidth) return Refuse(why, "row " + std::to_string(y) + " has more than 8 cells");
      if (c == '#' || c == 'x')
        s.blocks.push_back({{x, y}, c == 'x'});
      else if (c == '=')
        row.push_back({{x, y}, false}), s.rowCells.push_back({x, y});
      else if (c != '.')
        return Refuse(why, std::string("'") + c + "' is no Block Stack cell");
      ++x;
    }
    if (x != kWidth)
      return Refuse(why,
                    "row " + std::to_string(y) + " has " + std::to_string(x) + " cells, not 8");
  }
  std::sort(s.blocks.begin(), s.blocks.end(), [](const Block& a, const Block& b) {
    return a.at.y != b.at.y ? a.at.y < b.at.y : a.at.x < b.at.x;
  });
  // The moving row goes last, since Apply and BoardText find it as the last `rowBlocks` blocks.
  s.blocks.insert(s.blocks.end(), row.begin(), row.end());
  s.rowBlocks = static_cast<int>(row.size());
  state = s;
  return true;
}

}  // namespace blockstack::rules
