/*
 * Writes the manager's score, formatted by the localization service, each time the object is
 * enabled.
 */
#include "framework/panels/ScoreSummary.h"

#include "engine/Engine.h"
#include "framework/Manager.h"

void ScoreSummary::OnEnable() {
  auto* manager = scene().FindObjectOfType<Manager>();
  if (manager) gameObject().Text().text = engine().localization().FormatN0(manager->score);
}
