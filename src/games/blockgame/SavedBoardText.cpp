/*
 * Turns a board written as text into saved preferences. An optional last row of offered pieces is
 * split off, the other rows are parsed as a board, and each token of both is checked before the
 * first Preload, so refused text leaves the store as it was. PieceNumber serves both passes: a
 * negative result refuses the token, and kNone later skips its key.
 */
#include "games/blockgame/SavedBoardText.h"

#include <sstream>

#include "framework/BoardText.h"
#include "framework/SaveKeys.h"
#include "games/blockgame/SaveKeys_BlockGame.h"

namespace {
constexpr int kSize = 8;
constexpr int kSlots = 3;

// The number of a piece (1 to `pieces`), kNone for ".", -1 for anything else.
int PieceNumber(const std::string& token, int pieces) {
  if (token == ".") return kNone;
  // The length limit keeps stoi within int range, and the digit test refuses signs: "007" gives 7,
  // while "-1" and "1234" give -1.
  if (token.empty() || token.size() > 3 || token.find_first_not_of("0123456789") != token.npos)
    return -1;
  int number = std::stoi(token);
  return number >= 1 && number <= pieces ? number : -1;
}
}  // namespace

bool WriteBlockGameSavedBoard(engine::PreferenceStore& store, std::string_view prefix,
                              const std::vector<std::string>& rows, int pieces,
                              std::string& error) {
  std::vector<std::string> tiles = rows;
  std::vector<std::string> offer;
  // rfind at position 0 is a prefix test, so "offers 1 2 3" also gets in here and is refused by
  // the comparison of the whole word below.
  if (!tiles.empty() && tiles.back().rfind("offer", 0) == 0) {
    std::istringstream in(tiles.back());
    std::string word;
    in >> word;
    for (std::string token; in >> token;) offer.push_back(token);
    if (word != "offer" || offer.size() != kSlots) {
      error = "the row '" + tiles.back() + "' is not 'offer' and three pieces";
      return false;
    }
    tiles.pop_back();
  }
  TextBoard text;
  if (!ReadTextBoard(tiles, kSize, kSize, "a Block Game", text, error)) return false;
  const std::string range = " (., 1 .. " + std::to_string(pieces) + ")";
  for (int y = 0; y < text.Rows(); ++y)
    for (int x = 0; x < kSize; ++x)
      if (PieceNumber(text.At(x, y), pieces) < 0) {
        error = "'" + text.At(x, y) + "' is not a Block Game tile" + range;
        return false;
      }
  for (const std::string& token : offer)
    if (PieceNumber(token, pieces) < 0) {
      error = "'" + token + "' is not a Block Game piece" + range;
      return false;
    }
  for (int y = 0; y < text.Rows(); ++y)
    for (int x = 0; x < kSize; ++x)
      if (int number = PieceNumber(text.At(x, y), pieces); number != kNone)
        store.Preload(savekeys::Name(savekeys::BoardTile, prefix, x, y), number);
  // Without an offer row the list is empty, so no slot key is written.
  for (int slot = 0; slot < static_cast<int>(offer.size()); ++slot)
    if (int number = PieceNumber(offer[slot], pieces); number != kNone)
      store.Preload(savekeys::Name(savekeys::Block, prefix, slot), number);
  return true;
}
