/*
 * Turns a board written as text into preloaded preference keys. ReadTextBoard splits the rows,
 * ParseCell turns each token into a Cell, and a second loop stores the cells once all of them have
 * parsed.
 */
#include "games/orbfall/SavedBoardText.h"

#include "framework/BoardText.h"
#include "framework/SaveKeys.h"
#include "games/orbfall/SaveKeys_Orbfall.h"

namespace {
// The saved grid: seven columns, rows 0 (rising balls) to 8 (the waiting ball's row).
constexpr int kColumns = 7;
constexpr int kRows = 9;

struct Cell {
  int number = kNone;
  int crack = 0;
};

// Expects a fresh Cell: "." succeeds without touching it, so its default kNone is what marks the
// square empty.
bool ParseCell(const std::string& token, Cell& cell) {
  if (token == ".") return true;
  if (token.size() == 1 && token[0] >= '0' && token[0] <= '7') {
    cell.number = token[0] - '0';
    return true;
  }
  // Only a gray ball takes a crack: "0:2" gives number 0 and crack 2, while "3:1" and "0:4" are
  // refused.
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
  TextBoard text;
  if (!ReadTextBoard(rows, kColumns, kRows, "an Orbfall", text, error)) return false;
  // Checked whole before anything is written, so a bad board leaves the store as it was.
  std::vector<std::vector<Cell>> cells(text.Rows(), std::vector<Cell>(kColumns));
  for (int y = 0; y < text.Rows(); ++y)
    for (int x = 0; x < kColumns; ++x)
      if (!ParseCell(text.At(x, y), cells[y][x])) {
        error = "'" + text.At(x, y) + "' is not an Orbfall cell (., 0, 0:1 .. 0:3, 1 .. 7)";
        return false;
      }
  for (int y = 0; y < text.Rows(); ++y)
    for (int x = 0; x < kColumns; ++x) {
      const Cell& cell = cells[y][x];
      if (cell.number == kNone) continue;
      store.Preload(savekeys::Name(savekeys::BallNumber, prefix, x, y), cell.number);
      // Crack 0 writes no key, so "0" and "0:0" store the same thing.
      if (cell.crack > 0)
        store.Preload(savekeys::Name(savekeys::BallCrack, prefix, x, y), cell.crack);
    }
  return true;
}
