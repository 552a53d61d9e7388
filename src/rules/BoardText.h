#pragma once

#include <string>
#include <vector>

namespace rules {

// The words of a board written as text: rows top first, one a line, cells apart by spaces; blank
// lines do not count. False, with `why`, unless there are `height` rows of `width` words each
// (`cell` names a word in the reason: "cells", "tiles").
bool BoardWords(const std::string& text, int width, int height, const char* cell,
                std::vector<std::vector<std::string>>& rows, std::string* why);

// A board written so: `cell(x, y)` is the word of the cell in column x of row y (row 0 the
// bottom one).
template <class CellWord>
std::string BoardRows(int width, int height, CellWord&& cell) {
  std::string text;
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      if (x) text += ' ';
      text += cell(x, y);
    }
    text += '\n';
  }
  return text;
}

}  // namespace rules
