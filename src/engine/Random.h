#pragma once

#include "rules/Random.h"

namespace engine {

// A seedable random source. The engine keeps two: gameplay draws and cosmetic draws. The
// gameplay one is the rules' own source, so a game's rules and its scene can draw from one
// stream.
class Random : public rules::Random {
 public:
  using rules::Random::Random;
};

}  // namespace engine
