#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "framework/Manager.h"
#include "framework/UI_Manager.h"
#include "scenario/bots/BoardBot.h"
#include "scenario/bots/GameBot.h"
#include "scenario/bots/PanelPilot.h"

namespace bots {

// What every game's bot shares, so that a bot writes only how it reads its game's state and how
// it moves: the panel pilot, the notes of the last start and of a stuck game, the failures met
// while a move was made (handed over at the next check), the session's level and score, the
// start of every check, and for the board games the settle and restart loops.
//
// `Bot` derives from BotBase<Bot> and gives (to the base: make them protected, or befriend it)
// `Parts Find(BotContext&) const`, whose Parts has `manager`, `ui` and `explicit operator bool`;
// a board game's bot also `BoardState StateOf(BotContext&, const Parts&) const` and
// `void BusyDetail(BotContext&, const Parts&, std::ostream&) const` (what a stuck game was busy
// with).
template <class Bot>
class BotBase : public GameBot {
 public:
  std::string StuckReason() const override { return _stuck; }
  std::string StartNote() const override { return _startNote; }
  int Level(BotContext& ctx) const override {
    auto p = bot().Find(ctx);
    return p ? p.manager->Level : 0;
  }
  int64_t Score(BotContext& ctx) const override {
    auto p = bot().Find(ctx);
    return p ? p.manager->score : 0;
  }
  void PrepareReplay(const ::rules::Record& record) override {
    _replayOdds = PanelPilot::Odds{};
    _replayOdds.watchRewarded = 100;
    _replayOdds.adContinue = 0;
    _replayOdds.sliderReward = 0;
    _replayOdds.rushMode = 0;
    _replayOdds.harderLevel = 0;
    _replayOdds.level = record.start.level;
    _pilot.SetOdds(_replayOdds);
  }

 protected:
  // The longest a move's working out, a rising row or a panel may keep a game from asking for a
  // move, and the frames given to a scene's start (its components wake, delayed start steps).
  static constexpr double kSettleSeconds = 240;
  static constexpr int kStartFrames = 30;

  explicit BotBase(const PanelPilot::Odds& panels) : _pilot(panels) {}

  // The start of every check: the failures met while the last move was made, then the game's
  // parts. None, with a failure, once the game is gone from the scene.
  auto StartCheck(BotContext& ctx, std::vector<std::string>& failures, const std::string& game) {
    for (auto& f : _moveFailures) failures.push_back(std::move(f));
    _moveFailures.clear();
    auto p = bot().Find(ctx);
    if (!p) failures.push_back("the " + game + " is gone from the scene");
    return p;
  }

  // The start of a board game's Begin: the scene's start frames, its tutorial marked done (the
  // bots play the game; the tutorials have tests of their own), the parts found and the start
  // note written ("new game", or the saved game continued). None, with the reason in `error`,
  // when the scene has no such game or opens on its tutorial again.
  auto OpenBoardGame(BotContext& ctx, const std::string& game, std::string& error) {
    ctx.driver.Frames(kStartFrames);
    auto p = bot().Find(ctx);
    if (p && p.manager->_isTutorialActive &&
        !SkipTutorial(ctx, bot().SceneName(), kStartFrames, *p.prefs, error))
      return decltype(p){};
    p = bot().Find(ctx);
    if (!p) {
      error = "the scene " + bot().SceneName() + " has no " + game + " in it";
      return p;
    }
    _startNote = p.manager->_isLastGameLoaded ? ContinuedNote(*p.manager) : "new game";
    return p;
  }

  // A board game: runs frames, taking the panels that interrupt play, until the game waits for
  // the player or is over. False when that does not happen in time, the reason in _stuck
  // ("`what` within N s" and what the game was busy with).
  bool SettleBoard(BotContext& ctx, PanelPilot::Want want, const char* what) {
    int limit = static_cast<int>(kSettleSeconds * 60);
    for (int frame = 0; frame < limit; ++frame) {
      auto p = bot().Find(ctx);
      BoardState state = bot().StateOf(ctx, p);
      if (state == BoardState::Waiting || state == BoardState::BombWait ||
          state == BoardState::GameOverPanel || state == BoardState::Over)
        return true;
      if (state == BoardState::Interrupted && _pilot.Step(ctx, *p.ui, want)) continue;
      ctx.driver.Frames(1);
    }
    auto p = bot().Find(ctx);
    std::ostringstream why;
    why << what << " within " << kSettleSeconds << " s";
    if (p) bot().BusyDetail(ctx, p, why);
    _stuck = why.str();
    return false;
  }

  // A board game: from a finished game to a new one waiting for its first move, through the
  // panels' new-game choice (the menu button opens the settings panel over a lost board).
  template <class Started>
  bool RestartBoard(BotContext& ctx, std::string& error, Started&& started) {
    int limit = static_cast<int>(kSettleSeconds * 60);
    for (int frame = 0; frame < limit; ++frame) {
      auto p = bot().Find(ctx);
      BoardState state = bot().StateOf(ctx, p);
      if (state == BoardState::Waiting) {
        started();
        return true;
      }
      bool pressed = false;
      if (state == BoardState::Interrupted || state == BoardState::GameOverPanel)
        pressed = _pilot.Step(ctx, *p.ui, PanelPilot::Want::NewGame);
      else if ((state == BoardState::Over || state == BoardState::BombWait) && p.ui)
        pressed = PressObject(ctx, p.ui->menuBtn);
      if (!pressed) ctx.driver.Frames(1);
    }
    error = NoNewGame();
    return false;
  }

  static std::string NoNewGame() {
    return "no new game started within " + std::to_string(static_cast<int>(kSettleSeconds)) + " s";
  }

  PanelPilot _pilot;
  PanelPilot::Odds _replayOdds;  // the panel answers of a replay (PrepareReplay)
  std::string _stuck;
  std::string _startNote;
  std::vector<std::string> _moveFailures;

 private:
  const Bot& bot() const { return static_cast<const Bot&>(*this); }
};

}  // namespace bots
