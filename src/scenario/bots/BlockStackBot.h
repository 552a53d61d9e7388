#pragma once

#include "engine/Ref.h"
#include "framework/Manager.h"
#include "games/blockstack/rules/Rules.h"
#include "scenario/bots/BoardBot.h"
#include "scenario/bots/BotBase.h"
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
// continue for an ad. It plays every stop through Block Stack's rules as well, and after every
// move checks that the scene shows what the rules say (every block and its mark, the moving
// row, the row number, level, score, speed, where the random stream stands), that the scene
// recorded the stop, and that every block is on its own cell and tile.
class BlockStackBot : public BotBase<BlockStackBot> {
 public:
  struct Odds {
    int aim = 60;  // the touch waits until the row stands over the stack
    PanelPilot::Odds panels;
  };
  static Odds OddsFor(BotStyle style);

  explicit BlockStackBot(Odds odds) : BotBase(odds.panels), _odds(odds) {}
  BlockStackBot() : BlockStackBot(Odds{}) {}

  std::string SceneName() const override { return "BlockStack"; }
  bool Begin(BotContext& ctx, std::vector<std::string>& failures, std::string& error) override;
  Outcome Play(BotContext& ctx) override;
  bool Restart(BotContext& ctx, std::string& error) override;
  void Check(BotContext& ctx, std::vector<std::string>& failures) override;
  std::string RecordBytes(BotContext& ctx) const override;
  bool ReplayEntry(BotContext& ctx, const ::rules::Record& record, size_t index,
                   std::string& error) override;

 private:
  friend class BotBase<BlockStackBot>;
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

  Parts Find(BotContext& ctx) const;
  State StateOf(BotContext& ctx, const Parts& p) const;
  bool Settle(BotContext& ctx, PanelPilot::Want want);
  // Waits (aimed or at random) and touches; false when the row never became touchable. `steps`
  // is how far the row had gone when touched.
  bool Touch(BotContext& ctx, const Parts& p, long& steps);
  // The rules' game from the scene's record as the game begins; then the bot's stop (if any)
  // and what else the scene recorded.
  void StartRules(BotContext& ctx);
  void PlayRules(const Parts& p, const blockstack::rules::Move* move);
  void CheckRules(BotContext& ctx, const Parts& p, std::vector<std::string>& failures) const;

  Odds _odds;
  PartsCache<Parts> _parts;
  blockstack::rules::State _rules;
  bool _rulesStarted = false;
  size_t _entriesTaken = 0;
};

}  // namespace bots
