#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/PreferenceStore.h"

// A Slide Puzzle saved board written as text: up to twelve rows of eight cells, the top row
// first and the last one row 0 (the preview row), cells separated by spaces. "." is an empty
// cell; a block is its width ("1".."4", or "2:1" for the second look of that width) in its left
// cell followed by one "-" for each further cell. Preloads every block at its left cell under the
// game's prefix as the game saves it; an empty cell writes no key. False, with the reason, for a
// row of the wrong width, too many rows, a block cut short or a "-" of no block; nothing is
// written then.
bool WriteSlidePuzzleSavedBoard(engine::PreferenceStore& store, std::string_view prefix,
                                const std::vector<std::string>& rows, std::string& error);
