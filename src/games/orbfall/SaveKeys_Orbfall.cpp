// Orbfall's documented accessors of PlayerPrefsManager, beside the keys they read.
#include "games/orbfall/SaveKeys_Orbfall.h"
#include "engine/PreferenceStore.h"
#include "framework/PlayerPrefsManager.h"

// The setters hand their value to Write or WriteCell and the getters read it back through Read or
// ReadCell under the same key, so a save and its load must name the same constant. The drop count
// is stored once per game, the others once per cell. Defaults, ranges and the tutorial-or-rush
// guard belong to the key constants, not to these methods.
void PlayerPrefsManager::SetLevelBallsCount(int value) {
  Write(savekeys::LevelBallsCount, value);
}
int PlayerPrefsManager::GetLevelBallsCount() const {
  return Read(savekeys::LevelBallsCount);
}
void PlayerPrefsManager::SaveBallNumber(int boardX, int boardY, int number) {
  WriteCell(savekeys::BallNumber, boardX, boardY, number);
}
int PlayerPrefsManager::LoadBallNumber(int boardX, int boardY) const {
  return ReadCell(savekeys::BallNumber, boardX, boardY);
}
void PlayerPrefsManager::SaveBallCrack(int boardX, int boardY, int crack) {
  WriteCell(savekeys::BallCrack, boardX, boardY, crack);
}
int PlayerPrefsManager::LoadBallCrack(int boardX, int boardY) const {
  return ReadCell(savekeys::BallCrack, boardX, boardY);
}
void PlayerPrefsManager::SaveTopBall(int boardX, int boardY, int number) {
  WriteCell(savekeys::TopBall, boardX, boardY, number);
}
int PlayerPrefsManager::LoadTopBall(int boardX, int boardY) const {
  return ReadCell(savekeys::TopBall, boardX, boardY);
}
