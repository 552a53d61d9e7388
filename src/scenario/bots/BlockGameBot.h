#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "framework/BoardPosition.h"
#include "framework/Manager.h"
#include "games/blockgame/rules/Rules.h"
#include "scenario/bots/BoardBot.h"
#include "scenario/bots/BotBase.h"
#include "scenario/bots/GameBot.h"
#include "scenario/bots/PanelPilot.h"
#include "scenario/bots/RecordFollower.h"

class Manager_BlockGame;
class BlocksController_BlockGame;
class Board_BlockGame;
class SpawnedBlocksController;
class PlayerPrefsManager;
class UI_Manager;
class Block;

namespace bots {

// Plays Block Game: drags a random offered piece onto a random place where it fits (turning it
// first with taps in rotate mode when rotate coins allow), now and then drops one where it does
// not fit (it must go back), uses the bomb when the game waits for it, asks for coins for an ad
// and takes or declines the continue-for-an-ad at game over. Every move is also played through
// the game's rules, and after it the scene must show what the rules say: the board, the offered
// pieces and their turns, the score, the level, the combo, the coins and the draws taken. It also
// checks the board's looks and the saves.
class BlockGameBot : public BotBase<BlockGameBot> {
 public:
  struct Odds {
    int turn = 35;    // a legal move in another rotation is chosen when coins allow
    int badDrop = 6;  // a drop over a place where the piece does not fit
    int bomb = 4;     // a held bomb is used though the game does not wait for one
    int bombWhenLost = 100;
    int coinsForAd = 40;  // the bomb or rotate coins-for-an-ad button is taken when offered
    int crowd = 0;        // a place that clears no line (games end sooner)
    PanelPilot::Odds panels;
  };
  static Odds OddsFor(BotStyle style);

  explicit BlockGameBot(Odds odds) : BotBase(odds.panels), _odds(odds) {}
  BlockGameBot() : BlockGameBot(Odds{}) {}

  std::string SceneName() const override { return "BlockGame"; }
  bool Begin(BotContext& ctx, std::vector<std::string>& failures, std::string& error) override;
  Outcome Play(BotContext& ctx) override;
  bool Restart(BotContext& ctx, std::string& error) override;
  void Check(BotContext& ctx, std::vector<std::string>& failures) override;
  std::string RecordBytes(BotContext& ctx) const override;
  // The record's rotate coins, as the saves held them when the game began.
  void PrepareReplayStore(PlayerPrefsManager& prefs, const ::rules::Record& record) const override;
  bool ReplayEntry(BotContext& ctx, const ::rules::Record& record, size_t index,
                   std::string& error) override;

  // A place where a piece fits: the piece, its rotation and the anchor tile.
  struct Move {
    Block* block = nullptr;
    int rotation = 0;
    BoardPosition anchor;
  };

 private:
  friend class BotBase<BlockGameBot>;
  using State = BoardState;
  struct Parts {
    Manager* manager = nullptr;
    Manager_BlockGame* game = nullptr;
    BlocksController_BlockGame* controller = nullptr;
    Board_BlockGame* board = nullptr;
    SpawnedBlocksController* drag = nullptr;
    PlayerPrefsManager* prefs = nullptr;
    UI_Manager* ui = nullptr;
    explicit operator bool() const {
      return manager && game && controller && board && drag && prefs && ui;
    }
  };

  Parts Find(BotContext& ctx) const;
  State StateOf(BotContext& ctx, const Parts& p) const;
  bool Settle(BotContext& ctx, PanelPilot::Want want);
  // What the game was busy with when it did not settle.
  void BusyDetail(BotContext& ctx, const Parts& p, std::ostream& why) const;
  std::vector<Move> LegalMoves(const Parts& p) const;
  bool Fits(const Parts& p, const Block& block, int rotation, BoardPosition anchor) const;
  // Turns the piece with taps in rotate mode until it shows `rotation`.
  bool Turn(BotContext& ctx, const Parts& p, Block& block, int rotation);
  void DragTo(BotContext& ctx, const Parts& p, Block& block, BoardPosition anchor);
  // The rules' state as the scene shows it now, the gameplay draws included.
  blockgame::rules::State Mirror(BotContext& ctx, const Parts& p) const;
  blockgame::rules::Move RulesMove(const Move& move) const;
  // Whether the move would clear a line, by the rules on the scene's state.
  bool ClearsLine(BotContext& ctx, const Parts& p, const Move& move) const;
  // Plays what the scene's record gained since the last look through the rules (the move played
  // among it) and compares the scene with the rules.
  void FollowRules(BotContext& ctx, const std::optional<blockgame::rules::Move>& played);
  bool PressBomb(BotContext& ctx, const Parts& p);
  bool TakeCoinsForAd(BotContext& ctx, const Parts& p);

  Odds _odds;
  PartsCache<Parts> _parts;
  RecordFollower<blockgame::rules::State, blockgame::rules::Move, blockgame::rules::Event,
                 blockgame::rules::Step>
      _follower;
};

}  // namespace bots
