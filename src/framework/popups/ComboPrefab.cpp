/*
 * Rewrites the label from __comboCount, which must be set before the call.
 */
#include "framework/popups/ComboPrefab.h"

#include <string>

void ComboPrefab::RefreshComboText() {
  if (comboText) comboText->Text().text = "x" + std::to_string(__comboCount);
}
