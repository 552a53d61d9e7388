/*
 * Plays the Dice Merge scene through touches and button presses and checks it against the game's
 * rules as it goes. Settle runs frames until StateOf reports a state that asks for a decision;
 * Play then makes one move, settles again and hands the move to FollowRules, which compares the
 * scene with the rules run over its own record. ReplayEntry takes the same path with a recorded
 * move in place of a chosen one. Begin or Restart has to come first, because they set the score
 * base and reset the follower. Broken rules gather in _moveFailures, while _stuck says why a game
 * cannot go on.
 */
#include "scenario/bots/DiceMergeBot.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/Math.h"
#include "framework/BoardPosition.h"
#include "framework/ConstantValues.h"
#include "framework/Manager.h"
#include "framework/PlayerPrefsManager.h"
#include "framework/UI_Manager.h"
#include "framework/UiParts.h"
#include "framework/gift_Bomb.h"
#include "games/dicemerge/Board_DiceMerge.h"
#include "games/dicemerge/Dice.h"
#include "games/dicemerge/Manager_DiceMerge.h"
#include "games/dicemerge/SpawnController_DiceMerge.h"

namespace bots {

namespace {

// A carried offer is held this long before the release, so that it has come to rest.
constexpr double kCarrySeconds = 0.35;

}  // namespace

// Only the Short style departs from the default odds. It crowds the dice together and never seeks
// equal neighbours, so the board fills up and games end early.
DiceMergeBot::Odds DiceMergeBot::OddsFor(BotStyle style) {
  Odds odds;
  if (style == BotStyle::Short) {
    odds.crowd = 80;
    odds.seek = 0;
    odds.bomb = 1;
    odds.bombForAd = 10;
    odds.bombWhenFull = 30;
    odds.panels.adContinue = 20;
    odds.panels.harderLevel = 90;
  }
  return odds;
}

DiceMergeBot::Parts DiceMergeBot::Find(BotContext& ctx) const {
  return _parts.Get(ctx, [](engine::Scene& scene, Parts& p) {
    FindEach(scene, p.manager, p.game, p.board, p.prefs, p.ui);
  });
}

// Gives null for an offer that is being destroyed as well as for a missing one, so an offer the
// board has just taken does not count as waiting.
SpawnController_DiceMerge* DiceMergeBot::Spawner(BotContext& ctx) const {
  engine::GameObject* object = ctx.scene().Find("SpawnController");
  if (!object || object->IsDestroying()) return nullptr;
  return object->GetBehaviour<SpawnController_DiceMerge>();
}

// The order of the tests decides the answer. A panel hides whatever lies behind it, so it comes
// first; moving dice, a blast or a running routine of the game mean that the board is not final
// yet; game over is asked before the offer, since a finished game need not have one. A full board
// is looked at last, and LostState tells which kind of loss it is.
DiceMergeBot::State DiceMergeBot::StateOf(BotContext& ctx, const Parts& p) const {
  if (!p) return State::Busy;
  if (auto panel = PanelStateOf(ctx, p.ui)) return *panel;
  if (p.game->_isDicesMoving || p.game->IsBlasting() ||
      ctx.engine.scheduler().RoutineCountOf(p.game) > 0)
    return State::Busy;
  if (p.manager->_isGameOver) return State::Over;
  SpawnController_DiceMerge* spawner = Spawner(ctx);
  if (!spawner || spawner->_spawnedDices.empty() || spawner->_isDicesRotating) return State::Busy;
  if (!p.manager->_isGamePlaying) return State::Busy;
  if (p.game->GetOddAndEvenEmtyTileCount().first == 0) {
    return LostState(p.ui, *p.manager);
  }
  return State::Waiting;
}

// Sets the base for the score test in Check: from here on the score must equal this base plus the
// points shown by pop-ups. The scene is remembered too, so that points of another scene are not
// mixed in.
void DiceMergeBot::StartCounting(const Parts& p) {
  _scoreAtStart = p.manager->score;
  _popupPoints = 0;
  _popupsSeen.clear();
  _countingScene = &p.manager->scene();
}

void DiceMergeBot::CountPopups(BotContext& ctx) {
  if (ctx.engine.scene() != _countingScene) return;
  for (auto* popup : ctx.scene().FindGameObjectsWithTag("PuanText")) {
    // A pop-up stays for several frames and is met again in each; its serial lets it count once.
    if (!_popupsSeen.insert(popup->Serial()).second) continue;
    engine::TextPart* text = TextInChildren(popup);
    // At least one character must follow the plus sign before the rest is read as a number: "+40"
    // adds 40, while a lone "+" is reported instead.
    if (!text || text->text.size() < 2 || text->text[0] != '+') {
      _moveFailures.push_back("a points pop-up shows '" + (text ? text->text : "") + "'");
      continue;
    }
    _popupPoints += std::stoll(text->text.substr(1));
  }
}

// Steps one frame at a time, because a pop-up that came and went within a longer stretch would be
// missed and Check would then find the score too high.
void DiceMergeBot::Frames(BotContext& ctx, int n) {
  for (int i = 0; i < n; ++i) {
    ctx.driver.Frames(1);
    CountPopups(ctx);
  }
}

// Returns true once the game needs a decision or is over, and false with _stuck set when that
// takes too long. `want` tells the pilot which way to leave the panels that interrupt the game.
bool DiceMergeBot::Settle(BotContext& ctx, PanelPilot::Want want) {
  int limit = static_cast<int>(kSettleSeconds * 60);
  for (int frame = 0; frame < limit; ++frame) {
    CountPopups(ctx);
    Parts p = Find(ctx);
    State state = StateOf(ctx, p);
    if (state == State::Waiting || state == State::BombWait || state == State::GameOverPanel ||
        state == State::Over)
      return true;
    // After a successful pilot step the state is read again without running another frame here,
    // but the round still counts towards the limit, so an endless chain of panels ends as stuck
    // too.
    if (state == State::Interrupted && _pilot.Step(ctx, *p.ui, want)) continue;
    Frames(ctx, 1);
  }
  Parts p = Find(ctx);
  std::ostringstream why;
  why << "the game did not ask for a move within " << kSettleSeconds << " s";
  if (p)
    why << " (resolving " << p.game->_isDicesMoving << ", blasting " << p.game->IsBlasting()
        << ", playing " << p.manager->_isGamePlaying << ", over " << p.manager->_isGameOver
        << ", offer " << (Spawner(ctx) != nullptr) << ")";
  _stuck = why.str();
  return false;
}

// Lists the ways the offer fits on the empty tiles. A single die gives one placement for each
// empty cell, with no turns. A pair is tried with its first die on the cell and the second where
// the rules put it after 0 to 3 turns. cells[i] belongs to die i of the offer, which the search
// for equal neighbours relies on.
std::vector<DiceMergeBot::Placement> DiceMergeBot::Placements(const Parts& p, int dice) const {
  // The pair's second die beside the first, as the rules place it after each turn.
  static const dicemerge::rules::State pair = [] {
    dicemerge::rules::State s;
    s.offer.count = 2;
    return s;
  }();
  std::vector<Placement> out;
  int width = p.manager->_board_XMax, height = p.manager->_board_YMax;
  // The bounds come first because a turned pair's second cell can lie outside the board, for
  // instance at x = -1 beside column 0.
  auto empty = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < width && y < height && !p.game->DiceAt(x, y);
  };
  for (int x = 0; x < width; ++x)
    for (int y = 0; y < height; ++y) {
      if (!empty(x, y)) continue;
      if (dice == 1) {
        out.push_back({0, {{x, y}}});
        continue;
      }
      for (int turns = 0; turns < 4; ++turns) {
        auto cells =
            dicemerge::rules::DropCells(pair, {dicemerge::rules::MoveKind::Drop, x, y, turns});
        if (empty(cells[1].x, cells[1].y))
          out.push_back({turns, {{x, y}, {cells[1].x, cells[1].y}}});
      }
    }
  return out;
}

// Drags the offer so that its middle comes to rest over `centre`, then lets go. The finger goes to
// an offset point: for a centre of (1, 2) it moves to (1.2, 0.5). The result only says whether
// there was an offer to grab; whether the board took it must be read from the offer afterwards.
bool DiceMergeBot::Carry(BotContext& ctx, const Parts& p, engine::Vec2 centre) {
  (void)p;
  SpawnController_DiceMerge* spawner = Spawner(ctx);
  if (!spawner || spawner->_spawnedDices.empty()) return false;
  Dice* first = spawner->_spawnedDices.front().get();
  if (!first) return false;
  ctx.driver.Down(first->gameObject().WorldPosition());
  Frames(ctx, 1);
  // The offer rides 1.5 above and 0.2 left of the finger.
  ctx.driver.Move({centre.x + 0.2f, centre.y - 1.5f});
  Frames(ctx, static_cast<int>(kCarrySeconds * 60));
  ctx.driver.Up();
  Frames(ctx, 1);
  return true;
}

// Turns the pair once by tapping its first die and waits up to 120 frames for the rotation to end.
// The caller must pass an offer that still holds a die. The Ref notices if the offer is destroyed
// while frames run, where a plain pointer would dangle.
bool DiceMergeBot::Turn(BotContext& ctx, SpawnController_DiceMerge& spawner) {
  engine::Ref<SpawnController_DiceMerge> ref(&spawner);
  Dice* first = spawner._spawnedDices.front().get();
  ctx.driver.Tap(first->gameObject().WorldPosition());
  for (int i = 0; i < 120 && ref && ref->_isDicesRotating; ++i) Frames(ctx, 1);
  return ref && !ref->_isDicesRotating;
}

// Makes one drop, sometimes after a deliberate release off the board. False means the game cannot
// go on and _stuck says why; a broken rule that leaves the game playable goes to _moveFailures and
// the result stays true. `done` receives the chosen placement for FollowRules.
bool DiceMergeBot::DropOffer(BotContext& ctx, const Parts& p, dicemerge::rules::Move& done) {
  SpawnController_DiceMerge* spawner = Spawner(ctx);
  if (!spawner) return false;
  // The offer object goes away when the board takes it, so this reference turning empty is the
  // sign of an accepted drop.
  engine::Ref<SpawnController_DiceMerge> offer(spawner);
  int dice = static_cast<int>(spawner->_spawnedDices.size());
  std::vector<Placement> places = Placements(p, dice);
  if (places.empty()) {
    _stuck =
        "an offer of " + std::to_string(dice) + " dice waits but no place on the board takes it";
    return false;
  }
  int dropsBefore = p.manager->_droppedItemCount;

  if (ctx.Chance(_odds.refused)) {
    // Off the board to the left, or below it: the offer must come back untouched.
    engine::Vec2 away = ctx.Chance(50) ? engine::Vec2{-1.98f, 0.5f} : engine::Vec2{0, -2.2f};
    if (dice == 1 && away.y > 0) away = {0, -2.2f};
    Carry(ctx, p, away);
    // An offer that was wrongly taken is gone, so there is nothing left to place and the move ends
    // here.
    if (!offer || p.manager->_droppedItemCount != dropsBefore) {
      _moveFailures.push_back("an offer released off the board was taken");
      return true;
    }
    // The offer's resting place is the origin of its parent, so a refused one must be back at
    // exactly (0, 0).
    engine::Vec2 rest = offer->transform().localPosition;
    if (rest.x != 0 || rest.y != 0) _moveFailures.push_back("a refused offer did not come back");
  }

  // Turns first, when the pair's placement needs them; the chosen placement says how many.
  int turns = 0;
  Placement chosen;
  if (_odds.crowd > 0 && ctx.Chance(_odds.crowd)) {
    // Starting at -1 lets a placement without neighbours win on an empty board, so one is chosen
    // in any case. Among equals the first in the list stays.
    int best = -1;
    for (const Placement& place : places) {
      int around = 0;
      for (BoardPosition c : place.cells)
        for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
          around += p.game->DiceAt(c.x + dx, c.y + dy) != nullptr;
      if (around > best) best = around, chosen = place;
    }
  } else if (ctx.Chance(_odds.seek)) {
    // Next to dice of the same value, where a merge comes.
    std::vector<int> values;
    for (auto& d : spawner->_spawnedDices) values.push_back(d ? d->_value : 0);
    int best = -1;
    std::vector<Placement> bestPlaces;
    for (const Placement& place : places) {
      // Counts the neighbours each die would match. For a pair of 3 and 5, a 3 beside the first
      // cell and a 5 beside the second make 2, while a 5 beside the first cell adds nothing.
      int same = 0;
      for (size_t i = 0; i < place.cells.size(); ++i)
        for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
          const Dice* n = p.game->DiceAt(place.cells[i].x + dx, place.cells[i].y + dy);
          same += n && n->_value == values[i] ? 1 : 0;
        }
      // A better count throws away the earlier candidates and an equal one joins them, so the list
      // ends up holding just the ties for the best and is never empty when the draw below picks
      // from it.
      if (same > best) best = same, bestPlaces.clear();
      if (same == best) bestPlaces.push_back(place);
    }
    chosen = bestPlaces[ctx.Range(0, static_cast<int>(bestPlaces.size()) - 1)];
  } else {
    std::vector<Placement> pick = places;
    // Without the chance of a turn a pair is kept to its unturned placements. When none of those
    // fits, the full list comes back, so that the draw has something to pick from.
    if (dice == 2 && !ctx.Chance(_odds.turn)) {
      std::erase_if(pick, [](const Placement& pl) { return pl.turns != 0; });
      if (pick.empty()) pick = places;
    }
    chosen = pick[ctx.Range(0, static_cast<int>(pick.size()) - 1)];
  }
  turns = chosen.turns;
  done = {dicemerge::rules::MoveKind::Drop, chosen.cells[0].x, chosen.cells[0].y, turns};
  for (int i = 0; i < turns; ++i)
    if (!offer || !Turn(ctx, *offer)) {
      _stuck = "a pair did not finish its turn";
      return false;
    }

  engine::Vec2 centre{0, 0};
  // The middle of the offer must come over the mean of its tiles: the tile itself for a single
  // die, halfway between the two for a pair.
  for (BoardPosition c : chosen.cells) centre += Board_DiceMerge::TileWorldPosition(c.x, c.y);
  centre = centre * (1.0f / static_cast<float>(chosen.cells.size()));
  Carry(ctx, p, centre);
  // The cells were found empty, so an offer that is still there was refused against the rules.
  // Trying again could repeat this for ever, so the game is given up as stuck.
  if (offer) {
    _stuck = "a release over empty tiles at";
    for (BoardPosition c : chosen.cells) _stuck += " " + CellName(c.x, c.y);
    _stuck += " did not take the offer";
    return false;
  }
  // A pair counts as one drop, just like a single die.
  if (p.manager->_droppedItemCount != dropsBefore + 1)
    _moveFailures.push_back("a drop counted " +
                            std::to_string(p.manager->_droppedItemCount - dropsBefore) + " drops");
  return true;
}

bool DiceMergeBot::PressBomb(BotContext& ctx, const Parts& p) {
  return PressIfUsable(ctx, p.ui ? p.ui->bombBtn : nullptr);
}

bool DiceMergeBot::TakeBombForAd(BotContext& ctx, const Parts& p) {
  return PressIfUsable(ctx, p.ui ? p.ui->bombAdBtn : nullptr);
}

// Opens the game and brings it to its first decision. The score base is set before Settle, so that
// points shown on the way are counted.
bool DiceMergeBot::Begin(BotContext& ctx, std::vector<std::string>& failures, std::string& error) {
  Parts p = OpenBoardGame(ctx, "Dice Merge game", error);
  if (!p) return false;
  // A continued game is compared with its save before further frames run, while nothing has had a
  // chance to change either side.
  if (p.manager->_isLastGameLoaded) {
    CheckBoard(p, failures);
    CheckSaved(p, failures);
  }
  StartCounting(p);
  if (!Settle(ctx, PanelPilot::Want::Continue)) {
    error = _stuck;
    return false;
  }
  // A new game set the score to 0 on the way.
  p = Find(ctx);
  // The base is read again only if no points have been counted yet. Otherwise the score already
  // contains them, and a fresh base would add them a second time.
  if (!p.manager->_isLastGameLoaded && _popupPoints == 0) _scoreAtStart = p.manager->score;
  _follower.Reset();
  FollowRules(ctx, std::nullopt);
  Check(ctx, failures);
  return true;
}

// Presses its way through the menu and panels until a game with score 0 waits for a move. A
// waiting game with points is still the old one, so its menu is opened instead. Counting and the
// follower start over only then, which is why frames in between need not collect pop-ups.
bool DiceMergeBot::Restart(BotContext& ctx, std::string& error) {
  int limit = static_cast<int>(kSettleSeconds * 60);
  for (int frame = 0; frame < limit; ++frame) {
    Parts p = Find(ctx);
    State state = StateOf(ctx, p);
    if (state == State::Waiting && p.manager->score == 0) {
      StartCounting(p);
      _follower.Reset();
      FollowRules(ctx, std::nullopt);
      return true;
    }
    bool pressed = false;
    if (state == State::Interrupted || state == State::GameOverPanel)
      pressed = _pilot.Step(ctx, *p.ui, PanelPilot::Want::NewGame);
    else if (p.ui && (state == State::Over || state == State::BombWait || state == State::Waiting))
      pressed = PressObject(ctx, p.ui->menuBtn);
    if (!pressed) ctx.driver.Frames(1);
  }
  error = NoNewGame();
  return false;
}

// Makes one decision and waits for its effects. `move` stays empty when something other than a
// move of the rules happened, such as a continue or coins for an ad, and FollowRules then takes it
// for an outside event.
GameBot::Outcome DiceMergeBot::Play(BotContext& ctx) {
  if (!Settle(ctx, PanelPilot::Want::Play)) return Outcome::Stuck;
  Parts p = Find(ctx);
  using dicemerge::rules::MoveKind;
  std::optional<dicemerge::rules::Move> move;
  switch (StateOf(ctx, p)) {
    case State::GameOverPanel:
      if (!PanelPilot::AdContinueOffered(*p.ui) || !ctx.Chance(_odds.panels.adContinue))
        return Outcome::GameOver;
      _pilot.TakeAdContinue(ctx, *p.ui);
      break;
    case State::Over:
      return Outcome::GameOver;
    case State::BombWait:
      if (!ctx.Chance(_odds.bombWhenFull)) return Outcome::GameOver;
      if (!PressBomb(ctx, p)) {
        _stuck = "the full board waits for a bomb but the bomb button takes no press";
        return Outcome::Stuck;
      }
      move = dicemerge::rules::Move{MoveKind::Bomb};
      break;
    case State::Waiting: {
      // Coins taken for an ad use up this turn: the offer stays where it is and the next call
      // decides about it.
      if (ctx.Chance(_odds.bombForAd) && TakeBombForAd(ctx, p)) break;
      if (p.manager->bombCoin > 0 && ctx.Chance(_odds.bomb) && PressBomb(ctx, p)) {
        move = dicemerge::rules::Move{MoveKind::Bomb};
        break;
      }
      dicemerge::rules::Move drop;
      if (!DropOffer(ctx, p, drop)) return Outcome::Stuck;
      move = drop;
      break;
    }
    default:
      break;
  }
  // Merges and blasts must have run their course before the comparison, or a board in between
  // would be held against the final one of the rules.
  if (!Settle(ctx, PanelPilot::Want::Play)) return Outcome::Stuck;
  FollowRules(ctx, move);
  return Outcome::Moved;
}

std::string DiceMergeBot::RecordBytes(BotContext& ctx) const {
  Parts p = Find(ctx);
  return p && p.game->recording ? p.game->CurrentRecord().Encode() : std::string();
}

// Looks at the scene as it stands, without running frames. The layout of the dice is tested in any
// state, while groups, save and score wait for a settled game, since they may rightly disagree
// while a drop is being resolved.
void DiceMergeBot::Check(BotContext& ctx, std::vector<std::string>& failures) {
  Parts p = StartCheck(ctx, failures, "Dice Merge game");
  if (!p) return;
  CheckBoard(p, failures);
  State state = StateOf(ctx, p);
  if (state == State::Busy || state == State::Interrupted) return;
  CheckResolved(p, failures);
  if (!p.manager->_isTutorialActive && !p.manager->_isRushModeActive) CheckSaved(p, failures);
  // With a base of 120 and pop-ups of +30 and +15 the score must be 165. The sum saturates, so a
  // huge score stops at the limit instead of overflowing.
  if (ctx.engine.scene() == _countingScene &&
      p.manager->score != engine::SaturatingAdd(_scoreAtStart, _popupPoints))
    failures.push_back("the score is " + std::to_string(p.manager->score) +
                       " but the points pop-ups since " + std::to_string(_scoreAtStart) +
                       " add up to " + std::to_string(_popupPoints));
}

// Compares the grid and the dice objects both ways: a die in the grid must know its own cell and
// hold just one, and a die object in the scene must be in the grid, alone in its cell and on its
// tile.
void DiceMergeBot::CheckBoard(const Parts& p, std::vector<std::string>& failures) const {
  int width = p.manager->_board_XMax, height = p.manager->_board_YMax;
  const auto& grid = p.game->_boardDices;
  // The sizes are tested before the cells are read, and a wrong one ends the check, because the
  // loops below go by the manager's width and height.
  if (static_cast<int>(grid.size()) != width) {
    failures.push_back("the grid has " + std::to_string(grid.size()) + " columns");
    return;
  }
  std::set<const Dice*> inGrid;
  for (int x = 0; x < width; ++x) {
    if (static_cast<int>(grid[x].size()) != height) {
      failures.push_back("grid column " + std::to_string(x) + " has " +
                         std::to_string(grid[x].size()) + " rows");
      return;
    }
    for (int y = 0; y < height; ++y) {
      const Dice* dice = p.game->DiceAt(x, y);
      if (!dice) continue;
      std::string name = "die '" + dice->gameObject().name + "' in cell " + CellName(x, y);
      if (dice->_boardPosition.x != x || dice->_boardPosition.y != y)
        failures.push_back(name + " takes itself for " +
                           CellName(dice->_boardPosition.x, dice->_boardPosition.y));
      if (!inGrid.insert(dice).second) failures.push_back(name + " holds a second cell");
    }
  }
  std::set<std::pair<int, int>> cells;
  for (auto* object : p.board->scene().FindGameObjectsWithTag("Dice")) {
    const Dice* dice = object->GetBehaviour<Dice>();
    if (!dice || object->IsDestroying()) continue;
    BoardPosition c = dice->_boardPosition;
    std::string name = "die '" + object->name + "' at " + CellName(c.x, c.y);
    if (c.x < 0 || c.y < 0 || c.x >= width || c.y >= height) {
      failures.push_back(name + " is off the board");
      continue;
    }
    // The grid has room for one die in a cell, so two objects claiming the same cell show up only
    // by collecting the claims of the objects themselves.
    if (!cells.insert({c.x, c.y}).second) failures.push_back(name + " shares its cell");
    if (!inGrid.count(dice)) failures.push_back(name + " is in no cell of the grid");
    engine::Vec2 at = object->WorldPosition(), tile = Board_DiceMerge::TileWorldPosition(c.x, c.y);
    // A die drawn on another layer than its default is taken to be sliding, so its position is not
    // held against the tile.
    bool sliding = object->sprite && object->sprite->layer != dice->defaultLayer;
    if (!sliding && (std::abs(at.x - tile.x) > 0.01f || std::abs(at.y - tile.y) > 0.01f))
      failures.push_back(name + " does not sit on its tile");
  }
}

// Flood-fills the dice of equal value that touch along an edge and reports groups of three or
// more, which the drop should have merged. A pair of equal neighbours may stay. No fill starts
// from a bomb.
void DiceMergeBot::CheckResolved(const Parts& p, std::vector<std::string>& failures) const {
  int width = p.manager->_board_XMax, height = p.manager->_board_YMax;
  std::vector<std::vector<bool>> seen(width, std::vector<bool>(height, false));
  for (int x = 0; x < width; ++x)
    for (int y = 0; y < height; ++y) {
      const Dice* start = p.game->DiceAt(x, y);
      if (!start || seen[x][y] || start->IsBomb()) continue;
      int size = 0;
      std::vector<BoardPosition> todo{{x, y}};
      seen[x][y] = true;
      while (!todo.empty()) {
        BoardPosition c = todo.back();
        todo.pop_back();
        ++size;
        for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
          int nx = c.x + dx, ny = c.y + dy;
          const Dice* d = p.game->DiceAt(nx, ny);
          // The null test must stay first: a neighbour off the board gives no die, and `seen`
          // would otherwise be indexed out of range, for example at -1.
          if (!d || seen[nx][ny] || d->_value != start->_value) continue;
          // Marked when queued, not when taken out, so that a die reached from two sides is not
          // counted twice in the group's size.
          seen[nx][ny] = true;
          todo.push_back({nx, ny});
        }
      }
      if (size >= 3)
        failures.push_back(std::to_string(size) + " connected dice of value " +
                           std::to_string(start->_value) + " from " + CellName(x, y) +
                           " are left after the drop was resolved");
    }
}

void DiceMergeBot::CheckSaved(const Parts& p, std::vector<std::string>& failures) const {
  int width = p.manager->_board_XMax, height = p.manager->_board_YMax;
  for (int x = 0; x < width; ++x)
    for (int y = 0; y < height; ++y) {
      const Dice* dice = p.game->DiceAt(x, y);
      // An empty cell must be saved as kNone, so a die left in the save after it was merged away
      // is found as well.
      int saved = p.prefs->LoadDiceNumber(x, y), holds = dice ? dice->_value : kNone;
      if (saved != holds)
        failures.push_back("cell " + CellName(x, y) + " is saved as " + std::to_string(saved) +
                           " but holds " + std::to_string(holds));
    }
  if (p.prefs->GetScore() != p.manager->score)
    failures.push_back("the score is " + std::to_string(p.manager->score) + ", saved " +
                       std::to_string(p.prefs->GetScore()));
  if (p.prefs->GetLevel() != p.manager->Level)
    failures.push_back("the level is " + std::to_string(p.manager->Level) + ", saved " +
                       std::to_string(p.prefs->GetLevel()));
}

// Copies what the scene shows into a state of the rules, so that the two can be compared field by
// field and the follower can go on from it after a disagreement.
dicemerge::rules::State DiceMergeBot::Mirror(BotContext& ctx, const Parts& p) const {
  namespace r = dicemerge::rules;
  r::State s;
  for (int x = 0; x < r::kWidth; ++x)
    for (int y = 0; y < r::kHeight; ++y) {
      const Dice* dice = p.game->DiceAt(x, y);
      s.cells[x][y] = dice ? dice->_value : r::kNone;
    }
  if (SpawnController_DiceMerge* spawner = Spawner(ctx)) {
    s.offer.count = static_cast<int>(spawner->_spawnedDices.size());
    for (size_t i = 0; i < spawner->_spawnedDices.size() && i < 2; ++i)
      if (const Dice* dice = spawner->_spawnedDices[i].get()) s.offer.values[i] = dice->_value;
  }
  s.score = p.manager->score;
  s.level = p.manager->Level;
  s.combo = p.manager->_comboCount;
  s.bombCoins = p.manager->bombCoin;
  s.maxMerged = p.game->_maxMergedDiceNumber;
  s.droppedItemCount = p.manager->_droppedItemCount;
  s.giftTaken = p.manager->isGet_gift_BombChance;
  s.rush = p.manager->_isRushModeActive;
  s.over = p.manager->_isGameOver;
  // Derived rather than read: a full board in a game that is not over is one waiting for a bomb.
  s.waitingForBomb = !s.over && p.game->GetOddAndEvenEmtyTileCount().first == 0;
  // The move count is carried over from the follower, so it proves nothing about the scene and is
  // not among the compared fields.
  s.moves = _follower.state ? _follower.state->moves : 0;
  s.random = ctx.engine.random();
  return s;
}

// Runs the new part of the scene's record through the rules and compares the result with the
// scene. An empty `played` stands for an outside event. The game must be settled, as the scene is
// read as it is now.
void DiceMergeBot::FollowRules(BotContext& ctx, std::optional<dicemerge::rules::Move> played) {
  namespace r = dicemerge::rules;
  Parts p = Find(ctx);
  if (!p || p.manager->_isTutorialActive || !p.game->recording) return;
  // The scene's record, played through the rules from where the last look left it.
  if (!_follower.Follow(p.game->CurrentRecord(), played, _moveFailures)) {
    // Starting again from what the scene shows keeps one disagreement from being reported anew
    // after later moves.
    _follower.Resync(Mirror(ctx, p));
    return;
  }
  if (!_follower.state) return;

  // What the scene shows must be what its own rules gave it, and that the game its record
  // replays to.
  r::State seen = Mirror(ctx, p);
  std::vector<std::string> differ;
  // Used twice, against the follower's state and against the scene's own rules state; `rules`
  // names the side in the message, so a failure tells which of the two the scene departs from.
  auto compare = [&](const r::State& want, const std::string& rules) {
    if (seen.cells != want.cells)
      differ.push_back("the board shows\n" + r::BoardText(seen) + rules + " give\n" +
                       r::BoardText(want));
    if (seen.offer != want.offer)
      differ.push_back(
          "the offer shows " + std::to_string(seen.offer.count) + " dice (" +
          std::to_string(seen.offer.values[0]) + ", " + std::to_string(seen.offer.values[1]) +
          "), " + rules + " " + std::to_string(want.offer.count) + " (" +
          std::to_string(want.offer.values[0]) + ", " + std::to_string(want.offer.values[1]) + ")");
    auto field = [&](const char* name, int64_t shown, int64_t ruled) {
      if (shown != ruled)
        differ.push_back(std::string(name) + " shows " + std::to_string(shown) + ", " + rules +
                         " give " + std::to_string(ruled));
    };
    field("the score", seen.score, want.score);
    field("the level", seen.level, want.level);
    field("the combo", seen.combo, want.combo);
    field("the bomb coins", seen.bombCoins, want.bombCoins);
    field("the highest merge", seen.maxMerged, want.maxMerged);
    field("the drop count", seen.droppedItemCount, want.droppedItemCount);
    field("the gift bomb", seen.giftTaken, want.giftTaken);
    field("game over", seen.over, want.over);
    field("the wait for a bomb", seen.waitingForBomb, want.waitingForBomb);
  };
  compare(*_follower.state, "the rules");
  compare(p.game->rulesState, "the scene's rules");
  // The random source is compared only when the rest agrees. The same seed with another number of
  // draws means that the next offers could differ although the board still looks right.
  if (differ.empty() && (seen.random.SeedValue() != _follower.state->random.SeedValue() ||
                         seen.random.Draws() != _follower.state->random.Draws()))
    differ.push_back("the scene took other draws than the rules");
  if (differ.empty()) return;
  std::string what = "after ";
  if (played)
    what += played->kind == r::MoveKind::Bomb ? std::string("a bomb")
                                              : "a drop at " + CellName(played->x, played->y) +
                                                    " turned " + std::to_string(played->turns);
  else
    what += "an outside event";
  for (const std::string& d : differ) _moveFailures.push_back(what + ": " + d);
  _follower.Resync(seen);
}

// Plays entry `index` of a record in the scene, settling before it so that the game can take it
// and after it so that the next one can follow. False comes with `error` set.
bool DiceMergeBot::ReplayEntry(BotContext& ctx, const ::rules::Record& record, size_t index,
                               std::string& error) {
  namespace r = dicemerge::rules;
  _pilot.SetOdds(_replayOdds);
  auto settled = [&] {
    if (Settle(ctx, PanelPilot::Want::Play)) return true;
    error = _stuck;
    return false;
  };
  if (!settled()) return false;
  Parts p = Find(ctx);
  const ::rules::Entry& entry = record.entries[index];
  const State state = StateOf(ctx, p);
  bool done = false;
  r::Move move;
  r::Event event;
  if (!entry.event && r::Decode(entry, move)) {
    if (move.kind == r::MoveKind::Bomb) {
      done = (state == State::Waiting || state == State::BombWait) && PressBomb(ctx, p);
      // The bomb's coins-for-an-ad (and the bomb button) come back only once the last bomb is
      // 10 s of the session's clock old; the player took longer over the moves than the replay.
      // The time is let pass when the record wants either within 30 entries (time let pass
      // brings the scene's own gifts sooner than the player met them).
      bool soon = false;
      // For entry 10 this looks at entries 11 to 40, or fewer at the end of the record.
      for (size_t at = index + 1; at < record.entries.size() && at <= index + 30; ++at) {
        r::Move m;
        r::Event e;
        const ::rules::Entry& later = record.entries[at];
        soon = soon || (!later.event && r::Decode(later, m) && m.kind == r::MoveKind::Bomb) ||
               (later.event && r::Decode(later, e) && e.kind == r::EventKind::Coins);
      }
      if (done && soon)
        ctx.driver.RunUntil(
            [&] {
              // Waits on the session's clock instead of a count of frames, because the game
              // measures the age of the last bomb by it. The wait gives up after twice the time
              // needed.
              return static_cast<float>(ctx.engine.clock().Time()) -
                         p.manager->bombButtonClickedTime >
                     ConstantValues::bombButtonClickedTimeController;
            },
            2 * ConstantValues::bombButtonClickedTimeController);
    } else if (state == State::Waiting) {
      // The offer turned as often as recorded, then carried over the cells of that placement.
      SpawnController_DiceMerge* spawner = Spawner(ctx);
      const int dice = spawner ? static_cast<int>(spawner->_spawnedDices.size()) : 0;
      // If no placement matches the recorded cell and turns, `done` stays false and the entry is
      // reported as not taken.
      for (const Placement& place : Placements(p, dice)) {
        if (place.turns != move.turns || place.cells[0].x != move.x || place.cells[0].y != move.y)
          continue;
        engine::Ref<SpawnController_DiceMerge> offer(spawner);
        for (int t = 0; t < move.turns; ++t)
          if (!offer || !Turn(ctx, *offer)) break;
        engine::Vec2 centre{0, 0};
        for (BoardPosition c : place.cells) centre += Board_DiceMerge::TileWorldPosition(c.x, c.y);
        Carry(ctx, p, centre * (1.0f / static_cast<float>(place.cells.size())));
        // As in DropOffer, an offer that has gone is the proof that the board took it.
        done = !offer;
        break;
      }
    }
  } else if (entry.event && r::Decode(entry, event)) {
    switch (event.kind) {
      case r::EventKind::Continue:
        done = state == State::GameOverPanel && PanelPilot::AdContinueOffered(*p.ui) &&
               _pilot.TakeAdContinue(ctx, *p.ui);
        break;
      case r::EventKind::Coins:
        done = state == State::Waiting && TakeBombForAd(ctx, p);
        break;
      // Resuming asks nothing of the scene, so the entry counts as played at once.
      case r::EventKind::Resumed:
        done = true;
        break;
      case r::EventKind::GiftBomb:
        // The gift the scene gave by itself lands on its button a moment later.
        done = WaitForRecorded(ctx, *this, index, 2 * gift_Bomb::kLifeSeconds);
        break;
      default:
        error = "an outside event of a kind a replay does not play";
        return false;
    }
  } else {
    error = "it is no Dice Merge move or event";
    return false;
  }
  if (!done) {
    error = "the scene does not take it here";
    return false;
  }
  return settled();
}

}  // namespace bots
