// Block Game's documented accessors of PlayerPrefsManager, beside the keys they read.
#include "games/blockgame/SaveKeys_BlockGame.h"
#include "engine/PreferenceStore.h"
#include "framework/PlayerPrefsManager.h"

void PlayerPrefsManager::SetRotateCoin(int value) {
  Write(savekeys::RotateCoin, value);
}
int PlayerPrefsManager::GetRotateCoin() const {
  return Read(savekeys::RotateCoin);
}
void PlayerPrefsManager::SaveBoardTile(int boardX, int boardY, int number) {
  WriteCell(savekeys::BoardTile, boardX, boardY, number);
}
int PlayerPrefsManager::LoadBoardTile(int boardX, int boardY) const {
  return ReadCell(savekeys::BoardTile, boardX, boardY);
}
// Nothing is written while Guarded reports true for the key. The name carries the slot prefix and
// the spawn point, so LoadBlock finds the number only by building the same name.
void PlayerPrefsManager::SaveBlock(int spawnPoint, int number) {
  if (!Guarded(savekeys::Block))
    prefs().SetInt(savekeys::Name(savekeys::Block, SlotPrefix(), spawnPoint), number);
}
int PlayerPrefsManager::LoadBlock(int spawnPoint) const {
  // The read has no guard of its own. A spawn point without a stored entry gives the key's
  // default, kNone, which means no piece.
  return prefs().GetInt(savekeys::Name(savekeys::Block, SlotPrefix(), spawnPoint),
                        savekeys::Block.intDefault);
}
void PlayerPrefsManager::SaveBlockTurn(int spawnPoint, int turn) {
  if (!Guarded(savekeys::BlockTurn))
    prefs().SetInt(savekeys::Name(savekeys::BlockTurn, SlotPrefix(), spawnPoint), turn);
}
int PlayerPrefsManager::LoadBlockTurn(int spawnPoint) const {
  // Must use the name SaveBlockTurn builds; if the two differ, stored turns are no longer found.
  return ReadNamed(savekeys::BlockTurn,
                   savekeys::Name(savekeys::BlockTurn, SlotPrefix(), spawnPoint));
}
