/*
 * Splits a board written as text into a grid of words, checking the number of rows and the width
 * of each row, and gives the reason in error when it refuses.
 */
#include "framework/BoardText.h"

#include "engine/Printable.h"

bool ReadTextBoard(const std::vector<std::string>& rows, int width, int maxRows,
                   std::string_view game, TextBoard& board, std::string& error) {
  if (rows.empty() || static_cast<int>(rows.size()) > maxRows) {
    error = std::string(game) + " board has 1 to " + std::to_string(maxRows) + " rows, not " +
            std::to_string(rows.size());
    return false;
  }
  board.width = width;
  board.cells.assign(rows.size(), {});
  for (size_t i = 0; i < rows.size(); ++i) {
    // The rows are turned over: of three rows, rows[0] becomes cells[2].
    std::vector<std::string>& line = board.cells[rows.size() - 1 - i];
    line = engine::Words(rows[i]);
    if (static_cast<int>(line.size()) != width) {
      error = "the row '" + rows[i] + "' has " + std::to_string(line.size()) + " cells, not " +
              std::to_string(width);
      return false;
    }
  }
  return true;
}
