/*
 * Keeps a sprite and its label in step with the running start's badge entry, refreshing only when
 * that entry or the localization version changes.
 */
#include "framework/StartBadge.h"

#include "engine/Engine.h"
#include "framework/Manager.h"

void StartBadge::Start() {
  _manager = scene().FindObjectOfType<Manager>();
  Refresh();
}

void StartBadge::LateUpdate() {
  if (!_manager) return;
  if (_manager->_start.badge != _shownEntry || _shownVersion != engine().localization().Version())
    Refresh();
}

void StartBadge::Refresh() {
  // With no Manager the entry is empty, which hides both sprite and label.
  _shownEntry = _manager ? _manager->_start.badge : "";
  _shownVersion = engine().localization().Version();
  const bool shown = !_shownEntry.empty();
  if (auto* sprite = gameObject().sprite.get()) sprite->enabled = shown;
  if (label && label->text) {
    label->text->enabled = shown;
    label->text->text = shown ? engine().localization().Get("Strings", _shownEntry) : "";
  }
}
