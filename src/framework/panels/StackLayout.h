#pragma once

#include "engine/GameObject.h"

// Stacks the active children of its UI object from the top down, centred, with a gap, so that a
// hidden button leaves no hole; its own height follows the content, and so does the height of
// the card it sits on (with the card's padding).
class StackLayout : public engine::Behaviour {
 public:
  float spacing = 28;
  engine::GameObject* card = nullptr;
  float cardPaddingTop = 0;     // px above the stack inside the card
  float cardPaddingBottom = 0;  // px below it

  void OnEnable() override { Arrange(); }
  void LateUpdate() override { Arrange(); }
  void Arrange();
};

// On a child of a stack or a row: showing or hiding it lays its parents out again at once, so
// that the buttons are where they show even before the frame's own layout pass.
class LayoutMember : public engine::Behaviour {
 public:
  void OnEnable() override { Relayout(); }
  void OnDisable() override { Relayout(); }
  void Relayout();
  // Puts a member on every child of the stacks and rows under the object.
  static void AttachUnder(engine::GameObject& root);
};

// Lays the active children of its UI object out in a row, centred, with a gap.
class RowLayout : public engine::Behaviour {
 public:
  float spacing = 24;

  void OnEnable() override { Arrange(); }
  void LateUpdate() override { Arrange(); }
  void Arrange();
};

// Keeps an icon in the colour of a text next to it, so that both follow the theme together.
class InkFollower : public engine::Behaviour {
 public:
  engine::GameObject* source = nullptr;

  void OnEnable() override { Follow(); }
  void LateUpdate() override { Follow(); }
  void Follow() {
    if (source && source->text && gameObject().sprite)
      gameObject().sprite->color = source->text->color;
  }
};
