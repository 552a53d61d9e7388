#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <optional>

#include "engine/Ref.h"
#include "framework/BoardPosition.h"
#include "framework/Manager.h"
#include "games/dicemerge/rules/Rules.h"
#include "scenario/bots/BoardBot.h"
#include "scenario/bots/BotBase.h"
#include "scenario/bots/GameBot.h"
#include "scenario/bots/PanelPilot.h"
#include "scenario/bots/RecordFollower.h"

class Manager_DiceMerge;
class Board_DiceMerge;
class SpawnController_DiceMerge;
class PlayerPrefsManager;
class UI_Manager;

namespace bots {

// Plays Dice Merge with the touches a player uses: turns a pair with short taps, carries the
// offer over the board and releases it over empty tiles (now and then over a place that must
// refuse it), uses a bomb now and then and whenever the full board waits for one, and takes or
// declines the continue-for-an-ad at game over. After every move it checks that no two dice
// share a cell, no die is off the board, no group of three equal dice is left once a drop is
// resolved, the saves match the board and the score equals the sum of the points pop-ups shown.
// Every move is also played through the game's rules, and after it the scene must show what the
// rules say: the board, the offer, the score, the level, the combo, the coins and the draws taken.
class DiceMergeBot : public BotBase<DiceMergeBot> {
 public:
  struct Odds {
    int bomb = 6;            // a held bomb is used though the board is not full
    int bombWhenFull = 100;  // the full board waits for a bomb and one is held: it is used
    int bombForAd = 40;      // the bombs-for-an-ad button is taken when offered
    int refused = 6;         // a release where the offer cannot go down is tried first
    int turn = 50;           // a pair is turned before it is dropped
    int crowd = 0;           // the drop goes next to the most dice (games end sooner)
    int seek = 70;           // the drop goes next to dice of its value (merges, chains, levels)
    PanelPilot::Odds panels;
  };

  static Odds OddsFor(BotStyle style);

  explicit DiceMergeBot(Odds odds) : BotBase(odds.panels), _odds(odds) {}
  DiceMergeBot() : DiceMergeBot(Odds{}) {}

  std::string SceneName() const override { return "DiceMerge"; }
  bool Begin(BotContext& ctx, std::vector<std::string>& failures, std::string& error) override;
  Outcome Play(BotContext& ctx) override;
  bool Restart(BotContext& ctx, std::string& error) override;
  void Check(BotContext& ctx, std::vector<std::string>& failures) override;
  std::string RecordBytes(BotContext& ctx) const override;
  bool ReplayEntry(BotContext& ctx, const ::rules::Record& record, size_t index,
                   std::string& error) override;

 private:
  friend class BotBase<DiceMergeBot>;
  using State = BoardState;
  struct Parts {
    Manager* manager = nullptr;
    Manager_DiceMerge* game = nullptr;
    Board_DiceMerge* board = nullptr;
    PlayerPrefsManager* prefs = nullptr;
    UI_Manager* ui = nullptr;
    explicit operator bool() const { return manager && game && board && prefs; }
  };
  // Where each die of an offer goes, in the offer's order.
  struct Placement {
    int turns = 0;
    std::vector<BoardPosition> cells;
  };

  Parts Find(BotContext& ctx) const;
  SpawnController_DiceMerge* Spawner(BotContext& ctx) const;
  State StateOf(BotContext& ctx, const Parts& p) const;
  bool Settle(BotContext& ctx, PanelPilot::Want want);
  // Adds up the points pop-ups that appeared since the last look.
  void CountPopups(BotContext& ctx);
  void Frames(BotContext& ctx, int n);
  std::vector<Placement> Placements(const Parts& p, int dice) const;
  bool Carry(BotContext& ctx, const Parts& p, engine::Vec2 centre);
  bool Turn(BotContext& ctx, SpawnController_DiceMerge& spawner);
  bool DropOffer(BotContext& ctx, const Parts& p, dicemerge::rules::Move& done);
  bool PressBomb(BotContext& ctx, const Parts& p);
  bool TakeBombForAd(BotContext& ctx, const Parts& p);
  void StartCounting(const Parts& p);
  void CheckBoard(const Parts& p, std::vector<std::string>& failures) const;
  void CheckResolved(const Parts& p, std::vector<std::string>& failures) const;
  void CheckSaved(const Parts& p, std::vector<std::string>& failures) const;
  // The rules' state as the scene shows it now, the gameplay draws included.
  dicemerge::rules::State Mirror(BotContext& ctx, const Parts& p) const;
  // Plays what the scene's record gained since the last look through the rules (the move played
  // among it) and compares the scene with the rules.
  void FollowRules(BotContext& ctx, std::optional<dicemerge::rules::Move> played);

  Odds _odds;
  // The score when counting began, and the points of the pop-ups shown since.
  int64_t _scoreAtStart = 0;
  int64_t _popupPoints = 0;
  std::set<uint64_t> _popupsSeen;
  engine::Scene* _countingScene = nullptr;
  PartsCache<Parts> _parts;
  // A panel was answered since the last look: a reward may have brought coins.
  RecordFollower<dicemerge::rules::State, dicemerge::rules::Move, dicemerge::rules::Event,
                 dicemerge::rules::Step>
      _follower;
};

}  // namespace bots
