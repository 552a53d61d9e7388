// Slide Puzzle's documented accessors of PlayerPrefsManager, beside the keys they read.
#include "games/slidepuzzle/SaveKeys_SlidePuzzle.h"
#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "framework/PlayerPrefsManager.h"

void PlayerPrefsManager::SetHammerCoin(int value) {
  Write(savekeys::HammerCoin, value);
}
int PlayerPrefsManager::GetHammerCoin() const {
  return Read(savekeys::HammerCoin);
}
void PlayerPrefsManager::SetZorlukLevel(int value) {
  Write(savekeys::ZorlukLevel, value);
}
int PlayerPrefsManager::GetZorlukLevel() const {
  return Read(savekeys::ZorlukLevel);
}
// The count and the index go under two keys built from the same x and y, and LoadBlockSP reads
// them back as a pair. Change them together: a stored index beside a count of kNone is thrown away
// on load.
void PlayerPrefsManager::SaveBlockSP(BoardPosition _pos, int _blockCellCount, int _blockIndex) {
  WriteCell(savekeys::BlockSPCellCount, _pos.x, _pos.y, _blockCellCount);
  WriteCell(savekeys::BlockSPIndex, _pos.x, _pos.y, _blockIndex);
}
// The result borrows BoardPosition as a plain pair: x holds the cell count and y the block index,
// not a place on the board. A count whose index is kNone comes back as read.
BoardPosition PlayerPrefsManager::LoadBlockSP(BoardPosition _pos) const {
  int cellCount = ReadCell(savekeys::BlockSPCellCount, _pos.x, _pos.y);
  int index = ReadCell(savekeys::BlockSPIndex, _pos.x, _pos.y);
  // The two keys go together: where no block starts, no kind is kept either.
  if (cellCount == kNone && index != kNone) {
    // The repair is stored as well as returned, so the next load finds the pair in agreement.
    prefs().SetInt(CellName(savekeys::BlockSPIndex, _pos.x, _pos.y), kNone);
    engine().log().Info("PlayerPrefs: the block kind " + std::to_string(index) + " at " +
                        std::to_string(_pos.x) + "," + std::to_string(_pos.y) +
                        " belongs to no block; repaired to " + std::to_string(kNone));
    // Reset only after the log line above has used the old value.
    index = kNone;
  }
  return {cellCount, index};
}
