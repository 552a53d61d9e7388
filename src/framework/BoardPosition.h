#pragma once

#include "rules/None.h"

// "None" wherever a cell, a waiting piece, a spawn slot or a die's tile can be empty, in memory
// and in the save store: the rules' own.
using rules::kNone;

// A cell of a board: x = column from the left, y = row from the bottom, both from 0. Also carries
// other pairs of 32-bit integers (the Slide Puzzle save returns (cell count, block index)).
struct BoardPosition {
  int x = 0;
  int y = 0;
  constexpr bool operator==(const BoardPosition&) const = default;
};
