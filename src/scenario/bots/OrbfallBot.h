#pragma once

#include "engine/Ref.h"
#include "framework/Manager.h"
#include "games/orbfall/rules/Rules.h"
#include "scenario/bots/BoardBot.h"
#include "scenario/bots/BotBase.h"
#include "scenario/bots/GameBot.h"
#include "scenario/bots/PanelPilot.h"

class Manager_Orbfall;
class MatchFinderOrbfall;
class Board_Orbfall;
class PlayerPrefsManager;
class UI_Manager;

namespace bots {

// Plays Orbfall: drops the waiting ball into a random column that takes it (by a tap on the
// column or by dragging the ball across), uses a bomb now and then and whenever the game waits
// for one, asks for bombs for an ad, and takes or declines the continue-for-an-ad at game over.
// It plays every move through Orbfall's rules as well, and after every move checks that the
// scene shows what the rules say (balls, waiting ball, score, level, drops, coins, where the
// random stream stands), that the scene recorded the move, and that the grid, the balls and the
// saved cells agree.
class OrbfallBot : public BotBase<OrbfallBot> {
 public:
  struct Odds {
    int bomb = 8;            // a held bomb is used though the game does not wait for one
    int bombWhenLost = 100;  // the board is lost and a bomb is held: it is used (else a new game)
    int bombForAd = 50;      // the bombs-for-an-ad button is taken when offered
    int drag = 50;           // a drop is made by dragging the ball across (else a tap)
    int fullColumn = 5;      // a release over a full column is tried first (it must do nothing)
    int stack = 0;           // the drop goes to the fullest open column (games end sooner)
    PanelPilot::Odds panels;
  };

  static Odds OddsFor(BotStyle style);

  explicit OrbfallBot(Odds odds) : BotBase(odds.panels), _odds(odds) {}
  OrbfallBot() : OrbfallBot(Odds{}) {}

  std::string SceneName() const override { return "OrbfallGame"; }
  bool Begin(BotContext& ctx, std::vector<std::string>& failures, std::string& error) override;
  Outcome Play(BotContext& ctx) override;
  bool Restart(BotContext& ctx, std::string& error) override;
  void Check(BotContext& ctx, std::vector<std::string>& failures) override;
  std::string RecordBytes(BotContext& ctx) const override;
  bool ReplayEntry(BotContext& ctx, const ::rules::Record& record, size_t index,
                   std::string& error) override;

 private:
  friend class BotBase<OrbfallBot>;
  // What the scene waits for now.
  using State = BoardState;
  struct Parts {
    Manager* manager = nullptr;
    Manager_Orbfall* orbfall = nullptr;
    MatchFinderOrbfall* matchFinder = nullptr;
    Board_Orbfall* board = nullptr;
    PlayerPrefsManager* prefs = nullptr;
    UI_Manager* ui = nullptr;
    explicit operator bool() const { return manager && orbfall && matchFinder && board && prefs; }
  };

  Parts Find(BotContext& ctx) const;
  State StateOf(BotContext& ctx, const Parts& p) const;
  // Runs frames (taking the panels that interrupt play) until the game waits for the player or
  // is over. False when that does not happen in time.
  bool Settle(BotContext& ctx, PanelPilot::Want want);
  // What the game was busy with when it did not settle.
  void BusyDetail(BotContext& ctx, const Parts& p, std::ostream& why) const;
  std::vector<int> OpenColumns(const Parts& p) const;
  int FullestColumn(const Parts& p, const std::vector<int>& open) const;
  void Drop(BotContext& ctx, const Parts& p, int column);
  bool PressBomb(BotContext& ctx, const Parts& p);
  bool TakeBombForAd(BotContext& ctx, const Parts& p);
  // The saved game as the scene rebuilt it, before it is continued.
  void CheckLoaded(BotContext& ctx, std::vector<std::string>& failures);
  void CheckGrid(const Parts& p, std::vector<std::string>& failures) const;
  void CheckMarkers(const Parts& p, std::vector<std::string>& failures) const;
  // The rules' game from the scene's record as the game begins (or goes on).
  void StartRules(BotContext& ctx, std::vector<std::string>& failures);
  // The bot's own move (if any) through the rules, then what else the scene recorded; false
  // with a failure when the scene's record does not hold the move.
  void PlayRules(const Parts& p, const orbfall::rules::Move* move);
  void CheckRules(BotContext& ctx, const Parts& p, std::vector<std::string>& failures) const;
  void CheckSaved(const Parts& p, std::vector<std::string>& failures) const;

  Odds _odds;
  PartsCache<Parts> _parts;
  // The game as the rules play it, and how much of the scene's record it has taken in.
  orbfall::rules::State _rules;
  bool _rulesStarted = false;
  size_t _entriesTaken = 0;
  bool _resumeTaken = false;  // the scene's pending session note, played already
};

}  // namespace bots
