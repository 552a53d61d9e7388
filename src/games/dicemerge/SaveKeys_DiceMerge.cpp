// Dice Merge's documented accessors of PlayerPrefsManager, beside the keys they read.
#include "games/dicemerge/SaveKeys_DiceMerge.h"
#include "engine/PreferenceStore.h"
#include "framework/PlayerPrefsManager.h"

void PlayerPrefsManager::SaveDiceNumber(int boardX, int boardY, int number) {
  WriteCell(savekeys::DiceNumber, boardX, boardY, number);
}
int PlayerPrefsManager::LoadDiceNumber(int boardX, int boardY) const {
  return ReadCell(savekeys::DiceNumber, boardX, boardY);
}
