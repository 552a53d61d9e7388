#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

// What every game's lesson shares: its steps are records of scene data that the game's tutorial
// manager applies field by field, in the order the record declares them (see
// docs/tutorial-steps.md).
namespace tutorial {

// The table that holds the lessons' texts.
inline constexpr const char* kTable = "Tutorials";

// A part of the screen that a step shows, hides, or leaves as it is.
enum class Show : uint8_t { Keep, On, Off };
void Apply(Show show, engine::GameObject* object);

// The record at `index`, or null when the list holds none there: a step past the end of a short
// or damaged list does nothing instead of reading beyond it.
template <class Step>
const Step* StepAt(const std::vector<Step>& steps, int index) {
  if (index < 0 || index >= static_cast<int>(steps.size())) return nullptr;
  return &steps[static_cast<size_t>(index)];
}

// Binds the first text within `text` to the entry of the "Tutorials" table and shows it now.
void ShowStepText(engine::Engine& engine, engine::GameObject* text, const std::string& entry);

}  // namespace tutorial
