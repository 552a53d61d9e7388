#pragma once

#include <string>
#include <string_view>
#include <vector>

// A board written as text, the way the tests and scenario scripts write boards: one string per
// row, the top row first, cells separated by spaces. The games' saved-board writers read it
// through here and give the cells their own meaning.
struct TextBoard {
  int width = 0;
  // cells[y][x], y = 0 for the last row given; only as many rows as were given.
  std::vector<std::vector<std::string>> cells;

  int Rows() const { return static_cast<int>(cells.size()); }
  const std::string& At(int x, int y) const { return cells[y][x]; }
};

// Reads 1 to `maxRows` rows of `width` cells each. False, with the reason (naming `game` with its
// article: "an Orbfall"), for no rows, too many rows or a row of another width.
bool ReadTextBoard(const std::vector<std::string>& rows, int width, int maxRows,
                   std::string_view game, TextBoard& board, std::string& error);
