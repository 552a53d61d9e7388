#pragma once

#include "engine/GameObject.h"

class KeyCursor;
class TouchButton;

// Block Stack by keys: Space or Enter stop the row, as a touch on the pad does.
class KeyboardPlay_BlockStack : public engine::Behaviour {
 public:
  void Awake() override;
  void Update() override;

 private:
  TouchButton* _touchButton = nullptr;
  KeyCursor* _cursor = nullptr;
};
