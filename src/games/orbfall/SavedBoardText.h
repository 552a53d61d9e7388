#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/PreferenceStore.h"

// An Orbfall saved board written as text, the way the tests write boards: one string per row,
// the top row first and the last one row 0 (the row the new balls rise from), cells separated by
// spaces. "." is an empty cell, "0" a gray ball ("0:2" one cracked twice), "1".."7" a numbered
// ball. Preloads the cells under the game's prefix as the game saves them: the number of each
// ball, and the crack of a cracked gray ball; an empty cell writes no key. False, with the
// reason, for a row of the wrong width, too many rows or a cell that is not one of these.
bool WriteOrbfallSavedBoard(engine::PreferenceStore& store, std::string_view prefix,
                            const std::vector<std::string>& rows, std::string& error);
