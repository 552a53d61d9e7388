/*
 * Lets the keyboard play a game made for touch. Keys become button clicks through PressButton,
 * cell steps through ArrowStep, or a pointer gesture through Finger, which queues the same events
 * a finger would, so the game needs no second input path. KeyCursor marks the current cell with
 * eight bars, made when first painted and reused from then on.
 */
#include "framework/KeyboardPlay.h"

#include "engine/Engine.h"
#include "framework/Themes.h"

namespace keyboard {

// Adds to x and y without bounds, so the caller keeps them on the board. Left and Right together
// cancel out, yet the result is still true.
bool ArrowStep(const engine::Input& input, int& x, int& y) {
  using engine::Key;
  bool left = input.KeyPressed(Key::Left), right = input.KeyPressed(Key::Right);
  bool up = input.KeyPressed(Key::Up), down = input.KeyPressed(Key::Down);
  x += (right ? 1 : 0) - (left ? 1 : 0);
  y += (up ? 1 : 0) - (down ? 1 : 0);
  return left || right || up || down;
}

// The first active object of that name decides: if it cannot be pressed, later namesakes are not
// tried.
bool PressButton(engine::Scene& scene, const std::string& name) {
  for (auto* o : scene.AllObjects()) {
    if (o->name != name || !o->button || !o->ActiveInHierarchy() || o->IsDestroying()) continue;
    if (!o->button->interactable || !o->button->onClick) return false;
    o->button->onClick();
    // Leaving at once also matters because the click may create or destroy objects, and the loop
    // must not go on over them.
    return true;
  }
  return false;
}

void Finger::Down(engine::Engine& engine, engine::Vec2 world) {
  // A gesture still open is ended first, so that every Down gets its own Up.
  if (_held) Up(engine);
  _held = true;
  _at = world;
  engine.QueuePointer({engine::PointerEvent::Type::Down, engine.WorldToCanvas(world)});
}

void Finger::Move(engine::Engine& engine, engine::Vec2 world) {
  if (!_held) return;
  _at = world;
  engine.QueuePointer({engine::PointerEvent::Type::Move, engine.WorldToCanvas(world)});
}

void Finger::Up(engine::Engine& engine) {
  if (!_held) return;
  _held = false;
  // The release goes to the last place given to Down or Move.
  engine.QueuePointer({engine::PointerEvent::Type::Up, engine.WorldToCanvas(_at)});
}

}  // namespace keyboard

void KeyCursor::Awake() {
  _themes = scene().FindObjectOfType<Themes>();
}

void KeyCursor::Place(engine::Vec2 world, engine::Vec2 size) {
  gameObject().SetWorldPosition(world);
  _size = size;
  _shown = true;
  Paint();
}

void KeyCursor::Hide() {
  _shown = false;
  // The bars are switched off, not destroyed; Paint switches them on again.
  for (auto* e : _edges)
    if (e) e->SetActive(false);
}

// The palette may change under the cursor (the theme button).
void KeyCursor::LateUpdate() {
  if (_shown) Paint();
}

void KeyCursor::Paint() {
  constexpr float kThick = 0.08f;
  engine::Color color = engine::Color::White();
  // Without a theme object, or with a selection outside the list, the box stays white.
  if (_themes && _themes->themeSelected >= 0 &&
      _themes->themeSelected < static_cast<int>(_themes->_themes.size()))
    color = _themes->_themes[_themes->themeSelected].color_FocusImage;
  color.a = 1;
  for (int ring = 0; ring < 2; ++ring) {
    float thick = ring == 0 ? kThick * 1.8f : kThick;
    float w = _size.x / 2, h = _size.y / 2;
    const engine::Vec2 at[4] = {{0, h}, {0, -h}, {-w, 0}, {w, 0}};
    // Each bar is longer than its side by its own thickness, which closes the corners: a 1 by 1
    // box has a top bar 1.08 wide and 0.08 high.
    const engine::Vec2 sizes[4] = {{_size.x + thick, thick},
                                   {_size.x + thick, thick},
                                   {thick, _size.y + thick},
                                   {thick, _size.y + thick}};
    for (int i = 0; i < 4; ++i) {
      engine::GameObject*& edge = _edges[ring * 4 + i];
      // The bars are children of the cursor object, so they follow it when Place moves it.
      if (!edge) edge = &scene().Create("KeyCursorEdge", &gameObject());
      edge->SetActive(true);
      edge->transform.localPosition = at[i];
      edge->Sprite().size = sizes[i];
      edge->Sprite().color = ring == 0 ? engine::Color::Hex(0x1b2330) : color;
      edge->Sprite().layer = layer;
      edge->Sprite().order = ring;
    }
  }
}

KeyCursor& CreateKeyCursor(engine::Scene& scene, int layer) {
  auto& object = scene.Create("KeyCursor");
  auto& cursor = object.AddBehaviour<KeyCursor>();
  // Paint reads the layer anew each time, so setting it after the behaviour is added is early
  // enough.
  cursor.layer = layer;
  return cursor;
}
