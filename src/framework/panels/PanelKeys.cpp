/*
 * Turns key presses into focus moves and presses on the interface, and draws a ring around the
 * focused object. On a key press, Update rebuilds the list of pressable objects, finds the focus
 * in it, moves it and perhaps presses it. LateUpdate then paints the ring from the same focus
 * reference, so the two share no other state than that.
 */
#include "framework/panels/PanelKeys.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/PointerRouter.h"
#include "framework/Themes.h"
#include "framework/xSlider/XSlider.h"

namespace {
// Buttons whose tops lie within this many canvas pixels share a row of the reading order.
constexpr float kRowBand = 60;
constexpr float kRingThickness = 15;
constexpr float kRingGap = 8;
}  // namespace

// Tests only the centre point of the canvas. A touch that is blocked there without hitting an
// object counts as interface too.
bool PanelKeys::InterfaceOnTop() const {
  engine::Vec2 canvas = engine().CanvasSize();
  bool blocked = false;
  const engine::GameObject* hit =
      engine::PointerRouter::HitUi(scene(), {canvas.x / 2, canvas.y / 2}, &blocked);
  return hit || blocked;
}

std::vector<engine::GameObject*> PanelKeys::Pressable() const {
  std::vector<std::pair<engine::Rect, engine::GameObject*>> found;
  for (auto* o : scene().AllObjects()) {
    if (!o->IsUi() || !o->ActiveInHierarchy() || o->IsDestroying()) continue;
    bool usable = (o->button && o->button->interactable && o->button->onClick) ||
                  (o->toggle && o->toggle->interactable);
    if (!usable) continue;
    engine::Rect r = scene().PlaceOnCanvas(*o).rect;
    bool blocked = false;
    // Only what a finger would reach: not a button under a panel's backdrop.
    if (engine::PointerRouter::HitUi(scene(), r.Center(), &blocked) != o) continue;
    found.push_back({r, o});
  }
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    // Rows are fixed bands: tops at 60 and 119 both give row 1 and are then ordered by x.
    // Comparing whole row numbers keeps the order consistent, as std::sort requires; a "closer
    // than 60" test would not be transitive.
    float rowA = std::floor(a.first.y / kRowBand), rowB = std::floor(b.first.y / kRowBand);
    if (rowA != rowB) return rowA < rowB;
    return a.first.x < b.first.x;
  });
  std::vector<engine::GameObject*> out;
  for (auto& [r, o] : found) out.push_back(o);
  return out;
}

void PanelKeys::Press(engine::GameObject& target) {
  if (target.button && target.button->onClick)
    target.button->onClick();
  else if (target.toggle)
    target.toggle->SetIsOn(!target.toggle->isOn);
}

void PanelKeys::Update() {
  using engine::Key;
  const engine::Input& input = engine().input();
  if (!input.AnyKeyPressed()) return;
  // The slider comes before the check for an interface on top, and the return keeps the same Space
  // from also pressing the focused button.
  if (input.KeyPressed(Key::Space))
    for (auto* slider : scene().FindObjectsOfType<XSlider>())
      if (slider->gameObject().ActiveInHierarchy() && slider->rewardedAdButton &&
          slider->rewardedAdButton->ActiveInHierarchy() &&
          slider->rewardedAdButton->Btn().interactable)
        return slider->RewardedBtnClicked();
  if (!InterfaceOnTop()) {
    // Dropping the focus hides the ring and lets the next Tab begin at the first button again.
    _focused.Reset();
    return;
  }
  std::vector<engine::GameObject*> buttons = Pressable();
  if (buttons.empty()) return _focused.Reset();
  // The list is new on each key press, so the focus is looked up by pointer. An object that can no
  // longer be pressed gives -1, the same as no focus.
  auto it = std::find(buttons.begin(), buttons.end(), _focused.get());
  int at = it == buttons.end() ? -1 : static_cast<int>(it - buttons.begin());
  int count = static_cast<int>(buttons.size());
  bool next =
      input.KeyPressed(Key::Tab) || input.KeyPressed(Key::Right) || input.KeyPressed(Key::Down);
  bool previous = input.KeyPressed(Key::Left) || input.KeyPressed(Key::Up);
  // With three buttons, next from 2 gives (2 + 1) % 3 = 0, and previous from 0 gives (0 + 3 - 1) %
  // 3 = 2; adding count keeps the remainder from going negative. Without a focus, next takes the
  // first button and previous the last.
  if (next) at = at < 0 ? 0 : (at + 1) % count;
  if (previous) at = at < 0 ? count - 1 : (at + count - 1) % count;
  if (at >= 0) _focused = buttons[at];
  // A press that arrives in the same frame as a move is ignored, so a button is not pressed in the
  // frame the ring reaches it.
  if ((input.KeyPressed(Key::Enter) || input.KeyPressed(Key::Space)) && at >= 0 && !next &&
      !previous)
    Press(*buttons[at]);
}

void PanelKeys::LateUpdate() {
  PaintRing();
}

// Runs each frame, so the ring follows a target that moves and hides with one that goes away.
void PanelKeys::PaintRing() {
  engine::GameObject* target = _focused.get();
  bool show = target && target->ActiveInHierarchy() && !target->IsDestroying();
  if (!show) {
    if (_ring) _ring->SetActive(false);
    return;
  }
  // The ring is built at the first focus and reused after that. Its anchors sit at 0,0 so that
  // canvas coordinates can be written straight into anchoredPosition.
  if (!_ring) {
    _ring = &scene().CreateUi("FocusRing");
    _ring->Rect().anchorMin = _ring->Rect().anchorMax = {0, 0};
    _ring->Rect().canvasOrder = 1000;
    for (auto*& edge : _edges) {
      edge = &scene().CreateUi("FocusRingEdge", _ring);
      edge->Rect().anchorMin = edge->Rect().anchorMax = {0, 0};
    }
  }
  engine::Color color = engine::Color::Hex(0xffb020);
  // Without a theme, or with a selection outside the list, the fixed colour above stays.
  if (auto* themes = scene().FindObjectOfType<Themes>();
      themes && themes->themeSelected >= 0 &&
      themes->themeSelected < static_cast<int>(themes->_themes.size()))
    color = themes->_themes[themes->themeSelected].color_FocusImage;
  color.a = 1;
  engine::Rect r = scene().PlaceOnCanvas(*target).rect;
  float g = kRingGap, t = kRingThickness;
  // The ring lies outside the target: 8 of gap and 15 of band add 23 on each side, so a 200 by 100
  // button gets a box of 246 by 146.
  engine::Rect box{r.x - g - t, r.y - g - t, r.w + 2 * (g + t), r.h + 2 * (g + t)};
  _ring->SetActive(true);
  _ring->Rect().anchoredPosition = {box.x + box.w / 2, box.y + box.h / 2};
  _ring->Rect().sizeDelta = {box.w, box.h};
  for (int layer = 0; layer < 2; ++layer) {
    // The outline is the band's outer and inner thirds; the focus colour fills the middle.
    float inset = layer == 0 ? 0 : t / 3, band = layer == 0 ? t : t / 3;
    float w = box.w - 2 * inset, h = box.h - 2 * inset;
    const engine::Vec2 at[4] = {{box.w / 2, inset + band / 2},
                                {box.w / 2, box.h - inset - band / 2},
                                {inset + band / 2, box.h / 2},
                                {box.w - inset - band / 2, box.h / 2}};
    const engine::Vec2 size[4] = {{w, band}, {w, band}, {band, h}, {band, h}};
    for (int i = 0; i < 4; ++i) {
      // Edges 0 to 3 are the dark band, 15 thick; 4 to 7 are the coloured one, inset by 5 and 5
      // thick.
      engine::GameObject* edge = _edges[layer * 4 + i];
      edge->Rect().anchoredPosition = at[i];
      edge->Rect().sizeDelta = size[i];
      edge->Sprite().color = layer == 0 ? engine::Color::Hex(0x1b2330) : color;
    }
  }
}

void InstallPanelKeys(engine::Engine& engine) {
  // A fresh object for each loaded scene starts with null ring and edge pointers, so it builds its
  // ring in its own scene.
  engine.OnSceneLoaded(
      [](engine::Scene& scene) { scene.Create("PanelKeys").AddBehaviour<PanelKeys>(); });
}
