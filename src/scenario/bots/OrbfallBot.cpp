/*
 * Plays Orbfall with taps, drags and button presses, and compares the scene with a second game
 * held in `_rules`. Begin opens a game, lets it settle and builds `_rules` from the scene's record
 * in StartRules. Play then makes one move, waits for the board to come to rest and passes the move
 * to PlayRules, which applies the new record entries to `_rules`. Check holds the quiet scene
 * against `_rules`, the level markers and the saves, with StateOf deciding when the board counts
 * as quiet. ReplayEntry drives the same scene from a stored record instead of random choices.
 */
#include "scenario/bots/OrbfallBot.h"

#include "framework/ConstantValues.h"
#include "framework/gift_Bomb.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <sstream>

#include "framework/BoardPosition.h"
#include "framework/Manager.h"
#include "framework/PlayerPrefsManager.h"
#include "framework/UI_Manager.h"
#include "games/orbfall/Ball.h"
#include "games/orbfall/Board_Orbfall.h"
#include "games/orbfall/Manager_Orbfall.h"
#include "games/orbfall/MatchFinderOrbfall.h"

namespace bots {

namespace {

// The precision counts significant digits, not decimals: 1.2345 prints as 1.23 and 12.345 as 12.3.
std::string Where(engine::Vec2 v) {
  std::ostringstream out;
  out.precision(3);
  out << "(" << v.x << "," << v.y << ")";
  return out.str();
}

}  // namespace

// A style other than Short keeps the defaults declared with Odds. Short leans towards losing: 85
// in 100 drops go to the fullest column, while bombs, bomb ads and the continue ad that would
// prolong the game are taken less readily.
OrbfallBot::Odds OrbfallBot::OddsFor(BotStyle style) {
  Odds odds;
  if (style == BotStyle::Short) {
    odds.stack = 85;
    odds.bomb = 2;
    odds.bombForAd = 10;
    odds.bombWhenLost = 30;
    odds.panels.adContinue = 20;
    // Harder starts have fewer drops per level and larger rising rows.
    odds.panels.harderLevel = 90;
  }
  return odds;
}

OrbfallBot::Parts OrbfallBot::Find(BotContext& ctx) const {
  return _parts.Get(ctx, [](engine::Scene& scene, Parts& p) {
    FindEach(scene, p.manager, p.orbfall, p.matchFinder, p.board, p.prefs, p.ui);
  });
}

// The order of the tests decides the answer. An open panel wins even while balls move, motion wins
// over game over, and game over wins over a waiting ball, because a lost board may still have its
// ball in `topBall`.
OrbfallBot::State OrbfallBot::StateOf(BotContext& ctx, const Parts& p) const {
  if (!p) return State::Busy;
  if (auto panel = PanelStateOf(ctx, p.ui)) return *panel;
  // A chain runs while the match finder's or the game's routines run (a continued game settles
  // while its saved waiting ball is already there), or while balls move.
  const engine::Scheduler& routines = ctx.engine.scheduler();
  bool moving = p.orbfall->_movedBallsCount > 0 || !p.matchFinder->currentMatches.empty() ||
                routines.RoutineCountOf(p.matchFinder) > 0 ||
                routines.RoutineCountOf(p.orbfall) > 0;
  if (moving) return State::Busy;
  if (p.manager->_isGameOver) {
    return LostState(p.ui, *p.manager);
  }
  // A ball without the playing flag, or the flag without a ball, falls through to Busy, so the bot
  // does not touch a game that is still being set up.
  if (p.orbfall->topBall && p.manager->_isGamePlaying) return State::Waiting;
  return State::Busy;
}

// On false the reason is in `_stuck`, which Begin and ReplayEntry copy into their own error.
bool OrbfallBot::Settle(BotContext& ctx, PanelPilot::Want want) {
  return SettleBoard(ctx, want, "the game did not ask for a move");
}

// Prints values StateOf decides on, so that a timeout message tells what kept the board busy. It
// reads the game, match finder and manager without a test, so `p` must be complete; a null `ui` is
// allowed.
void OrbfallBot::BusyDetail(BotContext& ctx, const Parts& p, std::ostream& why) const {
  (void)ctx;
  why << " (moving balls " << p.orbfall->_movedBallsCount << ", pending matches "
      << p.matchFinder->currentMatches.size() << ", playing " << p.manager->_isGamePlaying
      << ", over " << p.manager->_isGameOver << ", waiting ball " << (bool)p.orbfall->topBall;
  if (engine::GameObject* panel = p.ui ? PanelPilot::OpenPanel(*p.ui) : nullptr)
    why << ", open panel " << panel->name;
  why << ")";
}

// Row height - 1 belongs to the waiting ball, so a column takes a drop while the row below that is
// empty. With a height of 9 the ball waits in row 8 and row 7 is tested. The list is empty when
// every column is full, which Play has to handle before choosing from it.
std::vector<int> OrbfallBot::OpenColumns(const Parts& p) const {
  std::vector<int> open;
  int top = p.board->height - 1;
  for (int x = 0; x < p.board->width; ++x)
    if (!p.orbfall->BallAt(x, top - 1)) open.push_back(x);
  return open;
}

// `open` must not be empty, since its first column is the starting choice. On a tie the column
// listed first stays, because a later one has to hold strictly more.
int OrbfallBot::FullestColumn(const Parts& p, const std::vector<int>& open) const {
  // A column with a rising ball waiting under it comes first: once it is full, the rise pushes a
  // ball out of the field and the game ends.
  int best = open.front(), most = -1;
  for (int x : open) {
    // The 100 outweighs the balls of a column: one with a rising ball and 2 balls above it counts
    // 102 and beats one with 6 balls and no rising ball, which counts 6. Row 0 is left out of the
    // sum below because it is weighed here.
    int count = p.orbfall->BallAt(x, 0) ? 100 : 0;
    for (int y = 1; y < p.board->height - 1; ++y) count += p.orbfall->BallAt(x, y) ? 1 : 0;
    if (count > most) best = x, most = count;
  }
  return best;
}

// Reports nothing about the result: Play finds out whether a ball fell by looking at `topBall`
// afterwards.
void OrbfallBot::Drop(BotContext& ctx, const Parts& p, int column) {
  // The column touch areas cover whole columns; the middle of the field is inside all of them.
  auto columnAt = [&](int x) { return p.board->TilePosition(x, 4); };
  // The drag starts over a random column, full ones and the target included, and ends over the
  // target. It lasts 3 to 18 sixtieths of a second, that is 0.05 to 0.3 s.
  if (ctx.Chance(_odds.drag)) {
    int from = ctx.Range(0, p.board->width - 1);
    double seconds = ctx.Range(3, 18) / 60.0;
    ctx.driver.Drag(columnAt(from), columnAt(column), seconds);
  } else {
    ctx.driver.Tap(columnAt(column));
  }
}

// Play takes true as a bomb used and then expects the record to hold that move. Without a UI a
// null button is passed on.
bool OrbfallBot::PressBomb(BotContext& ctx, const Parts& p) {
  return PressIfUsable(ctx, p.ui ? p.ui->bombBtn : nullptr);
}

bool OrbfallBot::TakeBombForAd(BotContext& ctx, const Parts& p) {
  return PressIfUsable(ctx, p.ui ? p.ui->bombAdBtn : nullptr);
}

bool OrbfallBot::Begin(BotContext& ctx, std::vector<std::string>& failures, std::string& error) {
  Parts p = OpenBoardGame(ctx, "Orbfall game", error);
  if (!p) return false;
  // The saves are compared before Settle lets the continued game run on, while the board should
  // still be what was loaded.
  if (p.manager->_isLastGameLoaded) {
    CheckLoaded(ctx, failures);
  }
  if (!Settle(ctx, PanelPilot::Want::Continue)) {
    error = _stuck;
    return false;
  }
  // StartRules has to come after Settle, because it replays the record up to the board at rest,
  // and before Check, which compares the scene with the `_rules` built here.
  StartRules(ctx, failures);
  Check(ctx, failures);
  return true;
}

// Restart has no failure list of its own, so what StartRules finds goes to `_moveFailures`, where
// PlayRules also leaves its findings.
bool OrbfallBot::Restart(BotContext& ctx, std::string& error) {
  return RestartBoard(ctx, error, [&] { StartRules(ctx, _moveFailures); });
}

// Settles, acts once according to the state, settles again and lets the rules follow. `move` stays
// empty when the turn was an ad or a press that did not go through; PlayRules then gets null and
// accepts events but no move. Moved is returned in that case too.
GameBot::Outcome OrbfallBot::Play(BotContext& ctx) {
  if (!Settle(ctx, PanelPilot::Want::Play)) return Outcome::Stuck;
  Parts p = Find(ctx);
  namespace r = orbfall::rules;
  std::optional<r::Move> move;
  switch (StateOf(ctx, p)) {
    case State::GameOverPanel:
      // The chance is drawn only when the panel offers the continue, so a panel without it uses up
      // none of the bot's random numbers.
      if (!PanelPilot::AdContinueOffered(*p.ui) || !ctx.Chance(_odds.panels.adContinue))
        return Outcome::GameOver;
      _pilot.TakeAdContinue(ctx, *p.ui);
      break;
    case State::Over:
      return Outcome::GameOver;
    case State::BombWait:
      // Declining the bomb ends the game as far as the bot is concerned, although the scene still
      // waits for one.
      if (!ctx.Chance(_odds.bombWhenLost)) return Outcome::GameOver;
      if (PressBomb(ctx, p))
        move = r::Move::Bomb(p.orbfall->topBall ? p.orbfall->topBall->boardX : 3);
      break;
    case State::Waiting: {
      // A bomb ad uses up the turn without a move: its coins reach `_rules` as a recorded event.
      // If the button cannot be pressed, the turn goes on to a bomb or a drop.
      if (ctx.Chance(_odds.bombForAd) && TakeBombForAd(ctx, p)) break;
      if (p.manager->bombCoin > 0 && ctx.Chance(_odds.bomb)) {
        // The column is read before the press, which may change the waiting ball. It is part of
        // the move that PlayRules compares with the recorded one, so a wrong column would be
        // reported as a move the bot did not make.
        const int hover = p.orbfall->topBall ? p.orbfall->topBall->boardX : 3;
        if (PressBomb(ctx, p)) {
          move = r::Move::Bomb(hover);
          break;
        }
      }
      std::vector<int> open = OpenColumns(p);
      if (open.empty()) {
        _stuck = "a ball waits but no column takes it, and the game is not over";
        return Outcome::Stuck;
      }
      // Kept only for comparison. A release that drops the ball must put another value in
      // `topBall`, while the same pointer afterwards means the release was ignored.
      Ball* waiting = p.orbfall->topBall.get();
      if (open.size() < static_cast<size_t>(p.board->width) && ctx.Chance(_odds.fullColumn)) {
        // Finds the lowest full column: with columns 0, 2 and 3 open, it stops at 1. The size test
        // above guarantees that one exists; without it the search would run past the board's edge.
        int full = 0;
        while (std::find(open.begin(), open.end(), full) != open.end()) ++full;
        Drop(ctx, p, full);
        // A changed waiting ball or a ball in motion shows that the full column took the drop,
        // which must not happen. If neither is seen, the turn goes on to a proper drop with the
        // same ball.
        if (p.orbfall->topBall.get() != waiting || p.orbfall->_movedBallsCount > 0) {
          _stuck = "a release over the full column " + std::to_string(full) + " dropped the ball";
          return Outcome::Stuck;
        }
      }
      int column = ctx.Chance(_odds.stack) ? FullestColumn(p, open)
                                           : open[ctx.Range(0, static_cast<int>(open.size()) - 1)];
      Drop(ctx, p, column);
      if (p.orbfall->topBall.get() == waiting) {
        _stuck = "a release over the open column " + std::to_string(column) + " dropped nothing";
        return Outcome::Stuck;
      }
      move = r::Move::Drop(column);
      break;
    }
    default:
      break;
  }
  if (!Settle(ctx, PanelPilot::Want::Play)) return Outcome::Stuck;
  PlayRules(Find(ctx), move ? &*move : nullptr);
  return Outcome::Moved;
}

// Rebuilds `_rules` by playing the record from its start. `_rulesStarted` turns true only at the
// end, so after an early return PlayRules and CheckRules do nothing and one bad record is not
// reported again after each move.
void OrbfallBot::StartRules(BotContext& ctx, std::vector<std::string>& failures) {
  namespace r = orbfall::rules;
  Parts p = Find(ctx);
  _rulesStarted = false;
  if (!p || !p.orbfall->recording) {
    failures.push_back("the running game keeps no record");
    return;
  }
  std::string why;
  if (!r::StartOf(p.orbfall->record, _rules, &why)) {
    failures.push_back("the record's start is no game: " + why);
    return;
  }
  // What the record holds already (a continued game's moves of earlier sessions, the start of a
  // new one) is played as recorded.
  std::vector<r::Step> steps;
  // An entry is tried as a move first, then as an event, and must be legal in the state that the
  // entries before it led to. The steps are collected because Apply asks for them; here only the
  // resulting state matters.
  for (const ::rules::Entry& entry : p.orbfall->record.entries) {
    r::Move move;
    r::Event event;
    if (r::Decode(entry, move) && r::Legal(_rules, move, &why)) {
      r::Apply(_rules, move, steps);
    } else if (r::Decode(entry, event) && r::Legal(_rules, event, &why)) {
      r::Apply(_rules, event, steps);
    } else {
      failures.push_back("the rules refuse the record the game goes on from: " + why);
      return;
    }
  }
  // Index of the first entry PlayRules has not played yet. After a record of 12 entries it is 12,
  // and PlayRules starts with the entry its messages call 13.
  _entriesTaken = p.orbfall->record.entries.size();
  // A continued game settled under its new session, which the record notes with its next entry.
  _resumeTaken = false;
  // The board has already settled under the new session, so the event is applied now, ahead of its
  // entry; otherwise the Check that follows in Begin would compare against a state without it.
  // `_resumeTaken` keeps PlayRules from applying it a second time.
  if (const auto& resumed = p.orbfall->PendingResume()) {
    r::Event event;
    if (!r::Decode(*resumed, event) || !r::Legal(_rules, event, &why)) {
      failures.push_back("the rules refuse the continued game's session: " + why);
      return;
    }
    r::Apply(_rules, event, steps);
    _resumeTaken = true;
  }
  _rulesStarted = true;
}

// Applies the entries recorded since the last call. Events may stand before or after the move, but
// there may be at most one move and it must equal `move`. If the bot dropped in column 2 and the
// record gained that drop and a gift, both are applied; a second drop would be a failure. After a
// failure the comparison rests until StartRules runs again.
void OrbfallBot::PlayRules(const Parts& p, const orbfall::rules::Move* move) {
  namespace r = orbfall::rules;
  if (!_rulesStarted || !p) return;
  const auto& entries = p.orbfall->record.entries;
  std::vector<r::Step> steps;
  // With no move expected this starts as true, which makes a recorded move a failure and lets the
  // test after the loop pass.
  bool moveSeen = move == nullptr;
  for (; _entriesTaken < entries.size(); ++_entriesTaken) {
    const ::rules::Entry& entry = entries[_entriesTaken];
    std::string why;
    r::Event event;
    r::Move recorded;
    steps.clear();
    // Skips one resumed session, the one StartRules applied early. The loop still counts the entry
    // as taken, and a later one is applied like other events.
    if (_resumeTaken && r::Decode(entry, event) && event.kind == r::Event::Kind::Resumed) {
      _resumeTaken = false;  // played when the game was continued
      continue;
    }
    if (r::Decode(entry, recorded)) {
      if (moveSeen || !move || !(recorded == *move)) {
        _moveFailures.push_back("the scene recorded a move the bot did not make (entry " +
                                std::to_string(_entriesTaken + 1) + ")");
        _rulesStarted = false;
        return;
      }
      moveSeen = true;
      // Legality is tested against the state just before the move, with the earlier events of this
      // batch already applied.
      if (!r::Legal(_rules, *move, &why)) {
        _moveFailures.push_back("the rules refuse the bot's move: " + why);
        _rulesStarted = false;
        return;
      }
      r::Apply(_rules, *move, steps);
    } else if (r::Decode(entry, event) && r::Legal(_rules, event, &why)) {
      r::Apply(_rules, event, steps);
    } else {
      _moveFailures.push_back("the scene recorded an event the rules refuse (entry " +
                              std::to_string(_entriesTaken + 1) + "): " + why);
      _rulesStarted = false;
      return;
    }
  }
  if (!moveSeen) {
    _moveFailures.push_back("the scene did not record the bot's move");
    _rulesStarted = false;
  }
}

// Means something only on a quiet board, which Check makes sure of: in the middle of a chain the
// scene lags behind `_rules`, where a move is applied in one go.
void OrbfallBot::CheckRules(BotContext& ctx, const Parts& p,
                            std::vector<std::string>& failures) const {
  namespace r = orbfall::rules;
  if (!_rulesStarted) return;
  const r::State scene = p.orbfall->RulesState();
  const r::State& rules = _rules;
  if (scene.board != rules.board || scene.waiting != rules.waiting)
    failures.push_back("the board is not the rules' board:\n" + r::BoardText(scene) +
                       "the rules say:\n" + r::BoardText(rules));
  // Flags pass through as numbers, so a mismatch reads "the game-over flag is 1, the rules say 0".
  auto differs = [&](const char* what, int64_t shown, int64_t said) {
    if (shown != said)
      failures.push_back(std::string(what) + " is " + std::to_string(shown) + ", the rules say " +
                         std::to_string(said));
  };
  differs("the score", scene.score, rules.score);
  differs("the level", scene.level, rules.level);
  differs("the count of drops left", scene.levelBalls, rules.levelBalls);
  differs("the bomb coin count", scene.bombCoins, rules.bombCoins);
  differs("the game-over flag", p.manager->_isGameOver, rules.over);
  // Two games can look alike and still part at the next random ball if one has drawn more often,
  // so the counts are compared as well. The bot's own choices come from `ctx.rng` and do not add
  // to them.
  differs("the count of draws from the random source",
          static_cast<int64_t>(ctx.engine.random().Draws()),
          static_cast<int64_t>(rules.random.Draws()));
  // The scene plays its own rules' steps: those rules must hold the game its record replays to,
  // and nothing may wait to be shown once the board is quiet.
  if (!p.orbfall->PlaysRules()) return;
  // If this differs while the comparisons above agree, the shown board follows the record and it
  // is the scene's own rules that went astray.
  const r::State& played = p.orbfall->rules;
  if (played.board != rules.board || played.waiting != rules.waiting ||
      played.score != rules.score || played.level != rules.level ||
      played.levelBalls != rules.levelBalls || played.bombCoins != rules.bombCoins ||
      played.over != rules.over || played.playing != rules.playing)
    failures.push_back("the scene's rules hold another game than its record:\n" +
                       r::BoardText(played) + "the record replays to:\n" + r::BoardText(rules));
  if (!p.orbfall->steps.empty())
    failures.push_back(std::to_string(p.orbfall->steps.size()) +
                       " steps of the rules were not shown");
}

std::string OrbfallBot::RecordBytes(BotContext& ctx) const {
  Parts p = Find(ctx);
  return p && p.orbfall->recording ? p.orbfall->record.Encode() : std::string();
}

// The grid is checked in whatever state the game is, the rest only once the board is quiet,
// because markers and saves may trail a running chain. In rush mode and the tutorial the saves are
// not compared.
void OrbfallBot::Check(BotContext& ctx, std::vector<std::string>& failures) {
  Parts p = StartCheck(ctx, failures, "Orbfall game");
  if (!p) return;
  CheckGrid(p, failures);
  State state = StateOf(ctx, p);
  if (state == State::Busy || state == State::Interrupted) return;
  CheckRules(ctx, p, failures);
  CheckMarkers(p, failures);
  if (!p.manager->_isRushModeActive && !p.manager->_isTutorialActive) CheckSaved(p, failures);
}

// Relies on Begin having found the parts, and has to run before the game goes on.
void OrbfallBot::CheckLoaded(BotContext& ctx, std::vector<std::string>& failures) {
  Parts p = Find(ctx);
  CheckGrid(p, failures);
  CheckSaved(p, failures);
  if (p.manager->Level != p.prefs->GetLevel())
    failures.push_back("the continued game is at level " + std::to_string(p.manager->Level) +
                       ", the save holds level " + std::to_string(p.prefs->GetLevel()));
}

// Checks both ways: first that what the grid holds is consistent, then that the balls in the scene
// are in the grid. A wrong column or row count ends the check at once, since the loops would
// otherwise index outside the grid.
void OrbfallBot::CheckGrid(const Parts& p, std::vector<std::string>& failures) const {
  const int width = p.board->width, height = p.board->height;
  const auto& grid = p.orbfall->boardBalls;
  if (static_cast<int>(grid.size()) != width) {
    failures.push_back("the grid has " + std::to_string(grid.size()) + " columns, the board " +
                       std::to_string(width));
    return;
  }
  Ball* waiting = p.orbfall->topBall.get();
  // Filled cell by cell to catch a ball that holds two cells, then used below to find balls that
  // hold none; that search needs the whole grid to have been walked.
  std::set<const Ball*> seen;
  for (int x = 0; x < width; ++x) {
    if (static_cast<int>(grid[x].size()) != height) {
      failures.push_back("grid column " + std::to_string(x) + " has " +
                         std::to_string(grid[x].size()) + " rows");
      return;
    }
    for (int y = 0; y < height; ++y) {
      const Ball* ball = grid[x][y].get();
      if (!ball) continue;
      const std::string name = "ball '" + ball->gameObject().name + "' in cell " + CellName(x, y);
      if (ball->isBallDestroying) failures.push_back(name + " was popped but holds the cell");
      if (ball->boardX != x || ball->boardY != y)
        failures.push_back(name + " takes itself for " + CellName(ball->boardX, ball->boardY));
      engine::Vec2 at = ball->transform().localPosition, tile = p.board->TilePosition(x, y);
      if (std::abs(at.x - tile.x) > 0.01f || std::abs(at.y - tile.y) > 0.01f)
        failures.push_back(name + " sits at " + Where(at) + ", its tile at " + Where(tile));
      if (!seen.insert(ball).second) failures.push_back(name + " holds a second cell");
      if (ball == waiting) failures.push_back(name + " is also the waiting ball");
    }
  }
  for (auto* object : p.board->scene().FindGameObjectsWithTag("Ball")) {
    const Ball* ball = object->GetBehaviour<Ball>();
    // A ball being popped or destroyed has left its cell but may still be found by its tag, so it
    // is not counted as lost.
    if (!ball || object->IsDestroying() || ball->isBallDestroying) continue;
    if (ball != waiting && !seen.count(ball))
      failures.push_back("ball '" + object->name + "' at " + CellName(ball->boardX, ball->boardY) +
                         " is in no cell of the grid");
  }
  if (waiting) {
    engine::Vec2 at = waiting->transform().localPosition;
    // The ball may hover over whichever column it names, but its row must be the top one: row 8
    // for a height of 9.
    engine::Vec2 tile = p.board->TilePosition(waiting->boardX, height - 1);
    if (waiting->boardY != height - 1 || std::abs(at.x - tile.x) > 0.01f ||
        std::abs(at.y - tile.y) > 0.01f)
      failures.push_back("the waiting ball sits at " + Where(at) + " as " +
                         CellName(waiting->boardX, waiting->boardY) + ", not over its column");
  }
}

// Markers being destroyed are still found by tag but stand for drops already made, so they are
// left out of the count.
void OrbfallBot::CheckMarkers(const Parts& p, std::vector<std::string>& failures) const {
  int shown = 0;
  for (auto* marker : p.board->scene().FindGameObjectsWithTag("LevelBall"))
    if (!marker->IsDestroying()) ++shown;
  if (shown != p.orbfall->_levelBallsCount)
    failures.push_back(std::to_string(shown) + " level markers show " +
                       std::to_string(p.orbfall->_levelBallsCount) + " drops left");
}

// Empty cells count too: they must be saved as `kNone`, so a popped ball that lingers in the save
// is found as well as one that was not saved.
void OrbfallBot::CheckSaved(const Parts& p, std::vector<std::string>& failures) const {
  const int width = p.board->width, height = p.board->height;
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      const Ball* ball = p.orbfall->BallAt(x, y);
      int saved = p.prefs->LoadBallNumber(x, y), holds = ball ? ball->number : kNone;
      if (saved != holds) {
        failures.push_back("cell " + CellName(x, y) + " is saved as " + std::to_string(saved) +
                           " but holds " + std::to_string(holds));
        // With the wrong number saved, comparing the crack would only report the same cell twice.
        continue;
      }
      if (ball && ball->number == 0 && p.prefs->LoadBallCrack(x, y) != ball->crack)
        failures.push_back("the gray ball in cell " + CellName(x, y) + " has crack " +
                           std::to_string(ball->crack) + ", saved " +
                           std::to_string(p.prefs->LoadBallCrack(x, y)));
    }
  }
  const Ball* waiting = p.orbfall->topBall.get();
  // The waiting ball is saved under the fixed cell (3, 8) whatever column it hovers over, so its
  // number is compared and its column is not.
  int saved = p.prefs->LoadTopBall(3, 8), holds = waiting ? waiting->number : kNone;
  if (saved != holds)
    failures.push_back("the waiting ball is saved as " + std::to_string(saved) + " but is " +
                       std::to_string(holds));
  if (p.prefs->GetScore() != p.manager->score)
    failures.push_back("the score is " + std::to_string(p.manager->score) + ", saved " +
                       std::to_string(p.prefs->GetScore()));
  if (p.prefs->GetLevel() != p.manager->Level)
    failures.push_back("the level is " + std::to_string(p.manager->Level) + ", saved " +
                       std::to_string(p.prefs->GetLevel()));
  if (p.prefs->GetLevelBallsCount() != p.orbfall->_levelBallsCount)
    failures.push_back(std::to_string(p.orbfall->_levelBallsCount) + " drops are left, saved " +
                       std::to_string(p.prefs->GetLevelBallsCount()));
}

// Sets the panel odds for this entry, settles, plays the entry and settles again. If entry 5 is a
// drop and entry 6 its level-up reward, the ad is watched in the last settle of entry 5, and entry
// 6 then has nothing left to do.
bool OrbfallBot::ReplayEntry(BotContext& ctx, const rules::Record& record, size_t index,
                             std::string& error) {
  namespace r = orbfall::rules;
  // Every offer is declined but the one the record takes next: a level-up panel's reward is
  // watched when the entry after this one is that reward. Ads are watched to their end.
  auto rewardNext = [&] {
    r::Event next;
    return index + 1 < record.entries.size() && record.entries[index + 1].event &&
           r::Decode(record.entries[index + 1], next) && next.kind == r::Event::Kind::LevelUpReward;
  };
  // A copy, so that what is changed for this entry does not carry over to the next one.
  PanelPilot::Odds odds = _replayOdds;
  // A panel that offers the reward shows no continue button: the player took it and closed its
  // ad early when no reward follows (a move's own panel; an event's ad is watched to its end).
  odds.sliderReward = 100;
  if (!rewardNext() && !record.entries[index].event) odds.watchRewarded = 0;
  // The reward is the multiplier the slider stood at: it is taken there.
  if (r::Event next; rewardNext() && r::Decode(record.entries[index + 1], next))
    odds.sliderValue = next.value;
  // Must be set before the first settle, because panels are answered while settling, both before
  // the entry is played and after it.
  _pilot.SetOdds(odds);
  auto settled = [&] {
    if (Settle(ctx, PanelPilot::Want::Play)) return true;
    error = _stuck;
    return false;
  };
  if (!settled()) return false;
  Parts p = Find(ctx);
  if (!p) {
    error = "the scene has no Orbfall game in it";
    return false;
  }
  const rules::Entry& entry = record.entries[index];
  const State state = StateOf(ctx, p);
  bool done = false;
  if (!entry.event) {
    r::Move move;
    if (!r::Decode(entry, move)) {
      error = "it is no Orbfall move";
      return false;
    }
    if (move.kind == r::Move::Kind::Drop && state == State::Waiting) {
      // The recorded move holds just the column, so a tap replays it even if the player dragged
      // the ball there.
      ctx.driver.Tap(p.board->TilePosition(move.column, 4));
      done = true;
    } else if (move.kind == r::Move::Kind::Bomb &&
               (state == State::Waiting || state == State::BombWait)) {
      done = PressBomb(ctx, p);
      // The bomb button (and the bomb's coins-for-an-ad) comes back only once the last bomb is
      // 10 s of the session's clock old; the player took longer over the moves than the replay.
      // Only when the record wants either within 30 entries: time let pass brings the scene's own
      // gifts sooner than the player met them.
      bool soon = false;
      // Looks at the next 30 entries or up to the record's end: for entry index 10 that is 11 to
      // 40.
      for (size_t at = index + 1; at < record.entries.size() && at <= index + 30; ++at) {
        r::Move m;
        r::Event e;
        const rules::Entry& later = record.entries[at];
        soon = soon || (!later.event && r::Decode(later, m) && m.kind == r::Move::Kind::Bomb) ||
               (later.event && r::Decode(later, e) && e.kind == r::Event::Kind::AdCoins);
      }
      // Stops as soon as the button's interval has passed since the last press, and at twice that
      // interval at the latest, so a replay cannot hang here.
      if (done && soon)
        ctx.driver.RunUntil(
            [&] {
              return static_cast<float>(ctx.engine.clock().Time()) -
                         p.manager->bombButtonClickedTime >
                     ConstantValues::bombButtonClickedTimeController;
            },
            2 * ConstantValues::bombButtonClickedTimeController);
    }
  } else {
    r::Event event;
    if (!r::Decode(entry, event)) {
      error = "it is no Orbfall event";
      return false;
    }
    switch (event.kind) {
      case r::Event::Kind::Continue:
        // The tests run from left to right: the UI is known to exist before the panel is asked for
        // its offer, and the ad is taken only when it is offered.
        done = state == State::GameOverPanel && p.ui && PanelPilot::AdContinueOffered(*p.ui) &&
               _pilot.TakeAdContinue(ctx, *p.ui);
        break;
      case r::Event::Kind::AdCoins:
        done = state == State::Waiting && TakeBombForAd(ctx, p);
        break;
      case r::Event::Kind::LevelUpReward:
      case r::Event::Kind::Resumed:
        // The reward came with the level-up panel of the move before; a resumed session is
        // where the scene's own random stream stands.
        done = true;
        break;
      case r::Event::Kind::GiftCoin:
        // The gift the scene gave by itself lands on its button a moment later.
        done = WaitForRecorded(ctx, *this, index, 2 * gift_Bomb::kLifeSeconds);
        break;
      default:
        error = "an outside event of a kind a replay does not play (a rating reward)";
        return false;
    }
  }
  // Also reached when the entry does not fit the state, such as a drop while the full board waits
  // for a bomb: none of the branches ran, so `done` is still false.
  if (!done) {
    error = "the scene does not take it here";
    return false;
  }
  // Lets the chain and its panels finish, so that the next entry starts on a quiet board.
  return settled();
}

}  // namespace bots
