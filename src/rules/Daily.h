#pragma once

#include <cstdint>
#include <string>

namespace rules {

// The seed of a game's daily challenge of a date ("YYYY-MM-DD", UTC): FNV-1a (64 bits) over the
// text "orbfall-daily/<game>/<date>" (the game's short name), then the splitmix64 finaliser, so
// that neighbouring days give unrelated streams, shifted right once to a seed a script or the
// command line could also give (0 to 2^63-1). Integer arithmetic only: the same in the app, in
// the browser and on the score server, which ranks a daily by checking its seed against it.
uint64_t DailySeed(const std::string& game, const std::string& date);

}  // namespace rules
