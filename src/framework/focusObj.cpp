/*
 * Applies the selected theme's focus colours once, in Start, to the first sprite and the first
 * text found on the object or below it.
 */
#include "framework/focusObj.h"

#include "engine/Engine.h"
#include "framework/Themes.h"
#include "framework/UiParts.h"

void focusObj::Awake() {
  themes = scene().FindObjectOfType<Themes>();
}

void focusObj::Start() {
  if (!themes) return;
  int selected = themes->themeSelected;
  // An index outside the theme list leaves the marker's colours as they are.
  if (selected < 0 || selected >= static_cast<int>(themes->_themes.size())) return;
  const Theme& theme = themes->_themes[static_cast<size_t>(selected)];
  if (auto* s = SpriteInChildren(&gameObject())) s->color = theme.color_FocusImage;
  if (auto* t = TextInChildren(&gameObject())) t->color = theme.color_FocusTexts;
}
