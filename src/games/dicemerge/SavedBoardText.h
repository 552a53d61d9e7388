#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/PreferenceStore.h"

// A Dice Merge saved board written as text, the way the tests write boards: five rows of five
// cells, the top row first and the last one row 0, cells separated by spaces. "." is an empty
// cell, "1".."7" a die of that value and "11" a bomb die. Preloads the cells under the game's
// prefix as the game saves them; an empty cell writes no key. False, with the reason, for a
// row of the wrong width, a wrong count of rows or a cell that is none of these.
bool WriteDiceMergeSavedBoard(engine::PreferenceStore& store, std::string_view prefix,
                              const std::vector<std::string>& rows, std::string& error);
