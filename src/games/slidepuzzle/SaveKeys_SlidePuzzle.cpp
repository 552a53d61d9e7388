// Slide Puzzle's documented accessors of PlayerPrefsManager, beside the keys they read.
#include "games/slidepuzzle/SaveKeys_SlidePuzzle.h"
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
void PlayerPrefsManager::SaveBlockSP(BoardPosition _pos, int _blockCellCount, int _blockIndex) {
  WriteCell(savekeys::BlockSPCellCount, _pos.x, _pos.y, _blockCellCount);
  WriteCell(savekeys::BlockSPIndex, _pos.x, _pos.y, _blockIndex);
}
BoardPosition PlayerPrefsManager::LoadBlockSP(BoardPosition _pos) const {
  return {ReadCell(savekeys::BlockSPCellCount, _pos.x, _pos.y),
          ReadCell(savekeys::BlockSPIndex, _pos.x, _pos.y)};
}
