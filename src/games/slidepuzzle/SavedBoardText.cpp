/*
 * Turns a board written as text into the keys of a saved game, in two passes. The first walks the
 * rows, checks that every block has exactly its cells and collects the left ends; the second
 * preloads a width and a kind for each. Since the store is touched only in the second pass, a bad
 * row found anywhere leaves it unchanged.
 */
#include "games/slidepuzzle/SavedBoardText.h"

#include "framework/BoardText.h"
#include "framework/SaveKeys.h"
#include "games/slidepuzzle/SaveKeys_SlidePuzzle.h"

namespace {
constexpr int kColumns = 8;
constexpr int kRows = 12;

struct Root {
  int x, y, width, kind;
};

// "1".."4" or "w:k" with a kind 0..9.
bool ParseRoot(const std::string& token, int& width, int& kind) {
  // "3" gives width 3 and kind 0, "2:1" gives width 2 and kind 1, and "2:10" is refused for its
  // length. The width may already be set when the result is false.
  if (token.empty() || token[0] < '1' || token[0] > '4') return false;
  width = token[0] - '0';
  kind = 0;
  if (token.size() == 1) return true;
  if (token.size() != 3 || token[1] != ':' || token[2] < '0' || token[2] > '9') return false;
  kind = token[2] - '0';
  return true;
}
}  // namespace

bool WriteSlidePuzzleSavedBoard(engine::PreferenceStore& store, std::string_view prefix,
                                const std::vector<std::string>& rows, std::string& error) {
  TextBoard text;
  if (!ReadTextBoard(rows, kColumns, kRows, "a Slide Puzzle", text, error)) return false;
  std::vector<Root> roots;
  for (int y = 0; y < text.Rows(); ++y) {
    int open = 0;  // cells still owed to the block on the left
    for (int x = 0; x < kColumns; ++x) {
      const std::string& token = text.At(x, y);
      if (token == "-") {
        if (open == 0) {
          error = "the '-' in cell " + std::to_string(x) + " of row " + std::to_string(y) +
                  " belongs to no block";
          return false;
        }
        --open;
        continue;
      }
      // Tested before the empty cell below, so "3 - ." fails here with one cell still owed instead
      // of passing as a shorter block.
      if (open > 0) {
        error = "the block left of cell " + std::to_string(x) + " of row " + std::to_string(y) +
                " is cut short";
        return false;
      }
      if (token == ".") continue;
      Root root{x, y, 0, 0};
      if (!ParseRoot(token, root.width, root.kind)) {
        error = "'" + token + "' is not a Slide Puzzle cell (., 1 .. 4, 1:0 .. 4:9, -)";
        return false;
      }
      // The left cell counts itself: a "3" leaves 2 owed, and the two "-" after it bring that to
      // 0.
      open = root.width - 1;
      roots.push_back(root);
    }
    // A "3" in cell 6 has room for one "-" only, so 1 is still owed at the row's end.
    if (open > 0) {
      error = "the last block of row " + std::to_string(y) + " runs off the board";
      return false;
    }
  }
  for (const Root& r : roots) {
    store.Preload(savekeys::Name(savekeys::BlockSPCellCount, prefix, r.x, r.y), r.width);
    store.Preload(savekeys::Name(savekeys::BlockSPIndex, prefix, r.x, r.y), r.kind);
  }
  return true;
}
