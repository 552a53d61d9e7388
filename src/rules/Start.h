#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rules/Record.h"

// What every game's record does alike at its start: where its random stream begins, and a saved
// game's values written as numbers.
namespace rules {

// A record of `game` under `rulesVersion` whose random stream begins at `seed` after `draws`
// outputs; the game fills in the rest of its start.
Record RecordAt(const std::string& game, uint32_t rulesVersion, uint64_t seed, uint64_t draws);

// False, with `why`, for a start further into its random stream than `mostDraws`: no game goes
// so far, and skipping there would hold the reader.
bool StartsWithin(const Start& start, uint64_t mostDraws, std::string* why);
// False, with `why`, for a start the app never writes: a level outside 1 to 1,000,000, coins
// outside 0 to INT32_MAX (`coins` names them in the reason, e.g. "bomb coins"), or a start further
// into its random stream than `mostDraws`.
bool StartIsSound(const Start& start, uint64_t mostDraws, const std::string& coins,
                  std::string* why);

// A saved game's values as text: whole numbers apart by a space.
std::string NumbersText(const std::vector<int64_t>& numbers);
// Exactly `count` whole numbers from such text, and nothing after them; false otherwise.
bool ReadNumbers(const std::string& text, size_t count, std::vector<int64_t>& numbers);

}  // namespace rules
