/*
 * Parses a text board into a grid of values, then preloads one save entry for each die in it.
 */
#include "games/dicemerge/SavedBoardText.h"

#include <sstream>

#include "framework/SaveKeys.h"
#include "games/dicemerge/SaveKeys_DiceMerge.h"

namespace {
constexpr int kSize = 5;
constexpr int kTopValue = 7;
constexpr int kBomb = 11;

bool ParseCell(const std::string& token, int& value) {
  // The comma assigns the value and then yields true, so an empty cell counts as parsed although
  // its value is kNone.
  if (token == ".") return value = kNone, true;
  if (token == "11") return value = kBomb, true;
  // The length test refuses tokens such as "12" that merely begin with a valid digit.
  if (token.size() == 1 && token[0] >= '1' && token[0] <= '0' + kTopValue)
    return value = token[0] - '0', true;
  return false;
}
}  // namespace

bool WriteDiceMergeSavedBoard(engine::PreferenceStore& store, std::string_view prefix,
                              const std::vector<std::string>& rows, std::string& error) {
  if (static_cast<int>(rows.size()) != kSize) {
    error = "a Dice Merge board has " + std::to_string(kSize) + " rows, not " +
            std::to_string(rows.size());
    return false;
  }
  // Checked whole before anything is written, so a bad board leaves the store as it was.
  std::vector<std::vector<int>> cells;
  for (const std::string& row : rows) {
    // Extraction skips runs of whitespace, so extra spaces do no harm, and a blank row gives 0
    // cells and fails the width check.
    std::istringstream in(row);
    std::vector<int> line;
    for (std::string token; in >> token;) {
      int value = kNone;
      if (!ParseCell(token, value)) {
        error = "'" + token + "' is not a Dice Merge cell (., 1 .. 7, 11)";
        return false;
      }
      line.push_back(value);
    }
    if (static_cast<int>(line.size()) != kSize) {
      error = "the row '" + row + "' has " + std::to_string(line.size()) + " cells, not " +
              std::to_string(kSize);
      return false;
    }
    cells.push_back(line);
  }
  for (int i = 0; i < kSize; ++i) {
    // The text runs from the top down while y runs upward: i = 0 gives y = 4, i = 4 gives y = 0.
    int y = kSize - 1 - i;
    for (int x = 0; x < kSize; ++x) {
      int value = cells[i][x];
      if (value != kNone) store.Preload(savekeys::Name(savekeys::DiceNumber, prefix, x, y), value);
    }
  }
  return true;
}
