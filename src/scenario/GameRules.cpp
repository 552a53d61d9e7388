#include "scenario/GameRules.h"

#include "games/blockgame/rules/Rules.h"
#include "games/blockstack/rules/Rules.h"
#include "games/dicemerge/rules/Rules.h"
#include "games/orbfall/rules/Rules.h"
#include "games/slidepuzzle/rules/SlideRecord.h"
#include "rules/Registry.h"

namespace catalogue {

void RegisterRules() {
  // One line per game with rules: rules::RegisterRules({name, rules version, replay}).
  rules::RegisterRules({"blockgame", blockgame::rules::kRulesVersion, &blockgame::rules::Replay});
  rules::RegisterRules(
      {"blockstack", blockstack::rules::kRulesVersion, &blockstack::rules::Replay});
  rules::RegisterRules({"dicemerge", dicemerge::rules::kRulesVersion, &dicemerge::rules::Replay});
  rules::RegisterRules({slidepuzzle::rules::kGameName, slidepuzzle::rules::kRulesVersion,
                        &slidepuzzle::rules::Replay});
  rules::RegisterRules({"orbfall", orbfall::rules::kRulesVersion, &orbfall::rules::Replay});
}

}  // namespace catalogue
