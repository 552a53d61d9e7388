/*
 * Plays Block Stack by touching the moving row to stop it, and holds the scene against a second
 * copy of the game kept by the rules. Begin and Restart bring up a moving row and start the rules
 * from the scene's own record; after that Play waits for the scene to settle, touches, waits again
 * and feeds the new record entries to the rules. Check then compares board, numbers and saves with
 * what the rules and the scene's lists say. The rules' state and the count of entries taken are
 * shared by these steps, so PlayRules must run after the scene has settled and before Check.
 * ReplayEntry drives the same touches from a recorded game instead of from chance.
 */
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

// Turned into loop passes at 60 frames a second: 120 s gives 7200 passes in Settle and Restart.
constexpr double kRowSettleSeconds = 120;
constexpr int kRowStartFrames = 30;
// The game-over routine shows its panel 1.5 s after the last stop; a game that neither plays nor
// shows a panel for longer than this is over.
constexpr int kOverFrames = 150;
// The longest an aimed touch waits for the row to stand over the stack.
constexpr int kAimFrames = 600;

std::string Cell(BoardPosition c) {
  return "(" + std::to_string(c.x) + "," + std::to_string(c.y) + ")";
}

}  // namespace

// Short aims fewer touches and seldom takes the slider's ad, so its games tend to end sooner;
// other styles keep the defaults.
BlockStackBot::Odds BlockStackBot::OddsFor(BotStyle style) {
  Odds odds;
  if (style == BotStyle::Short) {
    odds.aim = 15;
    odds.panels.sliderReward = 20;
  }
  return odds;
}

// The touch button is searched among inactive objects as well, so it is found even while the game
// has it switched off.
BlockStackBot::Parts BlockStackBot::Find(BotContext& ctx) const {
  return _parts.Get(ctx, [](engine::Scene& scene, Parts& p) {
    FindEach(scene, p.manager, p.game, p.board, p.prefs, p.ui);
    p.touchButton = scene.FindIncludingInactive("TouchButton");
  });
}

// The order of the tests matters: an ad covers a panel, and a panel can show while the game no
// longer plays, so Over is reported only when neither is up. Moving is returned only with a
// controller present, which callers rely on before they use it.
BlockStackBot::State BlockStackBot::StateOf(BotContext& ctx, const Parts& p) const {
  if (!p) return State::Busy;
  if (PanelPilot::FullScreenAdShows(ctx)) return State::Interrupted;
  if (auto* panel = PanelPilot::OpenPanel(*p.ui))
    return panel == p.ui->_gameOverPanelXSliderli ? State::SliderPanel : State::Interrupted;
  if (!p.manager->_isGamePlaying) return State::Over;
  BlocksController_BlockStack* c = p.game->blocksController();
  // A row can be stopped only when no touch is pending, the row has blocks and the count of moving
  // blocks is back at zero; otherwise the state is Busy.
  if (c && !c->_isTouchButtonPressed && !c->_activeBlocksList.empty() && c->_movingBlockCount == 0)
    return State::Moving;
  return State::Busy;
}

// Runs frames until a row can be touched, the slider panel shows or the game has been over long
// enough. Other panels and ads are answered by the pilot on the way. On a timeout it returns false
// and leaves the reason in _stuck.
bool BlockStackBot::Settle(BotContext& ctx, PanelPilot::Want want) {
  int limit = static_cast<int>(kRowSettleSeconds * 60), overFor = 0;
  for (int frame = 0; frame < limit; ++frame) {
    Parts p = Find(ctx);
    State state = StateOf(ctx, p);
    // Counts Over in a row and starts again at any other state, so the short gap before a
    // game-over panel does not pass for the end. The 151st Over in a row ends the wait, about 2.5
    // s at 60 frames a second.
    overFor = state == State::Over ? overFor + 1 : 0;
    if (state == State::Moving || state == State::SliderPanel || overFor > kOverFrames) return true;
    if (state == State::Interrupted && _pilot.Step(ctx, *p.ui, want)) continue;
    ctx.driver.Frames(1);
  }
  _stuck = "no row moved and no game-over panel showed within " +
           std::to_string(static_cast<int>(kRowSettleSeconds)) + " s";
  return false;
}

// Call it only in state Moving, since the controller is used unchecked. It returns false without
// touching when the row stops being touchable during the wait; steps is set only just before the
// press.
bool BlockStackBot::Touch(BotContext& ctx, const Parts& p, long& steps) {
  BlocksController_BlockStack* c = p.game->blocksController();
  bool aim = ctx.Chance(_odds.aim);
  // One step of the row in frames, at least 1. With a wait of 0.25 s that is 15 frames, so an
  // unaimed touch comes after at most 30 frames. An aimed one that never finds its moment still
  // touches once kAimFrames have run.
  int stepFrames = std::max(1, static_cast<int>(std::lround(c->_movementWaitTime * 60)));
  int wait = aim ? kAimFrames : ctx.Range(0, 2 * stepFrames);
  for (int frame = 0; frame < wait; ++frame) {
    if (StateOf(ctx, p) != State::Moving) return false;
    // Aimed: where the rules keep the whole row.
    if (aim && _rulesStarted && c->_stepsTaken > 0 &&
        blockstack::rules::StaysAfter(_rules, c->_stepsTaken) == _rules.rowBlocks)
      break;
    ctx.driver.Frames(1);
  }
  if (StateOf(ctx, p) != State::Moving) return false;
  // Read right before the press, with no frame in between, so that the number can be matched with
  // the stop the scene records.
  steps = c->_stepsTaken;
  return PressObject(ctx, p.touchButton);
}

// Sets the rules to the start of the running game's record, then plays the entries it already
// holds. _rulesStarted stays false when this fails, which turns off the rules' part of later
// checks.
void BlockStackBot::StartRules(BotContext& ctx) {
  namespace r = blockstack::rules;
  Parts p = Find(ctx);
  _rulesStarted = false;
  std::string why;
  if (!p || !p.game->recording) {
    _moveFailures.push_back("the running game keeps no record");
    return;
  }
  if (!r::StartOf(p.game->record, _rules, &why)) {
    _moveFailures.push_back("the record's start is no game: " + why);
    return;
  }
  _entriesTaken = 0;
  _rulesStarted = true;
  PlayRules(p, nullptr);
}

// Plays the record entries from _entriesTaken on through the rules. With a move given, exactly one
// recorded stop must appear and equal it; with null, recorded stops are accepted as they come.
void BlockStackBot::PlayRules(const Parts& p, const blockstack::rules::Move* move) {
  namespace r = blockstack::rules;
  if (!_rulesStarted || !p) return;
  const auto& entries = p.game->record.entries;
  std::vector<r::Step> steps;
  bool moveSeen = move == nullptr;
  // After one mismatch the rules' state can't be trusted to match the scene, so following stops
  // until StartRules runs again; one fault is not reported over and over.
  auto fail = [&](std::string what) {
    _moveFailures.push_back(std::move(what));
    _rulesStarted = false;
  };
  for (; _entriesTaken < entries.size(); ++_entriesTaken) {
    std::string why;
    r::Move recorded;
    r::Event event;
    steps.clear();
    if (r::Decode(entries[_entriesTaken], recorded)) {
      // Without a stop of the bot's own, a recorded stop came from a touch that went through a
      // panel's button to the touch area as the row began: it is played as recorded.
      if (move && (moveSeen || !(recorded == *move)))
        return fail("the scene recorded a stop after " + std::to_string(recorded.steps) +
                    " steps, the bot touched after " + std::to_string(move->steps));
      moveSeen = true;
      if (!r::Legal(_rules, recorded, &why)) return fail("the rules refuse the bot's stop: " + why);
      r::Apply(_rules, recorded, steps);
    } else if (r::Decode(entries[_entriesTaken], event) && r::Legal(_rules, event, &why)) {
      r::Apply(_rules, event, steps);
    } else {
      return fail("the scene recorded an event the rules refuse: " + why);
    }
  }
  if (!moveSeen) fail("the scene did not record the bot's stop");
}

// Builds a rules state from the scene's blocks and compares it with _rules. It expects a settled
// scene, with every recorded entry already played by PlayRules.
void BlockStackBot::CheckRules(BotContext& ctx, const Parts& p,
                               std::vector<std::string>& failures) const {
  namespace r = blockstack::rules;
  BlocksController_BlockStack* c = p.game->blocksController();
  if (!_rulesStarted || !c) return;
  r::State scene;
  for (const BlockBS* block : c->_blocksList)
    scene.blocks.push_back(
        {{block->_position.x, block->_position.y}, block->_imageX && block->_imageX->activeSelf()});
  scene.rowBlocks = static_cast<int>(c->_activeBlocksList.size());
  // A moving row stands where the rules put it after the steps it took.
  r::State said = _rules;
  // The steps are applied to the copy only: _rules keeps the row at its start, and the stop brings
  // its own step count when it is played later.
  if (p.manager->_isGamePlaying && said.rowBlocks > 0) {
    const std::vector<r::Cell> at = r::RowAfter(said, c->_stepsTaken);
    // The row's blocks are the last ones in the list: with 10 blocks and a row of 3, first is 7
    // and entries 7 to 9 get the new cells.
    const size_t first = said.blocks.size() - static_cast<size_t>(said.rowBlocks);
    for (size_t i = 0; i < at.size(); ++i) said.blocks[first + i].at = at[i];
  }
  if (scene.blocks != said.blocks || scene.rowBlocks != said.rowBlocks)
    failures.push_back("the board is not the rules' board:\n" + r::BoardText(scene) +
                       "the rules say:\n" + r::BoardText(said));
  auto differs = [&](const char* what, int64_t shown, int64_t said) {
    if (shown != said)
      failures.push_back(std::string(what) + " is " + std::to_string(shown) + ", the rules say " +
                         std::to_string(said));
  };
  differs("the score", p.manager->score, _rules.score);
  differs("the level", p.manager->Level, _rules.level);
  differs("the row number", p.game->rowNumber, _rules.rowNumber);
  differs("the game-over flag", !p.manager->_isGamePlaying, _rules.over);
  // An extra or missing draw shows up here even while the board still agrees, before it makes
  // later rows differ.
  differs("the count of draws from the random source",
          static_cast<int64_t>(ctx.engine.random().Draws()),
          static_cast<int64_t>(_rules.random.Draws()));
  if (c->_movementWaitTime != _rules.wait)
    failures.push_back("the row waits " + std::to_string(c->_movementWaitTime) +
                       " s a step, the rules say " + std::to_string(_rules.wait));
}

// Gives an empty string when there is no game or it keeps no record.
std::string BlockStackBot::RecordBytes(BotContext& ctx) const {
  Parts p = Find(ctx);
  return p && p.game->recording ? p.game->record.Encode() : std::string();
}

bool BlockStackBot::Begin(BotContext& ctx, std::vector<std::string>& failures, std::string& error) {
  ctx.driver.Frames(kRowStartFrames);
  if (!Find(ctx)) {
    error = "the scene " + SceneName() + " has no Block Stack game in it";
    return false;
  }
  // Block Stack keeps no board, so there is never a game to continue: the bot starts a new one.
  if (!Restart(ctx, error)) return false;
  Check(ctx, failures);
  return true;
}

// Answers panels until a row moves, then starts the rules on that game. A row that already moves
// on entry is taken as the game to play.
bool BlockStackBot::Restart(BotContext& ctx, std::string& error) {
  int limit = static_cast<int>(kRowSettleSeconds * 60);
  for (int frame = 0; frame < limit; ++frame) {
    Parts p = Find(ctx);
    State state = StateOf(ctx, p);
    if (state == State::Moving) {
      StartRules(ctx);
      return true;
    }
    // A pass that pressed something runs no extra frame here. The menu button is held back for the
    // first 150 passes, to give a game-over panel time to show.
    bool pressed = false;
    if (state == State::Interrupted || state == State::SliderPanel)
      pressed = _pilot.Step(ctx, *p.ui, PanelPilot::Want::NewGame);
    else if (state == State::Over && frame > kOverFrames)
      pressed = PressObject(ctx, p.ui->menuBtn);
    if (!pressed) ctx.driver.Frames(1);
  }
  error =
      "no new game started within " + std::to_string(static_cast<int>(kRowSettleSeconds)) + " s";
  return false;
}

GameBot::Outcome BlockStackBot::Play(BotContext& ctx) {
  if (!Settle(ctx, PanelPilot::Want::Play)) return Outcome::Stuck;
  Parts p = Find(ctx);
  switch (StateOf(ctx, p)) {
    // Refusing the offer, by chance or because its button can't be pressed, ends the game for the
    // caller. A taken offer goes on below, where the recorded continue is played through the
    // rules.
    case State::SliderPanel: {
      engine::GameObject* group = p.ui->_gameOverPanelXSliderliRewardedAdFoundGroup;
      if (!ctx.Chance(_odds.panels.sliderReward) ||
          !PressObject(ctx, FindButton(group, "rewardedAdButton")))
        return Outcome::GameOver;
      break;
    }
    case State::Moving: {
      long steps = 0;
      // No touch happened, so the code below settles and plays whatever was recorded, without
      // expecting a stop.
      if (!Touch(ctx, p, steps)) break;
      if (!Settle(ctx, PanelPilot::Want::Play)) return Outcome::Stuck;
      blockstack::rules::Move stop{steps};
      // The parts are looked up again because frames ran since p was found.
      PlayRules(Find(ctx), &stop);
      return Outcome::Moved;
    }
    default:
      return Outcome::GameOver;
  }
  if (!Settle(ctx, PanelPilot::Want::Play)) return Outcome::Stuck;
  PlayRules(Find(ctx), nullptr);
  return Outcome::Moved;
}

// The level, saves and block lists are checked in any state; the rules, tile positions and stray
// blocks only once the scene has settled, as they may differ for a while in between.
void BlockStackBot::Check(BotContext& ctx, std::vector<std::string>& failures) {
  Parts p = StartCheck(ctx, failures, "Block Stack game");
  if (!p) return;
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
  // Checked from the first row on, unlike the saved score and level. The best may lie above the
  // current level, but not below it.
  if (p.prefs->GetBestLevel() < p.manager->Level)
    failures.push_back("the best level saved is " + std::to_string(p.prefs->GetBestLevel()) +
                       " below the level " + std::to_string(p.manager->Level));

  BlocksController_BlockStack* c = p.game->blocksController();
  if (!c) return;
  State state = StateOf(ctx, p);
  bool settled = state != State::Busy && state != State::Interrupted;
  if (settled) CheckRules(ctx, p, failures);
  std::set<std::pair<int, int>> cells;
  std::set<const BlockBS*> listed;
  for (const BlockBS* block : c->_blocksList) {
    listed.insert(block);
    BoardPosition at = block->_position;
    std::string name = "block '" + block->gameObject().name + "' at " + Cell(at);
    if (!p.board->Contains(at)) {
      failures.push_back(name + " is outside the " + std::to_string(p.board->width) + " x " +
                         std::to_string(p.board->height) + " board");
      // A block off the board has no tile to compare with. It is already in listed, so it is not
      // reported again as missing from the board.
      continue;
    }
    if (!cells.insert({at.x, at.y}).second) failures.push_back(name + " shares its cell");
    // While blocks are still moving their pictures may be between tiles, so only cells are checked
    // then.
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
  // Finds blocks the controller has lost track of. Those already being destroyed are passed over,
  // since they can still be found in the scene.
  for (const BlockBS* block : ctx.scene().FindObjectsOfType<BlockBS>())
    if (!block->gameObject().IsDestroying() && !listed.count(block))
      failures.push_back("block '" + block->gameObject().name + "' is in the scene but not on " +
                         "the board");
}

// Replays one entry: a continue through the slider panel, a stop by touching at the recorded step.
// It returns false with the reason in error when the scene can't follow.
bool BlockStackBot::ReplayEntry(BotContext& ctx, const ::rules::Record& record, size_t index,
                                std::string& error) {
  namespace r = blockstack::rules;
  // The game-over slider's continue is taken when the record's next entry (or this one) is that
  // continue, once the slider stands at the blocks it gave.
  PanelPilot::Odds odds = _replayOdds;
  for (size_t at : {index + 1, index}) {
    r::Event next;
    if (at < record.entries.size() && record.entries[at].event &&
        r::Decode(record.entries[at], next)) {
      odds.sliderReward = 100;
      odds.sliderValue = next.blocks;
      break;
    }
  }
  // Set anew for each entry from a copy of _replayOdds, so a slider value aimed at one continue
  // does not carry over to later entries.
  _pilot.SetOdds(odds);
  auto settled = [&] {
    if (Settle(ctx, PanelPilot::Want::Play)) return true;
    error = _stuck;
    return false;
  };
  if (!settled()) return false;
  Parts p = Find(ctx);
  r::Move move;
  const ::rules::Entry& entry = record.entries[index];
  // A continue: the game-over slider's offer is taken (the panels' answers above aim it) and its
  // ad watched, until the row moves again; the replayer checks the scene recorded it.
  if (entry.event) {
    // If the row already moves, the loop does not run and the entry passes without a press.
    const int limit = static_cast<int>(kSettleSeconds * 60);
    for (int frame = 0; frame < limit && StateOf(ctx, p) != State::Moving; ++frame)
      if (!p.ui || !_pilot.Step(ctx, *p.ui, PanelPilot::Want::Play)) ctx.driver.Frames(1);
    if (StateOf(ctx, p) != State::Moving) {
      error = "the game over did not offer the slider's continue";
      return false;
    }
    return true;
  }
  if (!r::Decode(entry, move)) {
    error = "it is no Block Stack move";
    return false;
  }
  // The touch comes when the moving row has walked the recorded steps.
  BlocksController_BlockStack* c = p.game->blocksController();
  const int limit = static_cast<int>(kSettleSeconds * 60);
  // For a recorded stop at 5 the loop runs frames while the row has taken 0 to 4 steps. The state
  // is tested first, so c is read only when a controller exists.
  for (int frame = 0;
       frame < limit && StateOf(ctx, p) == State::Moving && c->_stepsTaken < move.steps; ++frame)
    ctx.driver.Frames(1);
  // The count must match exactly: a row that has already gone on to step 6 can't give a stop at 5,
  // and touching it would lead to another board.
  if (StateOf(ctx, p) != State::Moving || c->_stepsTaken != move.steps ||
      !PressObject(ctx, p.touchButton)) {
    error = "the moving row did not stop at its recorded step " + std::to_string(move.steps);
    return false;
  }
  // Waits for the stop to play out, so the next entry starts from a settled scene.
  return settled();
}

}  // namespace bots
