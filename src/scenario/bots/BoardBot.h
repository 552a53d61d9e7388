#pragma once

#include <optional>
#include <string>

#include "engine/Ref.h"
#include "engine/Scene.h"
#include "framework/Manager.h"
#include "scenario/bots/PanelPilot.h"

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
// Replays: an outside event the scene brings by itself (the gift bomb that flies to its button)
// may land a moment after the move before it was settled: frames run until the scene's record
// holds entry `index`, at most `seconds`.
bool WaitForRecorded(BotContext& ctx, const GameBot& bot, size_t index, double seconds);
// "(x,y)", for the bots' failure messages.
std::string CellName(int x, int y);
// The start note of a game continued from its save.
std::string ContinuedNote(const Manager& manager);

// A scene that opened on its tutorial: marks the tutorial as done and opens the scene again, for
// the bots play the game (the tutorials have tests of their own). False, with the reason, when
// the scene opens on the tutorial again.
bool SkipTutorial(BotContext& ctx, const std::string& scene, int startFrames,
                  PlayerPrefsManager& prefs, std::string& error);

// Finds each of the given parts in the scene: `FindEach(scene, p.manager, p.ui)`.
template <class... T>
void FindEach(engine::Scene& scene, T*&... parts) {
  ((parts = scene.FindObjectOfType<T>()), ...);
}

// The parts of a game scene a bot plays with, found once per loaded scene: a reload destroys the
// manager the cache holds, and the parts are found again. `Parts` has a `manager`.
template <class Parts>
class PartsCache {
 public:
  // The cached parts, or those `find(scene, parts)` fills in for a newly loaded scene.
  template <class Find>
  Parts Get(BotContext& ctx, Find&& find) const {
    engine::Scene* scene = ctx.engine.scene();
    if (scene && scene == _scene && _manager) return _parts;
    Parts parts;
    if (!scene) return parts;
    find(*scene, parts);
    _parts = parts;
    _scene = scene;
    _manager = parts.manager;
    return parts;
  }

  // The parts found last, or none once their scene is gone.
  Parts Last() const { return _manager ? _parts : Parts{}; }

 private:
  mutable Parts _parts;
  mutable engine::Scene* _scene = nullptr;
  mutable engine::Ref<Manager> _manager;
};

}  // namespace bots
