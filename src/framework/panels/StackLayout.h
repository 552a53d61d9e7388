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
