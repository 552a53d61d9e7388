#include "scenario/bots/BlockStackBot.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "engine/Math.h"
#include "framework/PlayerPrefsManager.h"
#include "framework/UI_Manager.h"
#include "games/blockstack/BlockBS.h"
#include "games/blockstack/BlocksController_BlockStack.h"
#include "games/blockstack/Board_BlockStack.h"
#include "games/blockstack/Manager_BlockStack.h"

namespace bots {

namespace {

constexpr double kSettleSeconds = 120;
constexpr int kStartFrames = 30;
// The game-over routine shows its panel 1.5 s after the last stop; a game that neither plays nor
// shows a panel for longer than this is over.
constexpr int kOverFrames = 150;
// The longest an aimed touch waits for the row to stand over the stack.
constexpr int kAimFrames = 600;

std::string Cell(BoardPosition c) {
  return "(" + std::to_string(c.x) + "," + std::to_string(c.y) + ")";
}

}  // namespace

BlockStackBot::Odds BlockStackBot::OddsFor(BotStyle style) {
  Odds odds;
  if (style == BotStyle::Short) {
    odds.aim = 15;
    odds.panels.sliderReward = 20;
  }
  return odds;
}

BlockStackBot::Parts BlockStackBot::Find(BotContext& ctx) const {
  return _parts.Get(ctx, [](engine::Scene& scene, Parts& p) {
    FindEach(scene, p.manager, p.game, p.board, p.prefs, p.ui);
    p.touchButton = scene.FindIncludingInactive("TouchButton");
  });
}

BlockStackBot::State BlockStackBot::StateOf(BotContext& ctx, const Parts& p) const {
  if (!p) return State::Busy;
  if (PanelPilot::FullScreenAdShows(ctx)) return State::Interrupted;
  if (auto* panel = PanelPilot::OpenPanel(*p.ui))
    return panel == p.ui->_gameOverPanelXSliderli ? State::SliderPanel : State::Interrupted;
  if (!p.manager->_isGamePlaying) return State::Over;
  BlocksController_BlockStack* c = p.game->blocksController();
  if (c && !c->_isTouchButtonPressed && !c->_activeBlocksList.empty() && c->_movingBlockCount == 0)
    return State::Moving;
  return State::Busy;
}

bool BlockStackBot::Settle(BotContext& ctx, PanelPilot::Want want) {
  int limit = static_cast<int>(kSettleSeconds * 60), overFor = 0;
  for (int frame = 0; frame < limit; ++frame) {
    Parts p = Find(ctx);
    State state = StateOf(ctx, p);
    overFor = state == State::Over ? overFor + 1 : 0;
    if (state == State::Moving || state == State::SliderPanel || overFor > kOverFrames) return true;
    if (state == State::Interrupted && _pilot.Step(ctx, *p.ui, want)) continue;
    ctx.driver.Frames(1);
  }
  _stuck = "no row moved and no game-over panel showed within " +
           std::to_string(static_cast<int>(kSettleSeconds)) + " s";
  return false;
}

int BlockStackBot::BlocksOnTarget(const Parts& p) const {
  BlocksController_BlockStack* c = p.game->blocksController();
  if (!c) return 0;
  const auto& row = c->_activeBlocksList;
  if (p.game->rowNumber == 1) return static_cast<int>(row.size());
  int count = 0;
  for (const BlockBS* block : row)
    for (const BlockBS* other : row)
      if (other->_targetPosition == block->_position) {
        ++count;
        break;
      }
  return count;
}

bool BlockStackBot::Touch(BotContext& ctx, const Parts& p, Expectation& expect) {
  BlocksController_BlockStack* c = p.game->blocksController();
  bool aim = ctx.Chance(_odds.aim);
  int stepFrames = std::max(1, static_cast<int>(std::lround(c->_movementWaitTime * 60)));
  int wait = aim ? kAimFrames : ctx.Range(0, 2 * stepFrames);
  for (int frame = 0; frame < wait; ++frame) {
    if (StateOf(ctx, p) != State::Moving) return false;
    if (aim && BlocksOnTarget(p) == static_cast<int>(c->_activeBlocksList.size())) break;
    ctx.driver.Frames(1);
  }
  if (StateOf(ctx, p) != State::Moving) return false;
  expect.row = p.game->rowNumber;
  expect.score = p.manager->score;
  expect.stays = BlocksOnTarget(p);
  expect.sliderOffered = expect.row >= 11 && !p.manager->isRewardedInterstitialWatched;
  return PressObject(ctx, p.touchButton);
}

void BlockStackBot::CheckStop(BotContext& ctx, const Expectation& e) {
  Parts p = Find(ctx);
  auto& f = _stopFailures;
  int row = p.game->rowNumber;
  if (e.stays == 0) {
    if (row != e.row)
      f.push_back("a stop that kept nothing moved the row number from " + std::to_string(e.row) +
                  " to " + std::to_string(row));
    if (StateOf(ctx, p) != State::SliderPanel) {
      f.push_back("a stop that kept nothing on row " + std::to_string(e.row) +
                  " did not end in the game-over panel");
      return;
    }
    bool offered = Shown(p.ui->_gameOverPanelXSliderliRewardedAdFoundGroup);
    if (offered != e.sliderOffered)
      f.push_back(std::string("the game-over panel after row ") + std::to_string(e.row) +
                  (offered ? " offers" : " does not offer") + " the slider's continue");
    return;
  }
  if (row != e.row + 1)
    f.push_back("a stop that kept " + std::to_string(e.stays) + " blocks on row " +
                std::to_string(e.row) + " led to row " + std::to_string(row));
  int64_t points = static_cast<int64_t>(e.stays) * e.row * 10;
  if (p.manager->score != engine::SaturatingAdd(e.score, points))
    f.push_back("a stop that kept " + std::to_string(e.stays) + " blocks on row " +
                std::to_string(e.row) + " added " + std::to_string(p.manager->score - e.score) +
                " points, not " + std::to_string(points));
  BlocksController_BlockStack* c = p.game->blocksController();
  if (StateOf(ctx, p) == State::Moving && c &&
      static_cast<int>(c->_activeBlocksList.size()) != e.stays)
    f.push_back("the row after a stop that kept " + std::to_string(e.stays) + " blocks has " +
                std::to_string(c->_activeBlocksList.size()));
}

bool BlockStackBot::Begin(BotContext& ctx, std::vector<std::string>& failures, std::string& error) {
  ctx.driver.Frames(kStartFrames);
  if (!Find(ctx)) {
    error = "the scene " + SceneName() + " has no Block Stack game in it";
    return false;
  }
  // Block Stack keeps no board, so there is never a game to continue: the bot starts a new one.
  if (!Restart(ctx, error)) return false;
  Check(ctx, failures);
  return true;
}

bool BlockStackBot::Restart(BotContext& ctx, std::string& error) {
  int limit = static_cast<int>(kSettleSeconds * 60);
  for (int frame = 0; frame < limit; ++frame) {
    Parts p = Find(ctx);
    State state = StateOf(ctx, p);
    if (state == State::Moving) return true;
    bool pressed = false;
    if (state == State::Interrupted || state == State::SliderPanel)
      pressed = _pilot.Step(ctx, *p.ui, PanelPilot::Want::NewGame);
    else if (state == State::Over && frame > kOverFrames)
      pressed = PressObject(ctx, p.ui->menuBtn);
    if (!pressed) ctx.driver.Frames(1);
  }
  error = "no new game started within " + std::to_string(static_cast<int>(kSettleSeconds)) + " s";
  return false;
}

GameBot::Outcome BlockStackBot::Play(BotContext& ctx) {
  if (!Settle(ctx, PanelPilot::Want::Play)) return Outcome::Stuck;
  Parts p = Find(ctx);
  switch (StateOf(ctx, p)) {
    case State::SliderPanel: {
      engine::GameObject* group = p.ui->_gameOverPanelXSliderliRewardedAdFoundGroup;
      if (!ctx.Chance(_odds.panels.sliderReward) ||
          !PressObject(ctx, FindButton(group, "rewardedAdButton")))
        return Outcome::GameOver;
      break;
    }
    case State::Moving: {
      Expectation expect;
      if (!Touch(ctx, p, expect)) break;
      if (!Settle(ctx, PanelPilot::Want::Play)) return Outcome::Stuck;
      CheckStop(ctx, expect);
      return Outcome::Moved;
    }
    default:
      return Outcome::GameOver;
  }
  return Settle(ctx, PanelPilot::Want::Play) ? Outcome::Moved : Outcome::Stuck;
}

int BlockStackBot::Level(BotContext& ctx) const {
  Parts p = Find(ctx);
  return p ? p.manager->Level : 0;
}

int64_t BlockStackBot::Score(BotContext& ctx) const {
  Parts p = Find(ctx);
  return p ? p.manager->score : 0;
}

void BlockStackBot::Check(BotContext& ctx, std::vector<std::string>& failures) {
  for (auto& f : _stopFailures) failures.push_back(std::move(f));
  _stopFailures.clear();
  Parts p = Find(ctx);
  if (!p) {
    failures.push_back("the Block Stack game is gone from the scene");
    return;
  }
  if (p.manager->Level != p.game->rowNumber)
    failures.push_back("the level is " + std::to_string(p.manager->Level) + " on row " +
                       std::to_string(p.game->rowNumber));
  // A new game shows 0 without saving it (Block Stack keeps no game to continue); from the first
  // stacked row on, score and level are saved with every row.
  if (p.manager->Level > 1 && p.prefs->GetScore() != p.manager->score)
    failures.push_back("the score is " + std::to_string(p.manager->score) + ", saved " +
                       std::to_string(p.prefs->GetScore()));
  if (p.manager->Level > 1 && p.prefs->GetLevel() != p.manager->Level)
    failures.push_back("the level is " + std::to_string(p.manager->Level) + ", saved " +
                       std::to_string(p.prefs->GetLevel()));
  if (p.prefs->GetBestLevel() < p.manager->Level)
    failures.push_back("the best level saved is " + std::to_string(p.prefs->GetBestLevel()) +
                       " below the level " + std::to_string(p.manager->Level));

  BlocksController_BlockStack* c = p.game->blocksController();
  if (!c) return;
  State state = StateOf(ctx, p);
  bool settled = state != State::Busy && state != State::Interrupted;
  std::set<std::pair<int, int>> cells;
  std::set<const BlockBS*> listed;
  for (const BlockBS* block : c->_blocksList) {
    listed.insert(block);
    BoardPosition at = block->_position;
    std::string name = "block '" + block->gameObject().name + "' at " + Cell(at);
    if (!p.board->Contains(at)) {
      failures.push_back(name + " is outside the " + std::to_string(p.board->width) + " x " +
                         std::to_string(p.board->height) + " board");
      continue;
    }
    if (!cells.insert({at.x, at.y}).second) failures.push_back(name + " shares its cell");
    if (!settled || c->_movingBlockCount > 0) continue;
    engine::Vec2 pos = block->gameObject().WorldPosition();
    engine::Vec2 tile = p.board->Tile(at)->WorldPosition();
    if (std::abs(pos.x - tile.x) > 0.01f || std::abs(pos.y - tile.y) > 0.01f)
      failures.push_back(name + " is not on its tile");
  }
  for (const BlockBS* block : c->_activeBlocksList)
    if (!listed.count(block))
      failures.push_back("block '" + block->gameObject().name + "' moves but is not on the board");
  if (!settled) return;
  for (const BlockBS* block : ctx.scene().FindObjectsOfType<BlockBS>())
    if (!block->gameObject().IsDestroying() && !listed.count(block))
      failures.push_back("block '" + block->gameObject().name + "' is in the scene but not on " +
                         "the board");
}

}  // namespace bots
