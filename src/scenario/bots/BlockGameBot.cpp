/*
 * Plays the block game through taps and drags on the scene, and compares what it finds there with
 * the save and with the game's rules. Play waits for the board to settle, classifies the situation
 * with StateOf, picks a drop, bomb or ad by the odds, carries it out and settles again.
 * FollowRules then runs the scene's record through the rules and lists where the scene, read by
 * Mirror, differs. Check compares tiles, pieces and score with the saved values. ReplayEntry
 * performs recorded moves with the same helpers. The follower keeps the rules' state between
 * moves, so it is reset when a game begins.
 */
#include "scenario/bots/BlockGameBot.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "framework/BoardPosition.h"
#include "framework/ConstantValues.h"
#include "framework/PlayerPrefsManager.h"
#include "framework/UI_Manager.h"
#include "games/blockgame/Block.h"
#include "games/blockgame/BlockCell.h"
#include "games/blockgame/BlocksController_BlockGame.h"
#include "games/blockgame/BoardTile.h"
#include "games/blockgame/Board_BlockGame.h"
#include "games/blockgame/Manager_BlockGame.h"
#include "games/blockgame/SpawnedBlocksController.h"

namespace bots {

namespace {

// Frames a carried piece is held still over its place, so that the carry settles on it (the
// carry's smoothing closes all but a thousandth of the way within a fifth of a second).
constexpr int kHoldFrames = 12;

bool SameArt(const BlockSprite& a, const BlockSprite& b) {
  return a.shape == b.shape && a.color == b.color;
}

// Objects already being destroyed are left out, so a piece on its way out is neither offered as a
// move nor counted in a slot.
std::vector<Block*> Pieces(engine::Scene& scene) {
  std::vector<Block*> pieces;
  for (auto* object : scene.FindGameObjectsWithTag("Block"))
    if (!object->IsDestroying())
      if (auto* block = object->GetBehaviour<Block>()) pieces.push_back(block);
  return pieces;
}

}  // namespace

BlockGameBot::Odds BlockGameBot::OddsFor(BotStyle style) {
  Odds odds;
  // This style leans toward drops that clear no line, which fill the board sooner; other styles
  // keep the defaults of Odds.
  if (style == BotStyle::Short) {
    odds.crowd = 85;
    odds.bomb = 1;
    odds.bombWhenLost = 60;
    odds.coinsForAd = 10;
    odds.panels.adContinue = 30;
  }
  return odds;
}

BlockGameBot::Parts BlockGameBot::Find(BotContext& ctx) const {
  return _parts.Get(ctx, [](engine::Scene& scene, Parts& p) {
    FindEach(scene, p.manager, p.game, p.controller, p.board, p.drag, p.prefs, p.ui);
  });
}

// X and Y run in parallel and hold the cells beside the anchor, which is tested by itself: anchor
// (2, 3) with an offset (1, 0) also needs tile (3, 3). A place off the board has no tile and so is
// not empty, and a rotation without offsets fits nowhere.
bool BlockGameBot::Fits(const Parts& p, const Block& block, int rotation,
                        BoardPosition anchor) const {
  const auto& X = block.OffsetsX(rotation);
  const auto& Y = block.OffsetsY(rotation);
  auto empty = [&](int x, int y) {
    BoardTile* t = p.board->Tile(x, y);
    return t && t->isTileEmpty;
  };
  if (X.empty() || !empty(anchor.x, anchor.y)) return false;
  for (size_t j = 0; j < X.size(); ++j)
    if (!empty(anchor.x + X[j], anchor.y + Y[j])) return false;
  return true;
}

// Tries each piece in four rotations at each tile as anchor. The moves hold plain pointers to the
// pieces, so use them before a drop or bomb changes the scene.
std::vector<BlockGameBot::Move> BlockGameBot::LegalMoves(const Parts& p) const {
  std::vector<Move> moves;
  for (Block* block : Pieces(p.board->scene()))
    for (int r = 0; r < 4; ++r) {
      bool turned = r != block->_rotation;
      // A rotation other than the piece's present one needs a rotatable piece and at least one
      // rotate coin.
      if (turned && (!block->isBlockRotatable || p.game->_rotateButtonCoin <= 0)) continue;
      for (int x = 0; x < p.board->width; ++x)
        for (int y = 0; y < p.board->height; ++y)
          if (Fits(p, *block, r, {x, y})) moves.push_back({block, r, {x, y}});
    }
  return moves;
}

// The order of the tests decides the answer: panels come before the board, and running routines
// before the game's flags, so that a board still in motion is not searched for moves.
BlockGameBot::State BlockGameBot::StateOf(BotContext& ctx, const Parts& p) const {
  if (!p) return State::Busy;
  if (auto panel = PanelStateOf(ctx, p.ui)) return *panel;
  if (ctx.engine.scheduler().RoutineCountOf(p.controller) > 0) return State::Busy;
  if (p.manager->_isGameOver) return State::Over;
  if (!p.manager->_isGamePlaying) return State::Over;
  std::vector<Block*> pieces = Pieces(ctx.scene());
  if (pieces.empty()) return State::Busy;
  if (!LegalMoves(p).empty()) return State::Waiting;
  engine::GameObject* bomb = p.ui->bombBtn;
  // No piece fits, but a bomb can still be used, so the game is not lost yet.
  if (Shown(bomb) && bomb->button->interactable && p.manager->bombCoin > 0) return State::BombWait;
  // With neither a move nor a bomb this reads as busy, until the game itself declares that it is
  // over.
  return State::Busy;
}

bool BlockGameBot::Settle(BotContext& ctx, PanelPilot::Want want) {
  return SettleBoard(ctx, want, "the game did not ask for a move");
}

void BlockGameBot::BusyDetail(BotContext& ctx, const Parts& p, std::ostream& why) const {
  why << " (pieces " << Pieces(ctx.scene()).size() << ", playing " << p.manager->_isGamePlaying
      << ", over " << p.manager->_isGameOver << ", bomb coins " << p.manager->bombCoin << ")";
}

// Switches the rotate button on if needed, then taps the piece until it shows the wanted rotation.
// False means that the button could not be pressed, the piece vanished, or four taps did not bring
// it round.
bool BlockGameBot::Turn(BotContext& ctx, const Parts& p, Block& block, int rotation) {
  if (block._rotation == rotation) return true;
  if (!p.game->_isRotateButtonActive && !PressObject(ctx, p.game->_rotateButton)) return false;
  // Held as a Ref and tested on each round, since the frames between taps may destroy the piece.
  engine::Ref<Block> piece = &block;
  for (int tap = 0; tap < 4 && piece && piece->_rotation != rotation; ++tap) {
    ctx.driver.Tap(piece->blokFirstPositon);
    ctx.driver.Frames(1);
  }
  return piece && piece->_rotation == rotation;
}

void BlockGameBot::DragTo(BotContext& ctx, const Parts& p, Block& block, BoardPosition anchor) {
  BlockCell* first = block.Cells().front();
  // Works out where the pointer must go for the piece's first cell to land on the anchor tile: the
  // cell's offset at carrying size, turned with the piece, is taken off the tile's position. For a
  // tile at (3, 4) and an offset of (0.5, 0) the target is (2.5, 2.75).
  engine::Vec2 local = first->gameObject().transform.localPosition;
  engine::Vec2 offset = engine::Rotate(local * p.drag->_touchedBlockSize.x, block.rotationZ);
  engine::Vec2 target =
      Board_BlockGame::TileWorldPosition(anchor.x, anchor.y) - offset - engine::Vec2{0, 1.25f};
  engine::Vec2 from = block.blokFirstPositon;
  ctx.driver.Down(from);
  // The number of steps varies from drop to drop. Counting starts at 1 so that the last step is
  // the target itself: four steps go 0.25, 0.5, 0.75 and 1 of the way.
  int steps = ctx.Range(4, 12);
  for (int i = 1; i <= steps; ++i)
    ctx.driver.Move(engine::Lerp(from, target, static_cast<float>(i) / steps));
  for (int i = 0; i < kHoldFrames; ++i) ctx.driver.Move(target);
  ctx.driver.Up();
  // One frame lets the scene take the release before the caller looks at the board.
  ctx.driver.Frames(1);
}

// Reads the scene into a rules state of its own, so that moves can be tried on it without touching
// the game. It does not fill waitingForBomb; FollowRules carries that over.
blockgame::rules::State BlockGameBot::Mirror(BotContext& ctx, const Parts& p) const {
  namespace r = blockgame::rules;
  r::State s;
  for (int x = 0; x < r::kWidth; ++x)
    for (int y = 0; y < r::kHeight; ++y) {
      BoardTile* t = p.board->Tile(x, y);
      // A filled tile saved as 7 becomes 7; a filled tile whose saved value is outside 1 to 18
      // becomes 1.
      int saved = p.prefs->LoadBoardTile(x, y);
      // The rules need only whether a tile is filled; the saved id is shown where there is one.
      s.tiles[x][y] = !t || t->isTileEmpty ? r::kNone : saved >= 1 && saved <= 18 ? saved : 1;
    }
  for (Block* block : Pieces(ctx.scene()))
    if (block->_spawnPoint >= 0 && block->_spawnPoint < r::kSlots)
      s.slots[static_cast<size_t>(block->_spawnPoint)] = {block->_blockId,
                                                          block->_rotationIlkDeger};
  s.score = p.manager->score;
  s.level = p.manager->Level;
  s.combo = p.controller->_comboCount;
  s.lines = p.controller->_popedBlocksCountForNextLevel;
  s.blocksLevelIndex = p.controller->_blocksLevelIndex;
  s.blockSelector = p.controller->_blockSelector;
  s.rotateCoins = p.game->_rotateButtonCoin;
  s.bombCoins = p.manager->bombCoin;
  s.rush = p.manager->_isRushModeActive;
  s.over = p.manager->_isGameOver;
  // The scene side supplies no move count here, so it comes from the follower, or is 0 before the
  // follower has a state.
  s.moves = _follower.state ? _follower.state->moves : 0;
  // Kept in the state, so draws made while trying a move come from this copy and not from the
  // engine's generator.
  s.random = ctx.engine.random();
  return s;
}

// The rules name a piece by its slot and not by pointer, so the result stays usable after the
// piece is gone.
blockgame::rules::Move BlockGameBot::RulesMove(const Move& move) const {
  return {blockgame::rules::MoveKind::Place, move.block->_spawnPoint, move.anchor.x, move.anchor.y,
          move.rotation};
}

// Plays the move on a fresh mirror and looks for a clear among the steps the rules report; the
// scene is left as it was.
bool BlockGameBot::ClearsLine(BotContext& ctx, const Parts& p, const Move& move) const {
  namespace r = blockgame::rules;
  r::State s = Mirror(ctx, p);
  std::vector<r::Step> steps;
  r::Apply(s, RulesMove(move), steps);
  return std::any_of(steps.begin(), steps.end(),
                     [](const r::Step& step) { return step.kind == r::StepKind::Clear; });
}

void BlockGameBot::FollowRules(BotContext& ctx,
                               const std::optional<blockgame::rules::Move>& played) {
  namespace r = blockgame::rules;
  Parts p = Find(ctx);
  // Without a recording there is nothing to run through the rules, and the tutorial is not
  // followed.
  if (!p || p.manager->_isTutorialActive || !p.game->recording) return;
  // The scene's record, played through the rules from where the last look left it.
  if (!_follower.Follow(p.game->CurrentRecord(), played, _moveFailures)) {
    _follower.Resync(Mirror(ctx, p));
    return;
  }
  if (!_follower.state) return;

  r::State seen = Mirror(ctx, p);
  const r::State& want = *_follower.state;
  std::vector<std::string> differ;
  for (int x = 0; x < r::kWidth; ++x)
    for (int y = 0; y < r::kHeight; ++y)
      if (seen.Empty(x, y) != want.Empty(x, y))
        differ.push_back("tile " + CellName(x, y) + " is " +
                         (seen.Empty(x, y) ? "empty" : "filled") + ", the rules give it " +
                         (want.Empty(x, y) ? "empty" : "filled"));
  for (int slot = 0; slot < r::kSlots; ++slot)
    if (seen.slots[slot] != want.slots[slot])
      differ.push_back("slot " + std::to_string(slot) + " shows piece " +
                       std::to_string(seen.slots[slot].piece) + " turned " +
                       std::to_string(seen.slots[slot].rotation) + ", the rules give " +
                       std::to_string(want.slots[slot].piece) + " turned " +
                       std::to_string(want.slots[slot].rotation));
  // The wide integer takes counters and flags alike; a flag is reported as 0 or 1.
  auto field = [&](const char* name, int64_t shown, int64_t ruled) {
    if (shown != ruled)
      differ.push_back(std::string(name) + " shows " + std::to_string(shown) + ", the rules give " +
                       std::to_string(ruled));
  };
  field("the score", seen.score, want.score);
  field("the level", seen.level, want.level);
  field("the combo", seen.combo, want.combo);
  field("the lines toward the next level", seen.lines, want.lines);
  field("the level's pieces", seen.blocksLevelIndex, want.blocksLevelIndex);
  field("the easy and level draws", seen.blockSelector, want.blockSelector);
  field("the rotate coins", seen.rotateCoins, want.rotateCoins);
  field("the bomb coins", seen.bombCoins, want.bombCoins);
  field("game over", seen.over, want.over);
  // Looked at only when the rest agrees: a board that already differs has its own messages, and
  // differing draws would add nothing to them.
  if (differ.empty() && (seen.random.SeedValue() != want.random.SeedValue() ||
                         seen.random.Draws() != want.random.Draws()))
    differ.push_back("the scene took other draws than the rules");
  if (differ.empty()) return;
  std::string what = "after ";
  if (!played)
    what += "an outside event";
  else if (played->kind == r::MoveKind::Bomb)
    what += "a bomb";
  else
    what += "a drop of slot " + std::to_string(played->slot) + " at " +
            CellName(played->x, played->y) + " turned " + std::to_string(played->rotation);
  for (const std::string& d : differ) _moveFailures.push_back(what + ": " + d);
  // Mirror leaves this field unset, so the rules' value is kept before the follower takes over the
  // scene's state. Starting again from what was seen keeps one difference from being reported
  // after each later move.
  seen.waitingForBomb = want.waitingForBomb;
  _follower.Resync(seen);
}

bool BlockGameBot::PressBomb(BotContext& ctx, const Parts& p) {
  engine::GameObject* bomb = p.ui->bombBtn;
  // The same three conditions under which StateOf reports BombWait; it is also called while drops
  // are still possible, so they are tested again.
  if (!Shown(bomb) || !bomb->button->interactable || p.manager->bombCoin <= 0) return false;
  return PressObject(ctx, bomb);
}

bool BlockGameBot::TakeCoinsForAd(BotContext& ctx, const Parts& p) {
  // The bomb's button is tried first, and one press is enough.
  for (engine::GameObject* button : {p.ui->bombAdBtn, p.game->_rotateCoinAdButton})
    if (PressIfUsable(ctx, button)) return true;
  return false;
}

bool BlockGameBot::Begin(BotContext& ctx, std::vector<std::string>& failures, std::string& error) {
  Parts p = OpenBoardGame(ctx, "Block Game", error);
  if (!p) return false;
  if (!Settle(ctx, PanelPilot::Want::Continue)) {
    error = _stuck;
    return false;
  }
  // The follower is emptied first, so that the new scene is not compared with the game played
  // before. Differences found by FollowRules go to _moveFailures, those of Check to `failures`.
  _follower.Reset();
  FollowRules(ctx, std::nullopt);
  Check(ctx, failures);
  return true;
}

bool BlockGameBot::Restart(BotContext& ctx, std::string& error) {
  // The limit counts rounds of the loop, at 60 to a second.
  int limit = static_cast<int>(kSettleSeconds * 60);
  // A waiting board counts as the new game only after a press has asked for one; before that it is
  // still the old game.
  bool asked = false;
  for (int frame = 0; frame < limit; ++frame) {
    Parts p = Find(ctx);
    State state = StateOf(ctx, p);
    if (asked && (state == State::Waiting || state == State::BombWait)) {
      _follower.Reset();
      FollowRules(ctx, std::nullopt);
      return true;
    }
    bool pressed = false;
    if (state == State::Interrupted || state == State::GameOverPanel) {
      pressed = _pilot.Step(ctx, *p.ui, PanelPilot::Want::NewGame);
      asked = asked || pressed;
    } else if (state != State::Busy && p) {
      // With no panel in the way the menu button is pressed, so that a following round can find a
      // panel with a choice for a new game.
      pressed = PressObject(ctx, p.ui->menuBtn);
      asked = asked || pressed;
    }
    // Time has to pass when nothing could be pressed, or the state would not change from round to
    // round.
    if (!pressed) ctx.driver.Frames(1);
  }
  error = NoNewGame();
  return false;
}

// Makes one step of play. A drop returns from its own case; the ad continue, the coins, a bomb and
// a turn that failed break out to the shared end, which settles and follows the rules with the
// bomb, or with no move at all.
GameBot::Outcome BlockGameBot::Play(BotContext& ctx) {
  if (!Settle(ctx, PanelPilot::Want::Play)) return Outcome::Stuck;
  Parts p = Find(ctx);
  std::optional<blockgame::rules::Move> bomb;
  switch (StateOf(ctx, p)) {
    case State::GameOverPanel:
      // The game ends here unless the panel offers a continue for an ad and the odds take it.
      if (!PanelPilot::AdContinueOffered(*p.ui) || !ctx.Chance(_odds.panels.adContinue))
        return Outcome::GameOver;
      _pilot.TakeAdContinue(ctx, *p.ui);
      break;
    case State::Over:
      return Outcome::GameOver;
    case State::BombWait:
      if (!ctx.Chance(_odds.bombWhenLost)) return Outcome::GameOver;
      // When the press fails `bomb` stays empty, and the rules are followed as for an outside
      // event.
      if (PressBomb(ctx, p)) bomb = blockgame::rules::Move{blockgame::rules::MoveKind::Bomb};
      break;
    case State::Waiting: {
      if (ctx.Chance(_odds.coinsForAd) && TakeCoinsForAd(ctx, p)) break;
      if (ctx.Chance(_odds.bomb) && PressBomb(ctx, p)) {
        bomb = blockgame::rules::Move{blockgame::rules::MoveKind::Bomb};
        break;
      }
      std::vector<Move> moves = LegalMoves(p);
      std::vector<Move> straight;
      for (const Move& m : moves)
        if (m.rotation == m.block->_rotation) straight.push_back(m);
      // Drops that need no turn are preferred. With 30 moves of which 10 are straight, the choice
      // is among the 10 unless the turn odds come up, and then among the 30. If no straight drop
      // exists, the turned ones are used without asking the odds.
      const std::vector<Move>& pool =
          straight.empty() || (ctx.Chance(_odds.turn) && straight.size() != moves.size())
              ? moves
              : straight;
      // Range includes its upper end, hence the - 1.
      Move move = pool[static_cast<size_t>(ctx.Range(0, static_cast<int>(pool.size()) - 1))];
      if (ctx.Chance(_odds.crowd)) {
        // A place that clears no line fills the board soonest (packing the pieces tightly
        // completes lines and makes games longer).
        std::vector<Move> quiet;
        for (const Move& m : pool)
          if (!ClearsLine(ctx, p, m)) quiet.push_back(m);
        // If each drop in the pool clears a line, the first choice stands.
        if (!quiet.empty())
          move = quiet[static_cast<size_t>(ctx.Range(0, static_cast<int>(quiet.size()) - 1))];
      }
      // A piece that could not be turned is not dropped, since the chosen place was tested for the
      // other rotation.
      if (!Turn(ctx, p, *move.block, move.rotation)) break;
      if (ctx.Chance(_odds.badDrop)) {
        // Somewhere it cannot go: every cell over the board and one over a filled tile (a place
        // partly off the board would be moved onto it by the carry's clamp). None such on an
        // empty board: the legal move stands.
        const auto& X = move.block->OffsetsX(move.rotation);
        const auto& Y = move.block->OffsetsY(move.rotation);
        bool found = false;
        for (int x = 0; x < p.board->width && !found; ++x)
          for (int y = 0; y < p.board->height && !found; ++y) {
            bool inside = p.board->Tile(x, y) != nullptr;
            bool blocked = inside && !p.board->Tile(x, y)->isTileEmpty;
            // Stops at the first cell off the board; up to there one filled tile is enough to make
            // the place blocked.
            for (size_t j = 0; j < X.size() && inside; ++j) {
              BoardTile* t = p.board->Tile(x + X[j], y + Y[j]);
              inside = t != nullptr;
              blocked = blocked || (t && !t->isTileEmpty);
            }
            if (inside && blocked) move.anchor = {x, y}, found = true;
          }
      }
      // Built before the drag, because the drop may destroy the piece that `move` points at. After
      // a bad drop was chosen it names that place and not the legal one.
      blockgame::rules::Move played = RulesMove(move);
      DragTo(ctx, p, *move.block, move.anchor);
      if (!Settle(ctx, PanelPilot::Want::Play)) return Outcome::Stuck;
      FollowRules(ctx, played);
      return Outcome::Moved;
    }
    default:
      return Outcome::GameOver;
  }
  if (!Settle(ctx, PanelPilot::Want::Play)) return Outcome::Stuck;
  FollowRules(ctx, bomb);
  return Outcome::Moved;
}

std::string BlockGameBot::RecordBytes(BotContext& ctx) const {
  Parts p = Find(ctx);
  return p && p.game->recording ? p.game->CurrentRecord().Encode() : std::string();
}

void BlockGameBot::Check(BotContext& ctx, std::vector<std::string>& failures) {
  Parts p = StartCheck(ctx, failures, "Block Game");
  if (!p) return;
  State state = StateOf(ctx, p);
  // While the board moves or a panel interrupts, the scene and the save may rightly differ, so
  // nothing is compared.
  if (state == State::Busy || state == State::Interrupted) return;
  // In rush mode and the tutorial the board is not held against the save; the drawing and the
  // slots are still checked.
  bool saves = !p.manager->_isRushModeActive && !p.manager->_isTutorialActive;
  int catalogue = static_cast<int>(p.controller->_blocksAll.size());
  for (int x = 0; x < p.board->width; ++x)
    for (int y = 0; y < p.board->height; ++y) {
      BoardTile* t = p.board->Tile(x, y);
      std::string name = "tile " + CellName(x, y);
      if (t->isTileEmpty && !SameArt(t->ShownSprite(), p.board->_boardTileSprite))
        failures.push_back(name + " is empty but drawn filled");
      if (!t->isTileEmpty && !SameArt(t->ShownSprite(), t->_blockSprite))
        failures.push_back(name + " is filled but not drawn with its piece's sprite");
      if (t->isBlockCellOnTile)
        failures.push_back(name + " is marked under a cell, no piece moves");
      if (!saves) continue;
      int saved = p.prefs->LoadBoardTile(x, y);
      // An empty tile must be saved as kNone and a filled one as an id from 1 to the number of
      // blocks. With 18 blocks, a filled tile saved as 19 is reported.
      if (t->isTileEmpty != (saved == kNone) ||
          (saved != kNone && (saved < 1 || saved > catalogue)))
        failures.push_back(name + " is " + (t->isTileEmpty ? "empty" : "filled") + ", saved " +
                           std::to_string(saved));
    }
  std::vector<Block*> pieces = Pieces(ctx.scene());
  if (pieces.size() > p.controller->_blockSpawnLocations.size())
    failures.push_back(std::to_string(pieces.size()) + " pieces are offered in " +
                       std::to_string(p.controller->_blockSpawnLocations.size()) + " slots");
  // Slots start as kNone, so a slot without a piece is expected to be saved as kNone too.
  std::vector<int> held(p.controller->_blockSpawnLocations.size(), kNone);
  for (Block* block : pieces) {
    std::string name = "piece '" + block->gameObject().name + "'";
    engine::Vec2 at = block->gameObject().WorldPosition();
    // Positions are floats, so a thousandth of a unit is allowed on each axis.
    if (std::abs(at.x - block->blokFirstPositon.x) > 1e-3f ||
        std::abs(at.y - block->blokFirstPositon.y) > 1e-3f)
      failures.push_back(name + " is not at rest in its slot");
    if (block->_spawnPoint < 0 || block->_spawnPoint >= static_cast<int>(held.size())) {
      failures.push_back(name + " names slot " + std::to_string(block->_spawnPoint));
      // The number would index outside `held`, so the piece is left out of the slot comparison.
      continue;
    }
    if (held[static_cast<size_t>(block->_spawnPoint)] != kNone)
      failures.push_back("slot " + std::to_string(block->_spawnPoint) + " holds two pieces");
    held[static_cast<size_t>(block->_spawnPoint)] = block->_blockId;
  }
  if (saves) {
    for (size_t s = 0; s < held.size(); ++s) {
      int saved = p.prefs->LoadBlock(static_cast<int>(s));
      if (saved != held[s])
        failures.push_back("slot " + std::to_string(s) + " holds " + std::to_string(held[s]) +
                           ", saved " + std::to_string(saved));
    }
    if (p.prefs->GetScore() != p.manager->score)
      failures.push_back("the score is " + std::to_string(p.manager->score) + ", saved " +
                         std::to_string(p.prefs->GetScore()));
    if (p.prefs->GetLevel() != p.manager->Level)
      failures.push_back("the level is " + std::to_string(p.manager->Level) + ", saved " +
                         std::to_string(p.prefs->GetLevel()));
  }
}

void BlockGameBot::PrepareReplayStore(PlayerPrefsManager& prefs,
                                      const ::rules::Record& record) const {
  // The first extra value of the record's start is the number of rotate coins; a record without
  // extras leaves the store as it is.
  if (!record.start.extra.empty()) prefs.SetRotateCoin(static_cast<int>(record.start.extra[0]));
}

// Performs one entry of a record: settle, do the move or event through the scene, then settle
// again with odds that give the panels the outcome the record implies. A false return has the
// reason in `error`, and the replay cannot go on from there.
bool BlockGameBot::ReplayEntry(BotContext& ctx, const ::rules::Record& record, size_t index,
                               std::string& error) {
  namespace r = blockgame::rules;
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
  // The entry's flag picks the decoder. An entry that its decoder rejects falls through to the
  // last branch and is refused.
  if (!entry.event && r::Decode(entry, move)) {
    if (move.kind == r::MoveKind::Bomb) {
      done = (state == State::Waiting || state == State::BombWait) && PressBomb(ctx, p);
      // The button comes back (after a move) only once the last bomb is 10 s of the session's
      // clock old: the player took longer over the moves than the replay does, so the replay
      // lets that time pass after each bomb, lest the next bomb of the record find it greyed.
      if (done)
        ctx.driver.RunUntil(
            [&] {
              return static_cast<float>(ctx.engine.clock().Time()) -
                         p.manager->bombButtonClickedTime >
                     ConstantValues::bombButtonClickedTimeController;
            },
            2 * ConstantValues::bombButtonClickedTimeController);
      if (!done) {
        engine::GameObject* bomb = p.ui->bombBtn;
        // Names the first condition that failed, in the order shown, interactable, coin, state.
        error = std::string("the scene does not take it here: the bomb button is ") +
                (!Shown(bomb)                  ? "not shown"
                 : !bomb->button->interactable ? "not to be pressed"
                 : p.manager->bombCoin <= 0    ? "shown, but no bomb coin is held"
                 : state != State::Waiting && state != State::BombWait ? "there, the game busy"
                                                                       : "there") +
                " (bomb coins " + std::to_string(p.manager->bombCoin) + ")";
        return false;
      }
    } else if (state == State::Waiting) {
      // The piece of the slot turned to the recorded rotation, then carried to its place.
      for (const Move& m : LegalMoves(p)) {
        // The recorded move is looked up among the legal ones, so a drop the scene does not allow
        // leaves `done` false and is reported below.
        if (!(RulesMove(m) == move)) continue;
        done = Turn(ctx, p, *m.block, m.rotation);
        if (done) DragTo(ctx, p, *m.block, m.anchor);
        // Stop at the match: the drop changes the pieces that the rest of the list points at.
        break;
      }
    }
  } else if (entry.event && r::Decode(entry, event)) {
    switch (event.kind) {
      case r::EventKind::Continue:
        done = state == State::GameOverPanel && PanelPilot::AdContinueOffered(*p.ui) &&
               _pilot.TakeAdContinue(ctx, *p.ui);
        break;
      case r::EventKind::Coins: {
        if (state != State::Waiting) break;
        // The coins tell which ad was watched: the rotate button's rewarded interstitial, or the
        // bomb's coins-for-an-ad (both may be offered at once).
        const bool interstitial =
            event.bomb == r::kInterstitialBombCoins && event.rotate == r::kInterstitialRotateCoins;
        done =
            interstitial ? PressIfUsable(ctx, p.game->_rotateCoinAdButton) : TakeCoinsForAd(ctx, p);
        // The rotate coins' rewarded interstitial: its button waits a minute of the session's
        // clock, which a replay's fresh scene has not run; the record says it was watched.
        if (!done && interstitial) {
          p.game->RotateAdButtonClicked();
          done = true;
        }
        break;
      }
      case r::EventKind::Resumed:
        // A resume asks nothing of the scene, so the entry counts as done.
        done = true;
        break;
    }
  } else {
    error = "it is no Block Game move or event";
    return false;
  }
  if (!done) {
    error = "the scene does not take it here";
    return false;
  }
  // A level-up panel (after a move) that offers its slider reward shows no continue button:
  // the player took the reward. When its ad was watched to the end the next entry is the
  // reward's coins, as many bomb as rotate coins as the slider stood at; otherwise the ad was
  // closed early. An event's own ad (a continue, coins) is watched to its end.
  PanelPilot::Odds odds = _replayOdds;
  odds.sliderReward = 100;
  if (!entry.event) odds.watchRewarded = 0;
  // The index is tested before the next entry is read. `event` is overwritten here, which is fine
  // because this entry's own event has been handled. If 3 bomb and 3 rotate coins come next, the
  // slider is set to 3 and its ad is watched to the end.
  if (index + 1 < record.entries.size() && record.entries[index + 1].event &&
      r::Decode(record.entries[index + 1], event) && event.kind == r::EventKind::Coins &&
      event.bomb == event.rotate && event.bomb > 0) {
    odds.sliderValue = event.bomb;
    odds.watchRewarded = 100;
  }
  _pilot.SetOdds(odds);
  const bool ok = settled();
  // Put back whether or not the board settled, so that the odds made for this entry do not reach
  // the next one.
  _pilot.SetOdds(_replayOdds);
  return ok;
}

}  // namespace bots
