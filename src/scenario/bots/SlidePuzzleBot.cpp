/*
 * Plays the sliding-block game with a scripted finger and holds the scene against the rules and
 * the save. Play and ReplayEntry work alike: they settle the scene, act on what StateOf reports,
 * and settle again, so that Check meets a board at rest. Check goes from the grid to tile
 * positions, then the rules and the save, and stops after the grid while blocks still move.
 * _rules, _rulesStart and _applied carry the rules' game from one Check to the next, and _stuck
 * carries the reason for a failed slide or settle up to the caller.
 */
#include "scenario/bots/SlidePuzzleBot.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

#include "framework/BoardPosition.h"
#include "framework/PlayerPrefsManager.h"
#include "framework/UI_Manager.h"
#include "games/slidepuzzle/BlockSP.h"
#include "games/slidepuzzle/BlocksController_SlidePuzzle.h"
#include "games/slidepuzzle/Board_SlidePuzzle.h"
#include "games/slidepuzzle/Manager_SlidePuzzle.h"
#include "games/slidepuzzle/SceneRules.h"
#include "games/slidepuzzle/rules/SlideRecord.h"

namespace bots {

namespace {

// World distance from one cell to the next; DoSlide takes its grip point and its longest travel
// from it.
constexpr float kCell = 0.58f;

}  // namespace

// Only the Short style departs from the defaults of Odds. Its bomb chance of 0 concerns a board
// that waits for a move; a lost board that waits for a bomb goes by bombWhenLost, here 30.
SlidePuzzleBot::Odds SlidePuzzleBot::OddsFor(BotStyle style) {
  Odds odds;
  if (style == BotStyle::Short) {
    odds.hammer = 1;
    odds.hammerForAd = 5;
    odds.bomb = 0;
    odds.bombWhenLost = 30;
    odds.lowRows = 85;
    odds.panels.adContinue = 20;
    odds.panels.harderLevel = 90;
  }
  return odds;
}

SlidePuzzleBot::Parts SlidePuzzleBot::Find(BotContext& ctx) const {
  return _parts.Get(ctx, [](engine::Scene& scene, Parts& p) {
    FindEach(scene, p.manager, p.game, p.controller, p.board, p.prefs, p.ui);
  });
}

// The order of the tests decides: a panel outranks the board, and movement outranks game over, so
// a lost board is reported only after its blocks have come to rest. What fits no test is Busy.
SlidePuzzleBot::State SlidePuzzleBot::StateOf(BotContext& ctx, const Parts& p) const {
  if (!p) return State::Busy;
  if (auto panel = PanelStateOf(ctx, p.ui)) return *panel;
  const BlocksController_SlidePuzzle& c = *p.controller;
  // Any one of the three means unrest. The count alone is not enough, since a pending
  // MoveBlocksToUp or a running routine can still act while no block is counted as moving.
  if (c._movingBlockCount > 0 || ctx.engine.scheduler().RoutineCountOf(&c) > 0 ||
      c.IsInvoking("MoveBlocksToUp"))
    return State::Busy;
  if (p.manager->_isGameOver) {
    return LostState(p.ui, *p.manager);
  }
  if (p.manager->_isGamePlaying && c._isBlocksReadyForMoving) return State::Waiting;
  return State::Busy;
}

bool SlidePuzzleBot::Settle(BotContext& ctx, PanelPilot::Want want) {
  return SettleBoard(ctx, want, "the board did not accept a move");
}

void SlidePuzzleBot::BusyDetail(BotContext& ctx, const Parts& p, std::ostream& why) const {
  (void)ctx;
  why << " (moving blocks " << p.controller->_movingBlockCount << ", playing "
      << p.manager->_isGamePlaying << ", over " << p.manager->_isGameOver << ", ready "
      << p.controller->_isBlocksReadyForMoving << ")";
}

// Lists each target column as a slide of its own, so a block with more room is drawn more often in
// Play. Row 0, the preview row, and the top row are left out.
std::vector<SlidePuzzleBot::Slide> SlidePuzzleBot::LegalSlides(const Parts& p) const {
  std::vector<Slide> slides;
  const BlocksController_SlidePuzzle& c = *p.controller;
  int width = p.board->width;
  for (int y = 1; y < p.board->height - 1; ++y)
    for (int x = 0; x < width; ++x) {
      const BlockSP* block = c.BlockAt(x, y);
      if (!block) continue;
      // Leftward the root cell leads, so the offset is just to - x, and the first occupied cell
      // ends the run. A block at x 3 with cells 2 and 1 free and 0 taken gives -1 and -2.
      for (int to = x - 1; to >= 0 && !c.CellAt(to, y); --to) slides.push_back({x, y, to - x});
      // Rightward the block's last cell leads, so its width is taken off. A block 2 wide at x 3
      // looks at cell 5 first: 5 - 3 - 2 + 1 is a slide by 1, and cell 6 gives 2.
      for (int end = x + block->_cellCount; end < width && !c.CellAt(end, y); ++end)
        slides.push_back({x, y, end - x - block->_cellCount + 1});
    }
  return slides;
}

// The slide must start at the root (leftmost) cell of a block on the board. False leaves the
// reason in _stuck; a short drag succeeds when nothing was moved.
bool SlidePuzzleBot::DoSlide(BotContext& ctx, const Parts& p, const Slide& s, bool shortDrag) {
  BlockSP* block = p.controller->BlockAt(s.x, s.y);
  // The block's position is the middle of its root cell, so the finger is shifted to the middle of
  // the whole block: 3 cells give (3 - 1) * 0.58 / 2 = 0.58, one cell to the right.
  engine::Vec2 finger =
      block->gameObject().WorldPosition() + engine::Vec2{(block->_cellCount - 1) * kCell / 2, 0};
  // The finger goes on until the block stands in its target column, as a player watching it
  // does (each step snaps the block a cell ahead of the finger, so the travel a cell takes
  // depends on the finger's pace); a short drag stops well before the first midpoint.
  float direction = s.cells < 0 ? -1.0f : 1.0f;
  // The limit ends a drag whose block never arrives. A slide by 2 may travel 0.58 * 3 = 1.74, one
  // cell more than the distance; the short drag's 0.2 stays under half a cell, 0.29.
  float most = shortDrag ? 0.2f : kCell * (std::abs(s.cells) + 1);
  int target = s.x + s.cells;
  ctx.driver.Down(finger);
  for (float done = 0; done < most && (shortDrag || block->position.x != target);) {
    // Steps of 0.02 to 0.06 vary the finger's pace, and the last one is cut so that the travel
    // does not pass the limit.
    float step = std::min(0.02f * ctx.Range(1, 3), most - done);
    done += step;
    finger.x += direction * step;
    ctx.driver.Move(finger);
  }
  ctx.driver.Up();
  // Read right after the release, before anything settles: a release that counts as a move clears
  // the flag, and it is set again once the board is ready for the next one.
  bool moved = !p.controller->_isBlocksReadyForMoving;
  std::string what =
      "a slide of the block at " + CellName(s.x, s.y) + " by " + std::to_string(s.cells);
  if (shortDrag && moved) {
    _stuck = what + " stopped short of the midpoint, yet it counted as a move";
    return false;
  }
  if (!shortDrag && !moved) {
    _stuck = what + " was not taken";
    return false;
  }
  // A move was made, but it may be another than the one asked for, when the block was held up or
  // went too far.
  if (!shortDrag && block->position.x != s.x + s.cells) {
    _stuck = what + " ended in column " + std::to_string(block->position.x);
    return false;
  }
  return true;
}

bool SlidePuzzleBot::Begin(BotContext& ctx, std::vector<std::string>& failures,
                           std::string& error) {
  Parts p = OpenBoardGame(ctx, "Slide Puzzle game", error);
  if (!p) return false;
  // A loaded board is compared before Settle continues it, while it still stands as it was rebuilt
  // from the save. Faults found here go to failures and do not stop the game.
  if (p.manager->_isLastGameLoaded) {
    CheckGrid(p, failures);
    CheckSaved(p, failures);
  }
  if (!Settle(ctx, PanelPilot::Want::Continue)) {
    error = _stuck;
    return false;
  }
  Check(ctx, failures);
  return true;
}

// Nothing of the rules' game is reset here: CheckRules starts over by itself when the record has
// another start or has become shorter.
bool SlidePuzzleBot::Restart(BotContext& ctx, std::string& error) {
  return RestartBoard(ctx, error, [] {});
}

// One call is one turn: a slide, a tool, or an answer to a lost game. GameOver is returned without
// touching the scene further, which leaves the new game to Restart.
GameBot::Outcome SlidePuzzleBot::Play(BotContext& ctx) {
  if (!Settle(ctx, PanelPilot::Want::Play)) return Outcome::Stuck;
  Parts p = Find(ctx);
  switch (StateOf(ctx, p)) {
    case State::GameOverPanel:
      if (!PanelPilot::AdContinueOffered(*p.ui) || !ctx.Chance(_odds.panels.adContinue))
        return Outcome::GameOver;
      // The ad this brings up is ended by the Settle after the switch.
      _pilot.TakeAdContinue(ctx, *p.ui);
      break;
    case State::Over:
      return Outcome::GameOver;
    case State::BombWait:
      if (!ctx.Chance(_odds.bombWhenLost)) return Outcome::GameOver;
      PressIfUsable(ctx, p.ui->bombBtn);
      break;
    case State::Waiting: {
      // Each of these ends the turn only when the chance falls and the button takes the press. A
      // hammer that is chosen but not usable lets the turn go on to the bomb and then to a slide.
      if (ctx.Chance(_odds.hammerForAd) && PressIfUsable(ctx, p.game->hammerAdButton)) break;
      if (ctx.Chance(_odds.hammer) && PressIfUsable(ctx, p.game->hammerButton)) break;
      if (ctx.Chance(_odds.bomb) && PressIfUsable(ctx, p.ui->bombBtn)) break;
      std::vector<Slide> slides = LegalSlides(p);
      if (slides.empty()) {
        _stuck = "the board accepts a move but no block can slide, and the game is not over";
        return Outcome::Stuck;
      }
      // Keeps only the slides in the highest row that has one: with slides in rows 2, 5 and 5, the
      // two of row 5 remain. The list was not empty, so it cannot become empty here.
      if (ctx.Chance(_odds.lowRows)) {
        int top = 0;
        for (const Slide& s : slides) top = std::max(top, s.y);
        std::erase_if(slides, [top](const Slide& s) { return s.y < top; });
      }
      const Slide& s =
          slides[static_cast<size_t>(ctx.Range(0, static_cast<int>(slides.size()) - 1))];
      // The short drag goes first on the same slide. It must leave the block where it is, so the
      // slide still holds for the full drag that follows.
      if (ctx.Chance(_odds.shortDrag) && !DoSlide(ctx, p, s, true)) return Outcome::Stuck;
      if (!DoSlide(ctx, p, s, false)) return Outcome::Stuck;
      break;
    }
    default:
      break;
  }
  if (!Settle(ctx, PanelPilot::Want::Play)) return Outcome::Stuck;
  return Outcome::Moved;
}

// The grid is checked even while blocks move; the other checks compare places and numbers that
// hold only at rest. Rush and tutorial games are not compared with the save.
void SlidePuzzleBot::Check(BotContext& ctx, std::vector<std::string>& failures) {
  Parts p = StartCheck(ctx, failures, "Slide Puzzle game");
  if (!p) return;
  CheckGrid(p, failures);
  State state = StateOf(ctx, p);
  if (state == State::Busy || state == State::Interrupted) return;
  CheckSettled(p, failures);
  CheckRules(p, failures);
  if (!p.manager->_isRushModeActive && !p.manager->_isTutorialActive) CheckSaved(p, failures);
}

void SlidePuzzleBot::CheckGrid(const Parts& p, std::vector<std::string>& failures) const {
  const BlocksController_SlidePuzzle& c = *p.controller;
  const int width = p.board->width, height = p.board->height;
  // The loops below read every column up to the width, so a wrong count ends the check here.
  if (static_cast<int>(c._boardBlocks.size()) != width ||
      static_cast<int>(c._boardCells.size()) != width) {
    failures.push_back("the grids do not have the board's " + std::to_string(width) + " columns");
    return;
  }
  // Counts the blocks over each cell, worked out from roots and widths alone, to be held against
  // the cells' own occupied marks.
  std::vector<std::vector<int>> covered(width, std::vector<int>(height, 0));
  std::set<const BlockSP*> seen;
  for (int x = 0; x < width; ++x)
    for (int y = 0; y < height; ++y) {
      const BlockSP* b = c.BlockAt(x, y);
      if (!b) continue;
      std::string name = "block '" + b->gameObject().name + "' rooted at " + CellName(x, y);
      if (b->gameObject().IsDestroying()) failures.push_back(name + " was removed but holds it");
      if (!(b->position == BoardPosition{x, y}))
        failures.push_back(name + " takes itself for " + CellName(b->position.x, b->position.y));
      if (!seen.insert(b).second) failures.push_back(name + " is rooted twice");
      // A width that does not fit is not spread over the cells, as it would run past the last
      // column: 3 cells from x 6 on a board 8 wide would need column 8.
      if (b->_cellCount < 1 || b->_cellCount > 4 || x + b->_cellCount > width) {
        failures.push_back(name + " is " + std::to_string(b->_cellCount) + " cells wide");
        continue;
      }
      // Reporting at exactly 2 names a cell once, even when three blocks cover it.
      for (int i = 0; i < b->_cellCount; ++i)
        if (++covered[x + i][y] == 2)
          failures.push_back("cell " + CellName(x + i, y) + " is covered by two blocks");
    }
  for (int x = 0; x < width; ++x)
    for (int y = 0; y < height; ++y) {
      // Cells of the preview row must be marked free even under a block; from row 1 up the mark
      // must follow the cover.
      bool want = y >= 1 && covered[x][y] > 0;
      if (c.CellAt(x, y) != want)
        failures.push_back("cell " + CellName(x, y) + " is marked " +
                           (c.CellAt(x, y) ? "occupied" : "free") + " but " +
                           (covered[x][y] ? "a block covers it" : "no block covers it") +
                           (y == 0 ? " (the preview row)" : ""));
    }
  // The reverse look, from the scene to the grid: it finds blocks that were dropped from the grid
  // but not removed. Those already being destroyed are passed over.
  for (const BlockSP* b : p.board->scene().FindObjectsOfType<BlockSP>())
    if (!b->gameObject().IsDestroying() && !seen.count(b))
      failures.push_back("block '" + b->gameObject().name + "' at " +
                         CellName(b->position.x, b->position.y) + " is on screen but in no grid");
}

// Needs a board at rest, since a block on its way is off its tile. The preview row is not
// compared, and 0.01 of slack is under a fiftieth of a cell.
void SlidePuzzleBot::CheckSettled(const Parts& p, std::vector<std::string>& failures) const {
  const BlocksController_SlidePuzzle& c = *p.controller;
  for (int y = 1; y < p.board->height; ++y)
    for (int x = 0; x < p.board->width; ++x) {
      const BlockSP* b = c.BlockAt(x, y);
      if (!b) continue;
      engine::Vec2 at = b->gameObject().WorldPosition(), tile = p.board->TileWorld(x, y);
      if (std::abs(at.x - tile.x) > 0.01f || std::abs(at.y - tile.y) > 0.01f)
        failures.push_back("block '" + b->gameObject().name + "' rooted at " + CellName(x, y) +
                           " is not on its tile");
    }
}

// Plays only what the record gained since the last check: with 12 entries applied and 14 recorded,
// the entries at index 12 and 13 are played. The scene is compared after the last of them, not
// after each.
void SlidePuzzleBot::CheckRules(const Parts& p, std::vector<std::string>& failures) {
  namespace sprules = slidepuzzle::rules;
  if (!p.game->_isRecording) return;
  const rules::Record& record = p.game->record;
  // Another start or fewer entries than were applied means another game, so the rules begin again
  // from the record's start.
  if (!_rulesPlayed || !(record.start == _rulesStart) || record.entries.size() < _applied) {
    std::string why;
    _rulesPlayed = sprules::StartOf(record, _rules, &why);
    _rulesStart = record.start;
    _applied = 0;
    if (!_rulesPlayed) {
      failures.push_back("the rules cannot start the scene's record: " + why);
      return;
    }
  }
  for (; _applied < record.entries.size(); ++_applied) {
    std::string why;
    if (!sprules::ApplyEntry(_rules, record.entries[_applied], &why)) {
      failures.push_back("entry " + std::to_string(_applied + 1) +
                         " of the scene's record is not legal in the rules: " + why);
      // The rules' state no longer matches the record, so the next check plays it again from the
      // start.
      _rulesPlayed = false;
      return;
    }
  }
  for (std::string& d : slidepuzzle::Differences(_rules, {p.manager, p.game, p.controller}))
    failures.push_back("after " + std::to_string(record.Moves()) + " moves " + d);
}

std::string SlidePuzzleBot::RecordBytes(BotContext& ctx) const {
  Parts p = Find(ctx);
  if (!p || !p.game->_isRecording) return {};
  return p.game->record.Encode();
}

// A block is saved at its root cell alone, as its width and its block index. For a block 3 wide at
// x 2, cell 2 holds the pair and cells 3 and 4 must hold kNone twice.
void SlidePuzzleBot::CheckSaved(const Parts& p, std::vector<std::string>& failures) const {
  const BlocksController_SlidePuzzle& c = *p.controller;
  for (int x = 0; x < p.board->width; ++x)
    for (int y = 0; y < p.board->height; ++y) {
      const BlockSP* b = c.BlockAt(x, y);
      BoardPosition saved = p.prefs->LoadBlockSP({x, y});
      BoardPosition holds =
          b ? BoardPosition{b->_cellCount, b->_blockIndex} : BoardPosition{kNone, kNone};
      if (!(saved == holds))
        failures.push_back("cell " + CellName(x, y) + " is saved as (" + std::to_string(saved.x) +
                           ", " + std::to_string(saved.y) + ") but holds (" +
                           std::to_string(holds.x) + ", " + std::to_string(holds.y) + ")");
    }
  if (p.prefs->GetScore() != p.manager->score)
    failures.push_back("the score is " + std::to_string(p.manager->score) + ", saved " +
                       std::to_string(p.prefs->GetScore()));
  if (p.prefs->GetLevel() != p.manager->Level)
    failures.push_back("the level is " + std::to_string(p.manager->Level) + ", saved " +
                       std::to_string(p.prefs->GetLevel()));
  // A loaded game takes its step from the save only when it is continued.
  if (!p.manager->_isLastGameLoaded && p.prefs->GetZorlukLevel() != c._zorlukLevel)
    failures.push_back("the difficulty step is " + std::to_string(c._zorlukLevel) + ", saved " +
                       std::to_string(p.prefs->GetZorlukLevel()));
  if (p.prefs->GetHammerCoin() != p.game->hammerCoin)
    failures.push_back(std::to_string(p.game->hammerCoin) + " hammer coins are held, saved " +
                       std::to_string(p.prefs->GetHammerCoin()));
}

// Makes one recorded entry happen in the scene, with no random choice of a move. False with an
// error when the scene does not settle or is not in a state that takes the entry.
bool SlidePuzzleBot::ReplayEntry(BotContext& ctx, const ::rules::Record& record, size_t index,
                                 std::string& error) {
  namespace r = slidepuzzle::rules;
  // A level-up panel's slider reward is taken when the record says its panel closed with it.
  PanelPilot::Odds odds = _replayOdds;
  r::Event next;
  // The next entry is looked at ahead of time because the level-up panel opens and is answered
  // while this move settles, so the odds must stand before the move is made. They are 100 or 0,
  // which leaves nothing to chance.
  odds.sliderReward = index + 1 < record.entries.size() && record.entries[index + 1].event &&
                              r::Decode(record.entries[index + 1], next, nullptr) &&
                              next.kind == r::Event::Kind::LevelUpClosed && next.a == 1
                          ? 100
                          : 0;
  _pilot.SetOdds(odds);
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
  if (!entry.event && r::Decode(entry, move, nullptr)) {
    switch (move.kind) {
      // The one move also taken on a lost board, where the game waits for a bomb; the others need
      // a board that waits for a move.
      case r::Move::Kind::Bomb:
        done = (state == State::Waiting || state == State::BombWait) &&
               PressIfUsable(ctx, p.ui->bombBtn);
        break;
      case r::Move::Kind::Hammer:
        done = state == State::Waiting && PressIfUsable(ctx, p.game->hammerButton);
        break;
      case r::Move::Kind::Slide:
        // The record names the target column, DoSlide wants the distance: from x 5 to column 2 is
        // -3.
        done =
            state == State::Waiting && DoSlide(ctx, p, {move.x, move.y, move.to - move.x}, false);
        break;
    }
  } else if (entry.event && r::Decode(entry, event, nullptr)) {
    switch (event.kind) {
      case r::Event::Kind::AdContinue:
        done = state == State::GameOverPanel && PanelPilot::AdContinueOffered(*p.ui) &&
               _pilot.TakeAdContinue(ctx, *p.ui);
        break;
      case r::Event::Kind::Coins:
        done = state == State::Waiting && PressIfUsable(ctx, p.game->hammerAdButton);
        break;
      default:
        // A level-up panel closes while the move before settles; a resumed session goes on.
        done = true;
        break;
    }
  } else {
    error = "it is no Slide Puzzle move or event";
    return false;
  }
  if (!done) {
    error = "the scene does not take it here";
    return false;
  }
  // The entry counts as replayed only when the scene has come to rest; panels and ads it brought
  // up are dealt with on the way.
  return settled();
}

}  // namespace bots
