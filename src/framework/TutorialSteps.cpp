/*
 * Switches a step's objects on or off and puts localized text into its text part.
 */
#include "framework/TutorialSteps.h"

#include "engine/Engine.h"
#include "framework/UiParts.h"

namespace tutorial {

void Apply(Show show, engine::GameObject* object) {
  if (show != Show::Keep) SetActiveIfPresent(object, show == Show::On);
}

void ShowStepText(engine::Engine& engine, engine::GameObject* text, const std::string& entry) {
  auto* part = TextInChildren(text);
  if (!part) return;
  // Table, entry and version are kept with the text, recording what it was filled from.
  part->table = kTable;
  part->entry = entry;
  part->text = engine.localization().Get(kTable, entry);
  part->boundVersion = engine.localization().Version();
}

}  // namespace tutorial
