#pragma once

#include "engine/GameObject.h"

class Manager;

// In a game whose board is not saved, the back key asks before it ends a running game: the
// panel pauses the game and offers to leave or to stay. A finished game, or none, leaves at once.
class LeavePrompt : public engine::Behaviour {
 public:
  engine::GameObject* panel = nullptr;

  // A game is on the board (running or paused by a panel) and would be lost.
  bool Asks() const;
  bool Showing() const { return panel && panel->activeSelf(); }
  // Opens the panel and pauses the game.
  void Ask();
  // Closes it; the game goes on as it was before the question.
  void Stay();
  // Loads the menu.
  void Leave();

 private:
  // Looked up at the first question: the panel is built hidden, and a hidden object is not set up
  // until it shows.
  Manager* manager() const;
  mutable Manager* _manager = nullptr;
  bool _wasPlaying = false;
  int _rate = 1;
};
