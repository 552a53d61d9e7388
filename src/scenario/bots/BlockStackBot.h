#pragma once

#include "engine/Ref.h"
#include "framework/Manager.h"
#include "scenario/bots/BoardBot.h"
#include "scenario/bots/GameBot.h"
#include "scenario/bots/PanelPilot.h"

class Manager_BlockStack;
class BlocksController_BlockStack;
class Board_BlockStack;
class PlayerPrefsManager;
class UI_Manager;

namespace bots {

// Plays Block Stack: stops each moving row with a touch, either when the row stands right over
// the stack (aimed) or after a random wait, and at game over takes or declines the slider's
// continue for an ad. It predicts what each stop must give (how many blocks stay, the points,
// the next row) and checks it, and after every move that every block is inside the board, on
// its own cell and tile, and that the level equals the row number.
class BlockStackBot : public GameBot {
 public:
  struct Odds {
    int aim = 60;  // the touch waits until the row stands over the stack
    PanelPilot::Odds panels;
  };
  static Odds OddsFor(BotStyle style);

  explicit BlockStackBot(Odds odds) : _odds(odds), _pilot(odds.panels) {}
  BlockStackBot() : BlockStackBot(Odds{}) {}

  std::string SceneName() const override { return "BlockStack"; }
  bool Begin(BotContext& ctx, std::vector<std::string>& failures, std::string& error) override;
  Outcome Play(BotContext& ctx) override;
  bool Restart(BotContext& ctx, std::string& error) override;
  void Check(BotContext& ctx, std::vector<std::string>& failures) override;
  std::string StuckReason() const override { return _stuck; }
  int Level(BotContext& ctx) const override;
  int64_t Score(BotContext& ctx) const override;

 private:
  enum class State {
    Busy,         // a stop is judged, the stack clears down or scrolls, a panel animates
    Moving,       // a row moves and waits for the touch
    SliderPanel,  // the game-over panel with its slider is open
    Over,         // the game is over and nothing is offered
    Interrupted,  // another panel or an ad
  };
  struct Parts {
    Manager* manager = nullptr;
    Manager_BlockStack* game = nullptr;
    Board_BlockStack* board = nullptr;
    PlayerPrefsManager* prefs = nullptr;
    UI_Manager* ui = nullptr;
    engine::GameObject* touchButton = nullptr;
    explicit operator bool() const { return manager && game && board && prefs && ui; }
  };
  // What a stop must give, worked out from the row as it stood when touched.
  struct Expectation {
    int row = 0;
    int64_t score = 0;
    int stays = 0;
    bool sliderOffered = false;
  };

  Parts Find(BotContext& ctx) const;
  State StateOf(BotContext& ctx, const Parts& p) const;
  bool Settle(BotContext& ctx, PanelPilot::Want want);
  // Blocks of the moving row that stand on a cell one of the row was created in.
  int BlocksOnTarget(const Parts& p) const;
  // Waits (aimed or at random) and touches; false when the row never became touchable.
  bool Touch(BotContext& ctx, const Parts& p, Expectation& expect);
  void CheckStop(BotContext& ctx, const Expectation& expect);

  Odds _odds;
  PanelPilot _pilot;
  std::string _stuck;
  std::vector<std::string> _stopFailures;
  PartsCache<Parts> _parts;
};

}  // namespace bots
