#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "framework/Manager.h"
#include "games/slidepuzzle/rules/Rules.h"
#include "rules/Record.h"
#include "scenario/bots/BoardBot.h"
#include "scenario/bots/BotBase.h"
#include "scenario/bots/GameBot.h"
#include "scenario/bots/PanelPilot.h"

class Manager_SlidePuzzle;
class BlocksController_SlidePuzzle;
class Board_SlidePuzzle;
class PlayerPrefsManager;
class UI_Manager;

namespace bots {

// Plays Slide Puzzle: slides a random block a random legal distance with the finger (touch
// down, drag, release, as a player does), uses the hammer and the bomb now and then and whenever
// the board is lost with a bomb held, asks for hammers for an ad, and takes or declines the
// continue-for-an-ad at game over. After every move it plays the scene's record of the game
// through the rules and checks that the scene shows what the rules say (board, score, level,
// coins, combo, difficulty step), that the occupancy grids agree with the blocks on screen, that
// no two blocks share a cell, that every block stands on its tile once the cycle settled, and
// that the save holds the board.
class SlidePuzzleBot : public BotBase<SlidePuzzleBot> {
 public:
  struct Odds {
    int hammer = 6;          // the hammer is used when it can be
    int hammerForAd = 40;    // the hammers-for-an-ad button is taken when offered
    int bomb = 3;            // a bomb is used though the board is not lost
    int bombWhenLost = 100;  // the board is lost and a bomb is held: it is used
    int shortDrag = 5;       // a drag stops short of the midpoint (it must move nothing)
    int lowRows = 0;         // the slide is chosen among the highest rows (games end sooner)
    PanelPilot::Odds panels;
  };
  static Odds OddsFor(BotStyle style);

  explicit SlidePuzzleBot(Odds odds) : BotBase(odds.panels), _odds(odds) {}
  SlidePuzzleBot() : SlidePuzzleBot(Odds{}) {}

  std::string SceneName() const override { return "SlidePuzzle"; }
  bool Begin(BotContext& ctx, std::vector<std::string>& failures, std::string& error) override;
  Outcome Play(BotContext& ctx) override;
  bool Restart(BotContext& ctx, std::string& error) override;
  void Check(BotContext& ctx, std::vector<std::string>& failures) override;
  std::string RecordBytes(BotContext& ctx) const override;
  bool ReplayEntry(BotContext& ctx, const ::rules::Record& record, size_t index,
                   std::string& error) override;

 private:
  friend class BotBase<SlidePuzzleBot>;
  using State = BoardState;
  struct Parts {
    Manager* manager = nullptr;
    Manager_SlidePuzzle* game = nullptr;
    BlocksController_SlidePuzzle* controller = nullptr;
    Board_SlidePuzzle* board = nullptr;
    PlayerPrefsManager* prefs = nullptr;
    UI_Manager* ui = nullptr;
    explicit operator bool() const { return manager && game && controller && board && prefs; }
  };
  struct Slide {
    int x, y, cells;
  };

  Parts Find(BotContext& ctx) const;
  State StateOf(BotContext& ctx, const Parts& p) const;
  bool Settle(BotContext& ctx, PanelPilot::Want want);
  // What the game was busy with when it did not settle.
  void BusyDetail(BotContext& ctx, const Parts& p, std::ostream& why) const;
  std::vector<Slide> LegalSlides(const Parts& p) const;
  // Drags the block; false (with the reason in _stuck) when the board did not answer as a board
  // must.
  bool DoSlide(BotContext& ctx, const Parts& p, const Slide& s, bool shortOfMidpoint);
  void CheckGrid(const Parts& p, std::vector<std::string>& failures) const;
  void CheckSettled(const Parts& p, std::vector<std::string>& failures) const;
  // Plays the record's entries not yet played and compares the scene with the rules.
  void CheckRules(const Parts& p, std::vector<std::string>& failures);
  void CheckSaved(const Parts& p, std::vector<std::string>& failures) const;

  Odds _odds;
  // The rules' game, played from the scene's record up to `_applied` entries of it.
  slidepuzzle::rules::State _rules;
  rules::Start _rulesStart;
  size_t _applied = 0;
  bool _rulesPlayed = false;
  PartsCache<Parts> _parts;
};

}  // namespace bots
