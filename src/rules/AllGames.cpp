/*
 * Fills the rules registry with five games, pairing a short name with the version of the game's
 * rules and the function that replays its records.
 */
#include "rules/AllGames.h"

#include "games/blockgame/rules/Rules.h"
#include "games/blockstack/rules/Rules.h"
#include "games/dicemerge/rules/Rules.h"
#include "games/orbfall/rules/Rules.h"
#include "games/slidepuzzle/rules/SlideRecord.h"
#include "rules/Registry.h"

namespace rules {

void RegisterAllGames() {
  // One line per game with rules: RegisterRules({name, rules version, replay}).
  RegisterRules({"blockgame", blockgame::rules::kRulesVersion, &blockgame::rules::Replay});
  RegisterRules({"blockstack", blockstack::rules::kRulesVersion, &blockstack::rules::Replay});
  RegisterRules({"dicemerge", dicemerge::rules::kRulesVersion, &dicemerge::rules::Replay});
  // This name comes from the game's own constant, while the other four are spelled out here.
  RegisterRules({slidepuzzle::rules::kGameName, slidepuzzle::rules::kRulesVersion,
                 &slidepuzzle::rules::Replay});
  RegisterRules({"orbfall", orbfall::rules::kRulesVersion, &orbfall::rules::Replay});
}

}  // namespace rules
