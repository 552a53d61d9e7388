/*
 * Turns the scene into a flat list of draw commands once per frame. A build advances the
 * animators, sets scroll positions, emits the sorted world items and then the UI, adds the shake
 * and finally hashes the list to tell whether the picture changed. Commands are filled in place: a
 * running count marks how many slots this frame uses, a command that would be invisible is dropped
 * by lowering that count, and surplus slots move to a spare pile so that their strings can be
 * reused.
 */
#include "engine/DrawListBuilder.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/UiTree.h"

namespace engine {

namespace {
struct Visual {
  float scale = 1, alpha = 1, rotation = 0;
  Vec2 offset;
};

// What the animators of the object and its ancestors add to its look.
Visual VisualOf(const GameObject& o) {
  Visual v;
  for (const GameObject* p = &o; p; p = p->Parent()) {
    if (!p->animator) continue;
    v.scale *= p->animator->scale;
    v.alpha *= p->animator->alpha;
    // Scale and alpha pass down from the ancestors, but rotation and offset come from the object's
    // own animator only.
    if (p == &o) v.rotation += p->animator->rotation, v.offset += p->animator->offset;
  }
  return v;
}
}  // namespace

// The reference holds only until the next call, which may grow the vector. A caller that lowers
// _used right after filling the command gives the slot back, and the next call resets it.
DrawCmd& DrawListBuilder::NextCmd() {
  auto& cmds = _drawList.cmds;
  if (_used == cmds.size()) {
    if (_spare.empty()) {
      cmds.emplace_back();
    } else {
      cmds.push_back(std::move(_spare.back()));
      _spare.pop_back();
    }
  }
  DrawCmd& cmd = cmds[_used++];
  // Every field as new, the strings emptied but keeping their storage.
  std::string sprite = std::move(cmd.sprite), text = std::move(cmd.text);
  cmd = DrawCmd{};
  sprite.clear(), text.clear();
  cmd.sprite = std::move(sprite), cmd.text = std::move(text);
  return cmd;
}

// Spares are stacked from the back and NextCmd takes them from the back, so commands return in
// their old order: with 10 commands and 7 used, 9, 8 and 7 are stacked, and 7 comes back first.
void DrawListBuilder::TrimToUsed() {
  // Commands past this frame's count wait, with their strings' storage, for a longer frame.
  while (_drawList.cmds.size() > _used) {
    _spare.push_back(std::move(_drawList.cmds.back()));
    _drawList.cmds.pop_back();
  }
}

// Replaces a shake that is still running; the seconds are real time, counted down by Build.
void DrawListBuilder::Shake(float seconds, float pixels) {
  _shakeLeft = seconds;
  _shakePixels = pixels;
}

void DrawListBuilder::Build(Scene& scene, Vec2 canvas, float realDt, bool drawing,
                            Random& cosmeticRandom) {
  _animating = false;
  // The tests short-circuit, so the animator of an inactive object stands still.
  for (auto* o : scene.ObjectList())
    if (o->animator && o->ActiveInHierarchy() && o->animator->Advance(realDt, reduceMotion))
      _animating = true;

  _used = 0;
  _drawList.canvasWidth = canvas.x;
  _drawList.canvasHeight = canvas.y;
  Camera& cam = scene.MainCamera();
  _drawList.background = cam.background;
  float ppu = cam.PixelsPerUnit(canvas.y);

  // Keep scroll contents where their scroll value puts them.
  for (auto* o : scene.ObjectList()) {
    if (!o->scroll || o->Children().empty() || !o->Children().front()->rect) continue;
    // Value 1 leaves the first child at 0 and value 0 moves it by the whole overflow: an overflow
    // of 300 at value 0.25 gives -225. This comes before the early return, so contents follow in
    // undrawn frames too.
    o->Children().front()->rect->anchoredPosition.y =
        -(1 - o->scroll->value) * ScrollOverflow(scene, *o);
  }

  // _used is 0 here, so every command goes to the spares. The shake does not count down, and
  // _lastHash stays, so the next drawn build is compared with the last drawn one.
  if (!drawing) {
    TrimToUsed();
    _drawChanged = false;
    return;
  }

  // World: sprites and texts by layer, order, creation; an object's text above its sprite.
  std::vector<Item>& items = _items;
  items.clear();
  for (auto* o : scene.ObjectList()) {
    if (o->IsUi() || !o->ActiveInHierarchy()) continue;
    if (o->sprite && o->sprite->enabled)
      items.push_back({o->sprite->layer, o->sprite->order, o->Serial(), 0, o});
    if (o->text && o->text->enabled && !o->text->text.empty())
      items.push_back({o->text->layer, o->text->order, o->Serial(), 1, o});
  }
  // A text sorts by its own layer and order; sub puts it above its sprite only where both are
  // equal. The serial settles other ties, since std::sort does not keep equal items in order.
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    return std::tie(a.layer, a.order, a.serial, a.sub) <
           std::tie(b.layer, b.order, b.serial, b.sub);
  });
  for (auto& it : items) {
    GameObject& o = *it.o;
    Visual v = VisualOf(o);
    Vec2 scale = o.WorldScale() * v.scale;
    DrawCmd& cmd = NextCmd();
    // The animator's offset is in canvas pixels, so it is added after the conversion and does not
    // scale with the camera.
    cmd.center = cam.WorldToCanvas(o.WorldPosition(), canvas) + v.offset;
    cmd.rotation = o.WorldRotation() + v.rotation;
    if (it.sub == 0) {
      const SpriteRenderer& s = *o.sprite;
      cmd.sprite = s.sprite;
      // A mirrored object has a negative scale; without abs its size would be negative and the
      // command dropped below.
      cmd.size = {std::abs(s.size.x * scale.x) * ppu, std::abs(s.size.y * scale.y) * ppu};
      cmd.color = s.color.WithAlpha(s.color.a * v.alpha);
      cmd.radius = s.radius * ppu * std::abs(scale.y);
    } else {
      const TextPart& t = *o.text;
      cmd.kind = DrawCmd::Kind::Text;
      cmd.text = t.text;
      cmd.size = {t.box.x * std::abs(scale.x) * ppu, t.box.y * std::abs(scale.y) * ppu};
      cmd.fontSize = t.fontSize * std::abs(scale.y) * ppu;
      cmd.color = t.color.WithAlpha(t.color.a * v.alpha);
      cmd.bold = t.bold, cmd.alignX = t.alignX, cmd.alignY = t.alignY, cmd.wrap = t.wrap;
      cmd.shrinkToFit = t.shrinkToFit;
      cmd.outline = t.outline.WithAlpha(t.outline.a * v.alpha);
      cmd.outlineWidth = t.outlineWidth * ppu * std::abs(scale.y);
    }
    // Written as a negated test so that a NaN size or alpha, for which every comparison is false,
    // drops the command as well.
    if (!(cmd.size.x > 0.01f && cmd.size.y > 0.01f && cmd.color.a > 0.001f)) --_used;
  }

  // UI on top, clipped by the scroll areas it lies in.
  UiInDrawOrder(scene, _ui, _uiRoots);
  for (auto* o : _ui) {
    if (!o->ActiveInHierarchy()) continue;
    Scene::CanvasPlacement place = scene.PlaceOnCanvas(*o);
    Visual v = VisualOf(o[0]);
    Rect clip;
    // Only the nearest scroll area clips. The search starts at the parent, so an area's own sprite
    // is not clipped by itself.
    for (GameObject* p = o->Parent(); p && p->IsUi(); p = p->Parent())
      if (p->scroll) {
        clip = scene.PlaceOnCanvas(*p).rect;
        break;
      }
    Vec2 center = place.rect.Center() + v.offset;
    if (o->sprite && o->sprite->enabled) {
      DrawCmd& cmd = NextCmd();
      cmd.sprite = o->sprite->sprite;
      cmd.center = center;
      cmd.size = {place.rect.w, place.rect.h};
      cmd.rotation = o->transform.localRotation + v.rotation;
      Color c = o->sprite->color;
      // The disabled tint takes precedence over the pressed darkening.
      if (o->button && !o->button->interactable)
        c = {c.r * o->button->disabledTint.r, c.g * o->button->disabledTint.g,
             c.b * o->button->disabledTint.b, c.a * o->button->disabledTint.a};
      else if (o->button && o->button->pressed)
        c = {c.r * 0.85f, c.g * 0.85f, c.b * 0.85f, c.a};
      cmd.color = c.WithAlpha(c.a * v.alpha);
      cmd.radius = o->sprite->radius * place.scale.y;
      cmd.clip = clip;
      // A plain fill over the whole canvas (a panel's dimmed backdrop) falls on the bars beside
      // the canvas too, so that a tall or a wide window is dimmed as a whole.
      if (!o->Parent() && cmd.sprite == "square" && place.rect.x <= 0 && place.rect.y <= 0 &&
          place.rect.x + place.rect.w >= canvas.x && place.rect.y + place.rect.h >= canvas.y) {
        // Blends as the backdrop itself would: black at alpha 0.6 over a channel of 0.5 leaves
        // 0.2. The background is reset from the camera in every drawn build, so the dimming does
        // not add up over frames.
        Color& bg = _drawList.background;
        float a = std::clamp(cmd.color.a, 0.0f, 1.0f);
        bg = {bg.r + (cmd.color.r - bg.r) * a, bg.g + (cmd.color.g - bg.g) * a,
              bg.b + (cmd.color.b - bg.b) * a, bg.a};
      }
      if (!(cmd.color.a > 0.001f && cmd.size.x > 0.01f)) --_used;
    }
    if (o->text && o->text->enabled && !o->text->text.empty()) {
      const TextPart& t = *o->text;
      DrawCmd& cmd = NextCmd();
      cmd.kind = DrawCmd::Kind::Text;
      cmd.text = t.text;
      cmd.center = center;
      cmd.size = {place.rect.w, place.rect.h};
      cmd.fontSize = t.fontSize * std::abs(place.scale.y);
      cmd.color = t.color.WithAlpha(t.color.a * v.alpha);
      cmd.bold = t.bold, cmd.alignX = t.alignX, cmd.alignY = t.alignY, cmd.wrap = t.wrap;
      cmd.shrinkToFit = t.shrinkToFit;
      cmd.outline = t.outline.WithAlpha(t.outline.a * v.alpha);
      cmd.outlineWidth = t.outlineWidth * std::abs(place.scale.y);
      cmd.clip = clip;
      if (!(cmd.color.a > 0.001f)) --_used;
    }
  }

  _drawList.shake = {};
  if (_shakeLeft > 0) {
    // The frame that uses up the time still shakes and reports animating, so another frame is
    // asked for, which puts the view back at rest.
    _shakeLeft -= realDt;
    // Drawn even when the view stays still, so that the cosmetic stream runs the same.
    Vec2 shake{cosmeticRandom.RangeF(-_shakePixels, _shakePixels),
               cosmeticRandom.RangeF(-_shakePixels, _shakePixels)};
    if (!reduceMotion) _drawList.shake = shake;
    _animating = true;
  }
  TrimToUsed();
  uint64_t hash = _drawList.Hash();
  _drawChanged = hash != _lastHash;
  _lastHash = hash;
}

}  // namespace engine
