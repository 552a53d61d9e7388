#include "games/orbfall/SavedBoardText.h"

#include <sstream>

#include "framework/SaveKeys.h"

namespace {
// The saved grid: seven columns, rows 0 (rising balls) to 8 (the waiting ball's row).
constexpr int kColumns = 7;
constexpr int kRows = 9;

struct Cell {
  int number = savekeys::kNone;
  int crack = 0;
};

bool ParseCell(const std::string& token, Cell& cell) {
  if (token == ".") return true;
  if (token.size() == 1 && token[0] >= '0' && token[0] <= '7') {
    cell.number = token[0] - '0';
    return true;
  }
  if (token.size() == 3 && token[0] == '0' && token[1] == ':' && token[2] >= '0' &&
      token[2] <= '3') {
    cell.number = 0;
    cell.crack = token[2] - '0';
    return true;
  }
  return false;
}
}  // namespace

bool WriteOrbfallSavedBoard(engine::PreferenceStore& store, std::string_view prefix,
                            const std::vector<std::string>& rows, std::string& error) {
  if (rows.empty() || static_cast<int>(rows.size()) > kRows) {
    error = "an Orbfall board has 1 to " + std::to_string(kRows) + " rows, not " +
            std::to_string(rows.size());
    return false;
  }
  // Checked whole before anything is written, so a bad board leaves the store as it was.
  std::vector<std::vector<Cell>> cells;
  for (const std::string& row : rows) {
    std::istringstream in(row);
    std::vector<Cell> line;
    for (std::string token; in >> token;) {
      Cell cell;
      if (!ParseCell(token, cell)) {
        error = "'" + token + "' is not an Orbfall cell (., 0, 0:1 .. 0:3, 1 .. 7)";
        return false;
      }
      line.push_back(cell);
    }
    if (static_cast<int>(line.size()) != kColumns) {
      error = "the row '" + row + "' has " + std::to_string(line.size()) + " cells, not " +
              std::to_string(kColumns);
      return false;
    }
    cells.push_back(line);
  }
  for (size_t i = 0; i < cells.size(); ++i) {
    int y = static_cast<int>(cells.size() - 1 - i);
    for (int x = 0; x < kColumns; ++x) {
      const Cell& cell = cells[i][static_cast<size_t>(x)];
      if (cell.number == savekeys::kNone) continue;
      store.Preload(savekeys::Name(savekeys::BallNumber, prefix, x, y), cell.number);
      if (cell.crack > 0)
        store.Preload(savekeys::Name(savekeys::BallCrack, prefix, x, y), cell.crack);
    }
  }
  return true;
}
