#pragma once

#include <string>
#include <vector>

#include "games/slidepuzzle/rules/Rules.h"

class Manager;
class Manager_SlidePuzzle;
class BlocksController_SlidePuzzle;

namespace slidepuzzle {

// The scene's Slide Puzzle components, as the bridge to the rules reads them.
struct SceneParts {
  const Manager* manager = nullptr;
  const Manager_SlidePuzzle* game = nullptr;
  const BlocksController_SlidePuzzle* controller = nullptr;
};

// The rules' state of the game the scene holds: its board and values, the phase it waits in.
// The random source is left as it is; the caller places it in the stream.
rules::State RulesStateOf(const SceneParts& parts);
// The same into a state kept for it (everything but its random source is written).
void RulesStateOf(const SceneParts& parts, rules::State& into);

// Where the scene and a rules state disagree on what a player sees (board, score, level, coins,
// combo, difficulty step, game over), in words; empty when they agree.
std::vector<std::string> Differences(const rules::State& rules, const SceneParts& parts);

}  // namespace slidepuzzle
