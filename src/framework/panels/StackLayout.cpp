/*
 * Positions the active children of stacks and rows from their current sizes. A stack arranges its
 * nested stacks, places its children one below the other, then writes the total into its own
 * height and that of its card, if it has one. LayoutMember calls the same Arrange methods from
 * below when a child is shown or hidden, and AttachUnder puts those members in place.
 */
#include "framework/panels/StackLayout.h"

void StackLayout::Arrange() {
  // Nested stacks first, so that this one stacks their current heights.
  for (auto* child : gameObject().Children())
    if (child->activeSelf())
      if (auto* inner = child->GetBehaviour<StackLayout>()) inner->Arrange();
  float y = 0;
  bool first = true;
  for (auto* child : gameObject().Children()) {
    if (!child->activeSelf() || !child->rect) continue;
    auto& r = *child->rect;
    // The gap goes before each child but the first, so none trails at the end. With spacing 28,
    // heights 100 and 60 land at y 0 and 128 and give a total of 188.
    if (!first) y += spacing;
    first = false;
    r.anchorMin = r.anchorMax = {0.5f, 0};
    r.pivot = {0.5f, 0};
    r.anchoredPosition = {r.anchoredPosition.x, y};
    y += r.sizeDelta.y;
  }
  auto& own = gameObject().Rect();
  own.sizeDelta.y = y;
  if (card && card->rect) {
    card->rect->sizeDelta.y = cardPaddingTop + y + cardPaddingBottom;
    // The stack hangs from the card's top edge.
    own.anchorMin = own.anchorMax = {0.5f, 0};
    own.pivot = {0.5f, 0};
    own.anchoredPosition.y = cardPaddingTop;
  }
}

void RowLayout::Arrange() {
  float width = 0;
  int count = 0;
  for (auto* child : gameObject().Children())
    if (child->activeSelf() && child->rect) width += child->rect->sizeDelta.x, ++count;
  // An empty row ends here; the gap count below would otherwise be -1.
  if (count == 0) return;
  width += spacing * static_cast<float>(count - 1);
  // Starts half the total width left of the centre. With spacing 24, widths 100 and 60 make 184,
  // so the children start at -92 and 32 and the row ends at 92.
  float x = -width / 2;
  for (auto* child : gameObject().Children()) {
    if (!child->activeSelf() || !child->rect) continue;
    auto& r = *child->rect;
    r.anchorMin = r.anchorMax = {0.5f, 0.5f};
    r.pivot = {0, 0.5f};
    r.anchoredPosition = {x, r.anchoredPosition.y};
    x += r.sizeDelta.x + spacing;
  }
}

void LayoutMember::Relayout() {
  // The outermost stack decides where the inner ones go; rows lay out on their own.
  StackLayout* outermost = nullptr;
  for (auto* p = gameObject().Parent(); p; p = p->Parent()) {
    if (auto* row = p->GetBehaviour<RowLayout>()) row->Arrange();
    // Overwritten at each stack on the way up, so the highest one remains.
    if (auto* stack = p->GetBehaviour<StackLayout>()) outermost = stack;
  }
  if (outermost) outermost->Arrange();
}

void LayoutMember::AttachUnder(engine::GameObject& root) {
  bool laysOut = root.GetBehaviour<StackLayout>() || root.GetBehaviour<RowLayout>();
  for (auto* child : root.Children()) {
    // Only children without a member get one, so a repeated call adds no duplicates. The descent
    // also goes through objects that lay nothing out, to reach stacks and rows deeper down.
    if (laysOut && !child->GetBehaviour<LayoutMember>()) child->AddBehaviour<LayoutMember>();
    AttachUnder(*child);
  }
}
