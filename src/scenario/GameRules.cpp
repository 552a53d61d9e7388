#include "scenario/GameRules.h"

#include "rules/Registry.h"

namespace catalogue {

void RegisterRules() {
  // One line per game with rules: rules::RegisterRules({name, rules version, replay}).
}

}  // namespace catalogue
