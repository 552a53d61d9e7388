/*
 * Passes the call on to the rules layer's own registration function.
 */
#include "scenario/GameRules.h"

#include "rules/AllGames.h"

namespace catalogue {

void RegisterRules() {
  rules::RegisterAllGames();
}

}  // namespace catalogue
