#pragma once

#include <optional>
#include <string>

#include "scenario/bots/PanelPilot.h"

class Manager;
class PlayerPrefsManager;
class UI_Manager;

namespace bots {

// Steps the bots of the board games (Orbfall, Block Game, Dice Merge, Slide Puzzle) share: they
// all wait between moves for one of the same few states.
enum class BoardState {
  Busy,           // the game works a move out (pieces move, a chain or a cycle runs)
  Waiting,        // the game waits for a move
  BombWait,       // the board is lost but a bomb can still be used
  GameOverPanel,  // the game-over panel is open
  Over,           // the game is over and nothing is offered
  Interrupted,    // a panel or an ad interrupts play
};

// Interrupted under a full-screen ad or a shared panel, GameOverPanel under the game-over panel;
// nothing while play is not interrupted (or the scene has no UI).
std::optional<BoardState> PanelStateOf(BotContext& ctx, const UI_Manager* ui);
// A lost board: BombWait while a bomb is held and its button can be pressed, else Over.
BoardState LostState(const UI_Manager* ui, const Manager& manager);
// Presses a button that is shown and interactable; false for any other.
bool PressIfUsable(BotContext& ctx, engine::GameObject* button);
// "(x,y)", for the bots' failure messages.
std::string CellName(int x, int y);
// The start note of a game continued from its save.
std::string ContinuedNote(const Manager& manager);

// A scene that opened on its tutorial: marks the tutorial as done and opens the scene again, for
// the bots play the game (the tutorials have tests of their own). False, with the reason, when
// the scene opens on the tutorial again.
bool SkipTutorial(BotContext& ctx, const std::string& scene, int startFrames,
                  PlayerPrefsManager& prefs, std::string& error);

}  // namespace bots
