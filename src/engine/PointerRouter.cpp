/*
 * Turns a frame's pointer events into presses, drags and releases for one receiver at a time, a UI
 * element or a world collider. Dispatch picks the receiver on a press through HitUi and then
 * HitWorld, keeps it in a weak ref until the release, and fills Input's polled state as it goes.
 * Because the refs are weak, a receiver destroyed in mid-press simply stops getting calls.
 */
#include "engine/PointerRouter.h"

#include <algorithm>
#include <utility>

#include "engine/Input.h"
#include "engine/Physics.h"
#include "engine/Scene.h"
#include "engine/UiTree.h"

namespace engine {

namespace {
bool TakesPointer(const GameObject& o) {
  return o.button || o.toggle || o.scroll || (o.sprite && o.sprite->raycastTarget);
}
}  // namespace

GameObject* PointerRouter::HitUi(const Scene& scene, Vec2 canvas, bool* blocked) {
  *blocked = false;
  auto ui = UiInDrawOrder(scene);
  // Walked backwards, so the element drawn last, on top, is tested first. The first hit ends the
  // search whether it is usable or not.
  for (auto it = ui.rbegin(); it != ui.rend(); ++it) {
    GameObject* o = *it;
    if (!TakesPointer(*o) || !scene.PlaceOnCanvas(*o).rect.Contains(canvas)) continue;
    bool usable = (o->button && o->button->interactable) ||
                  (o->toggle && o->toggle->interactable) || o->scroll;
    if (usable) return o;
    *blocked = true;
    return nullptr;
  }
  return nullptr;
}

GameObject* PointerRouter::HitWorld(const Scene& scene, Vec2 world) {
  GameObject* best = nullptr;
  // Pairs compare by layer first, then order: (1, 0) beats (0, 9). An object with neither sprite
  // nor text ranks as (0, 0).
  auto rank = [](GameObject* o) {
    if (o->sprite) return std::make_pair(o->sprite->layer, o->sprite->order);
    if (o->text) return std::make_pair(o->text->layer, o->text->order);
    return std::make_pair(0, 0);
  };
  for (auto* o : scene.ObjectList()) {
    if (!o->collider || !o->collider->enabled || o->IsUi() || !o->ActiveInHierarchy()) continue;
    if (!ContainsPoint(PlaceCollider(*o), world)) continue;
    if (!best || rank(o) >= rank(best)) best = o;
  }
  return best;
}

void PointerRouter::Reset() {
  _pointerReceiver.Reset();
  _uiPressed.Reset();
}

void PointerRouter::Dispatch(Scene& scene, Vec2 canvasSize, Input& input, const InputFrame& in) {
  input._down = input._up = false;
  auto send = [](Ref<GameObject>& target, void (Behaviour::*call)()) {
    // The target and the list size are read again on each pass, since a callback may destroy the
    // object or change its behaviours.
    for (size_t i = 0; target && i < target->Behaviours().size(); ++i) {
      Behaviour* b = target->Behaviours()[i].get();
      if (b->enabled() && target->ActiveInHierarchy()) (b->*call)();
    }
  };
  auto toWorld = [&](Vec2 canvas) { return scene.MainCamera().CanvasToWorld(canvas, canvasSize); };
  bool downThisFrame = false;
  for (auto& e : in.pointer) {
    input._canvas = e.canvas;
    switch (e.type) {
      case PointerEvent::Type::Down: {
        if (input._held) break;  // one primary pointer
        input._down = input._held = true;
        downThisFrame = true;
        bool blocked = false;
        GameObject* ui = HitUi(scene, e.canvas, &blocked);
        input._pressOverUi = ui || blocked;
        if (ui) {
          _uiPressed = ui;
          if (ui->button) ui->button->pressed = true;
        } else if (!blocked) {
          _pointerReceiver = HitWorld(scene, toWorld(e.canvas));
          send(_pointerReceiver, &Behaviour::OnPointerDown);
        }
        break;
      }
      case PointerEvent::Type::Move:
        // The scroll value is a fraction of the overflow: a move of 20 with an overflow of 200
        // adds 0.1. Without overflow there is nothing to scroll, and the test also avoids a
        // division by zero.
        if (_uiPressed && _uiPressed->scroll && input._held) {
          float overflow = ScrollOverflow(scene, *_uiPressed);
          if (overflow > 0) {
            float dy = e.canvas.y - _scrollGrab;
            _uiPressed->scroll->value =
                std::clamp(_uiPressed->scroll->value + dy / overflow, 0.0f, 1.0f);
          }
        }
        break;
      case PointerEvent::Type::Up: {
        if (!input._held) break;
        input._up = true;
        input._held = false;
        if (_uiPressed) {
          GameObject* ui = _uiPressed.get();
          // A click or toggle needs the release inside the element too, so sliding off before
          // letting go cancels it.
          bool inside = scene.PlaceOnCanvas(*ui).rect.Contains(e.canvas);
          if (ui->button) {
            ui->button->pressed = false;
            if (inside && ui->button->interactable && ui->ActiveInHierarchy() &&
                ui->button->onClick)
              ui->button->onClick();
          } else if (ui->toggle && inside && ui->toggle->interactable) {
            ui->toggle->SetIsOn(!ui->toggle->isOn);
          }
          _uiPressed.Reset();
        }
        if (_pointerReceiver) send(_pointerReceiver, &Behaviour::OnPointerUp);
        _pointerReceiver.Reset();
        break;
      }
    }
    // Runs after every event, Down included, so the first Move of a drag measures from the press
    // point.
    _scrollGrab = e.canvas.y;
  }
  // Converted once, after the events, from the last canvas position. A drag goes out at most once
  // a frame, whether or not the pointer moved, and not in the frame of the press.
  input._world = toWorld(input._canvas);
  if (input._held && !downThisFrame && _pointerReceiver)
    send(_pointerReceiver, &Behaviour::OnPointerDrag);
}

}  // namespace engine
