/*
 * Splits a board's text into words and checks its shape; what the words mean is left to the
 * caller.
 */
#include "rules/BoardText.h"

#include <sstream>

namespace rules {

bool BoardWords(const std::string& text, int width, int height, const char* cell,
                std::vector<std::vector<std::string>>& rows, std::string* why) {
  // On a false return `rows` still holds what was read, so the caller must look at the result
  // first.
  rows.clear();
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::vector<std::string> row;
    for (std::string w; words >> w;) row.push_back(w);
    if (!row.empty()) rows.push_back(row);
  }
  if (static_cast<int>(rows.size()) != height) {
    if (why) *why = "a board has " + std::to_string(height) + " rows";
    return false;
  }
  for (int r = 0; r < height; ++r)
    if (static_cast<int>(rows[r].size()) != width) {
      // Rows are counted from 1 at the top, without the blank lines.
      if (why)
        *why = "row " + std::to_string(r + 1) + " has not " + std::to_string(width) + " " + cell;
      return false;
    }
  return true;
}

}  // namespace rules
