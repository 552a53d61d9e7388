#include "scenario/GameRules.h"

#include "games/slidepuzzle/rules/SlideRecord.h"
#include "rules/Registry.h"

namespace catalogue {

void RegisterRules() {
  // One line per game with rules: rules::RegisterRules({name, rules version, replay}).
  rules::RegisterRules({slidepuzzle::rules::kGameName, slidepuzzle::rules::kRulesVersion,
                        &slidepuzzle::rules::Replay});
}

}  // namespace catalogue
