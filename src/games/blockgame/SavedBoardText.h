#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/PreferenceStore.h"

// A Block Game saved board written as text: up to eight rows of eight tiles, the top row first,
// cells separated by spaces, and after them an optional row "offer A B C" with the three offered
// pieces. A tile is "." (empty) or the number (1 to `pieces`) of the piece whose colour it keeps;
// an offered piece is "." (an empty slot) or the number of a piece of the catalogue. Preloads the
// tiles and slots under the game's prefix as the game saves them; an empty tile or slot writes no
// key. False, with the reason, for rows of the wrong width, too many rows or a cell that is not
// one of these; nothing is written then.
bool WriteBlockGameSavedBoard(engine::PreferenceStore& store, std::string_view prefix,
                              const std::vector<std::string>& rows, int pieces, std::string& error);
