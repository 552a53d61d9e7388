/*
 * Builds both labels from the stored numbers, so set _puan and comboCount first: 50 and 3 give
 * "+50" and "x3".
 */
#include "framework/popups/ComboAndPointPopupBGPrefab.h"

#include <string>

void ComboAndPointPopupBGPrefab::RefreshComboText() {
  if (puanText) puanText->Text().text = "+" + std::to_string(_puan);
  if (comboText) comboText->Text().text = "x" + std::to_string(comboCount);
}
