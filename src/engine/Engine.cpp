/*
 * Drives the game one frame at a time: Frame takes platform input, advances the clock, then
 * carries the loaded scene through contacts, pointer events, behaviours, routines, drawing and
 * destruction in a fixed order. Scenes come from registered builders, and a load requested while
 * one is loaded waits for the frame's last step, so the scene is not torn down under code still
 * using it. Contacts and press targets are kept between frames as refs. BuildDrawList turns the
 * scene into canvas commands whose hash tells whether the picture changed, and WantsNextFrame and
 * SecondsToNextTimer tell a host how long it may idle.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <cmath>

#include "engine/Physics.h"

namespace engine {

Engine::Engine() : _scheduler(_clock, _log) {
  _localization.SetLog(&_log);
}

Engine::~Engine() {
  // Unloading here, not in the member destructors, lets the scene's objects go while the
  // scheduler, log and services still exist.
  UnloadScene();
}

void Engine::UnloadScene() {
  // Routines are stopped and refs dropped before the scene is destroyed, so none of them outlives
  // the objects it works on. A pending scene name is left alone.
  _scheduler.StopEverything();
  _contacts.clear();
  _pointerReceiver.Reset();
  _uiPressed.Reset();
  _scene.reset();
}

// --- scenes -------------------------------------------------------------------------------

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) {
  _builders[name] = std::move(builder);
}

std::vector<std::string> Engine::SceneNames() const {
  std::vector<std::string> names;
  for (auto& [n, b] : _builders) names.push_back(n);
  return names;
}

bool Engine::LoadScene(const std::string& name) {
  if (!HasScene(name)) {
    _log.Info("LoadScene: no scene named " + name);
    return false;
  }
  // A second request in the same frame overwrites the first, so the last name wins.
  _pendingScene = name;
  if (!_scene) ApplySceneLoad();
  return true;
}

void Engine::ApplySceneLoad() {
  if (_pendingScene.empty()) return;
  // The name is taken out before the builder runs, so a LoadScene call made by the builder or a
  // hook is kept and applied at the end of a later frame.
  std::string name = std::move(_pendingScene);
  _pendingScene.clear();
  UnloadScene();
  _scene = std::make_unique<Scene>(*this, name);
  _builders[name](*_scene);
  _scene->MainCamera();
  _scene->FinishBuild();
  for (auto& hook : _sceneHooks) hook(*_scene);
  // Makes WantsNextFrame true, so a host that idles between changes still draws the new scene.
  _drawChanged = true;
}

// --- the frame ----------------------------------------------------------------------------

void Engine::SetScreenSize(int width, int height) {
  // A zero width would make CanvasSize divide by zero, so such sizes are ignored and the previous
  // ones stay.
  if (width <= 0 || height <= 0) return;
  _screenW = width, _screenH = height;
}

Vec2 Engine::CanvasToWorld(Vec2 canvas) {
  if (!_scene) return canvas;
  return _scene->MainCamera().CanvasToWorld(canvas, CanvasSize());
}

Vec2 Engine::WorldToCanvas(Vec2 world) {
  if (!_scene) return world;
  return _scene->MainCamera().WorldToCanvas(world, CanvasSize());
}

void Engine::Step(const InputFrame& input) {
  // 1/60 s frames whose microseconds add up exactly: 16667, 16667, 16666, ...
  int64_t before = _stepCount * Clock::kMicros / 60;
  ++_stepCount;
  // The running totals are rounded down, not the single frames: 16666, 33333, 50000 give steps of
  // 16666, 16667 and 16667, and 60 steps make exactly one second.
  int64_t after = _stepCount * Clock::kMicros / 60;
  Frame(after - before, input);
}

void Engine::Frame(int64_t realMicros, const InputFrame& in) {
  // Reached with a name still pending when UnloadScene dropped the scene after LoadScene had been
  // called.
  if (!_scene) ApplySceneLoad();
  // 1. Platform events.
  if (in.screenWidth > 0) SetScreenSize(in.screenWidth, in.screenHeight);
  if (in.quit) _quit = true;
  _input._back = in.back;
  // 2. Clock.
  _clock.Advance(std::clamp<int64_t>(realMicros, 0, _clampUs));
  // Clip ends are measured in real time, so sounds run out even while the game rate is 0.
  _recordingSound.SetTime(_clock.RealTime());
  // Without a scene a frame consists of the platform events and the clock only.
  if (!_scene) return;
  if (in.focusChange != 0) SendFocus(in.focusChange > 0);
  // 3. Trigger contacts.
  RunTriggers();
  // 4. Pointer dispatch.
  DispatchPointer(in);
  // 5. Start, then Update.
  RunBehaviours(false);
  // 6. Routines and delayed calls.
  _scheduler.RunTimed();
  _scene->RunDelayedDestroys();
  // 7. LateUpdate.
  RunBehaviours(true);
  // 8. Draw.
  RefreshBoundTexts();
  // Drawing comes after LateUpdate and before the end-of-frame routines, so what those routines
  // change shows up in the next frame's list.
  BuildDrawList();
  // 9. End of frame.
  _scheduler.RunEndOfFrame();
  // 10. Destruction.
  _scene->DestroyMarked();
  // 11. Commit the store.
  _prefs->Commit();
  // 12. Scene load.
  if (!_pendingScene.empty()) ApplySceneLoad();
}

void Engine::SendFocus(bool focus) {
  for (auto* o : _scene->AllObjects()) {
    if (!o->ActiveInHierarchy()) continue;
    // The size is read again on every turn because a callback may add behaviours to the object.
    for (size_t i = 0; i < o->Behaviours().size(); ++i) {
      Behaviour* b = o->Behaviours()[i].get();
      if (b->enabled()) b->OnApplicationFocus(focus);
    }
  }
}

void Engine::RunBehaviours(bool late) {
  // Plain pointers are safe here: objects are removed only at the end of the frame. Objects made
  // while this runs wait for the next frame.
  auto objects = _scene->AllObjects();
  // Every Start in this pass comes before the first Update, so an Update may rely on what the
  // Start of another object has set up.
  if (!late) {
    for (auto* o : objects) {
      if (!o->ActiveInHierarchy()) continue;
      for (size_t i = 0; i < o->Behaviours().size(); ++i) {
        Behaviour* b = o->Behaviours()[i].get();
        // A disabled behaviour is passed over without being marked, so it gets its Start in the
        // first later frame that finds it enabled on an active object.
        if (b->_started || !b->_awoken || !b->enabled()) continue;
        b->_started = true;
        b->Start();
        // Start may switch its own object off; the remaining behaviours then wait until it is
        // active again.
        if (!o->ActiveInHierarchy()) break;
      }
    }
  }
  for (auto* o : objects) {
    if (!o->ActiveInHierarchy()) continue;
    for (size_t i = 0; i < o->Behaviours().size(); ++i) {
      Behaviour* b = o->Behaviours()[i].get();
      // A behaviour added after the start pass has not started yet and gets neither Update nor
      // LateUpdate until the next frame has started it.
      if (!b->_started || !b->enabled()) continue;
      if (late)
        b->LateUpdate();
      else
        b->Update();
      if (!o->ActiveInHierarchy()) break;
    }
  }
}

// --- triggers -----------------------------------------------------------------------------

// A UI collider covers its rectangle (times the collider's size, about its offset in px), placed
// in world units through the main camera so that distances read like those of world objects.
WorldShape Engine::PlaceUiCollider(const GameObject& object) {
  const Collider2D& c = *object.collider;
  Rect r = _scene->PlaceOnCanvas(object).rect;
  float ppu = _scene->MainCamera().PixelsPerUnit(CanvasSize().y);
  WorldShape s;
  s.shape = c.shape;
  // The collider's offset points up for positive y while the canvas runs downwards, hence the
  // minus sign.
  s.center = CanvasToWorld(r.Center() + Vec2{c.offset.x, -c.offset.y});
  // Pixels become world units, halved for a half extent. With a 1920 px high canvas and a camera
  // size of 5 a unit is 192 px, so a 384 px wide rectangle with size 1 gets a half width of 1.
  s.half = {r.w * std::abs(c.size.x) / (2 * ppu), r.h * std::abs(c.size.y) / (2 * ppu)};
  // A circle takes the longer side, so on an oblong rectangle it reaches past the shorter one.
  s.radius = std::max(s.half.x, s.half.y);
  return s;
}

// Compares the pairs that overlap now with those in _contacts: a new pair enters, a known one
// stays, and one not found again exits. Callbacks run only after the three lists are complete, so
// a handler that moves or disables something cannot disturb the search.
void Engine::RunTriggers() {
  struct Placed {
    GameObject* object;
    WorldShape shape;
    Rect bounds;
  };
  std::vector<Placed> placed;
  for (auto* o : _scene->ObjectList()) {
    // An object that is inactive or has its collider disabled is not placed, so its existing
    // contacts go unseen and end as exits.
    if (!o->collider || !o->collider->enabled || !o->ActiveInHierarchy()) continue;
    WorldShape s = o->IsUi() ? PlaceUiCollider(*o) : PlaceCollider(*o);
    // A box uses its half diagonal, which encloses it at any rotation: halves of 3 and 4 give 5.
    // The bounds are only a cheap first test before Overlaps.
    float ext = s.shape == Collider2D::Shape::Circle ? s.radius : s.half.Length();
    placed.push_back({o, s, {s.center.x - ext, s.center.y - ext, 2 * ext, 2 * ext}});
  }
  for (auto& c : _contacts) c.seen = false;
  std::vector<std::pair<Ref<GameObject>, Ref<GameObject>>> entered, stayed;
  for (size_t i = 0; i < placed.size(); ++i) {
    for (size_t j = i + 1; j < placed.size(); ++j) {
      const Rect& a = placed[i].bounds;
      const Rect& b = placed[j].bounds;
      if (a.x > b.x + b.w || b.x > a.x + a.w || a.y > b.y + b.h || b.y > a.y + a.h) continue;
      // UI areas touch only each other: a panel's slider never meets the board under it.
      if (placed[i].object->IsUi() != placed[j].object->IsUi()) continue;
      if (!Overlaps(placed[i].shape, placed[j].shape)) continue;
      GameObject* x = placed[i].object;
      GameObject* y = placed[j].object;
      auto it = std::find_if(_contacts.begin(), _contacts.end(), [&](const Contact& c) {
        // The pair is matched in either order, so a change in the object list does not turn a
        // lasting contact into an exit and an enter.
        return (c.a.get() == x && c.b.get() == y) || (c.a.get() == y && c.b.get() == x);
      });
      if (it != _contacts.end()) {
        it->seen = true;
        stayed.emplace_back(x, y);
      } else {
        _contacts.push_back({x, y, true});
        entered.emplace_back(x, y);
      }
    }
  }
  std::vector<std::pair<Ref<GameObject>, Ref<GameObject>>> exited;
  for (auto& c : _contacts)
    if (!c.seen) exited.emplace_back(c.a, c.b);
  std::erase_if(_contacts, [](const Contact& c) { return !c.seen; });

  enum class Kind { Enter, Stay, Exit };
  auto notify = [](Ref<GameObject>& self, Ref<GameObject>& other, Kind kind) {
    // An empty ref on either side, or a missing collider on the other object, means there is
    // nothing to pass to the handler, and the pair is skipped.
    if (!self || !other || !other->collider) return;
    // An object that left the scene still tells the one it touched, but is not told itself.
    if (!self->ActiveInHierarchy()) return;
    // The refs and the collider are checked again before each behaviour, since the previous
    // handler may have removed them.
    for (size_t i = 0; i < self->Behaviours().size() && self && other && other->collider; ++i) {
      Behaviour* b = self->Behaviours()[i].get();
      if (!b->enabled()) continue;
      if (kind == Kind::Enter) b->OnTriggerEnter2D(*other->collider);
      if (kind == Kind::Stay) b->OnTriggerStay2D(*other->collider);
      if (kind == Kind::Exit) b->OnTriggerExit2D(*other->collider);
    }
  };
  // Exits go first, so an object that moves straight from one area into another has left the first
  // before it enters the second. Both sides of a pair are told.
  for (auto& [a, b] : exited) notify(a, b, Kind::Exit), notify(b, a, Kind::Exit);
  for (auto& [a, b] : entered) notify(a, b, Kind::Enter), notify(b, a, Kind::Enter);
  for (auto& [a, b] : stayed) notify(a, b, Kind::Stay), notify(b, a, Kind::Stay);
}

// --- pointer ------------------------------------------------------------------------------

namespace {
bool TakesPointer(const GameObject& o) {
  // A text alone does not take the pointer; it lets presses through to what lies behind it.
  return o.button || o.toggle || o.scroll || (o.sprite && o.sprite->raycastTarget);
}

// UI objects in draw order: roots by canvas order, then depth first.
void CollectUi(GameObject* o, std::vector<GameObject*>& out) {
  // An inactive object hides its whole subtree, so its children are not visited.
  if (!o->activeSelf()) return;
  out.push_back(o);
  for (auto* c : o->Children())
    if (c->IsUi()) CollectUi(c, out);
}

std::vector<GameObject*> UiInDrawOrder(const Scene& scene) {
  std::vector<GameObject*> roots;
  // A root is a UI object whose parent is missing or not UI; starting from others as well would
  // list them twice.
  for (auto* o : scene.ObjectList())
    if (o->IsUi() && (!o->Parent() || !o->Parent()->IsUi()) && o->ActiveInHierarchy())
      roots.push_back(o);
  // The stable sort keeps roots with equal canvasOrder in object list order, so drawing and hit
  // testing agree from frame to frame.
  std::stable_sort(roots.begin(), roots.end(), [](GameObject* a, GameObject* b) {
    return a->rect->canvasOrder < b->rect->canvasOrder;
  });
  std::vector<GameObject*> out;
  for (auto* r : roots) CollectUi(r, out);
  return out;
}

float ScrollOverflow(const Scene& scene, const GameObject& area) {
  if (area.Children().empty()) return 0;
  float view = scene.PlaceOnCanvas(area).rect.h;
  const GameObject* content = area.Children().front();
  // An explicit contentHeight wins over the height of the first child. Content of 900 in a view of
  // 600 can scroll by 300; content of 400 gives 0, which means no scrolling.
  float contentH = area.scroll->contentHeight > 0 ? area.scroll->contentHeight
                   : content->rect                ? content->rect->sizeDelta.y
                                                  : 0;
  return std::max(0.0f, contentH - view);
}
}  // namespace

GameObject* Engine::HitUi(Vec2 canvas, bool* blocked) {
  *blocked = false;
  auto ui = UiInDrawOrder(*_scene);
  // Walks the draw order backwards, so the topmost element under the pointer decides. If it cannot
  // be used, such as a disabled button or a plain raycast target, it sets blocked and the press
  // reaches neither the UI nor the world behind it.
  for (auto it = ui.rbegin(); it != ui.rend(); ++it) {
    GameObject* o = *it;
    if (!TakesPointer(*o) || !_scene->PlaceOnCanvas(*o).rect.Contains(canvas)) continue;
    bool usable = (o->button && o->button->interactable) ||
                  (o->toggle && o->toggle->interactable) || o->scroll;
    if (usable) return o;
    *blocked = true;
    return nullptr;
  }
  return nullptr;
}

GameObject* Engine::HitWorld(Vec2 world) {
  GameObject* best = nullptr;
  // The sprite decides the rank when an object has both parts; a bare collider counts as layer 0,
  // order 0.
  auto rank = [](GameObject* o) {
    if (o->sprite) return std::make_pair(o->sprite->layer, o->sprite->order);
    if (o->text) return std::make_pair(o->text->layer, o->text->order);
    return std::make_pair(0, 0);
  };
  for (auto* o : _scene->ObjectList()) {
    if (!o->collider || !o->collider->enabled || o->IsUi() || !o->ActiveInHierarchy()) continue;
    if (!ContainsPoint(PlaceCollider(*o), world)) continue;
    // On equal rank the later object in the list wins.
    if (!best || rank(o) >= rank(best)) best = o;
  }
  return best;
}

void Engine::DispatchPointer(const InputFrame& in) {
  // Down and up hold for one frame only, while _held lasts from press to release.
  _input._down = _input._up = false;
  auto send = [](Ref<GameObject>& target, void (Behaviour::*call)()) {
    for (size_t i = 0; target && i < target->Behaviours().size(); ++i) {
      Behaviour* b = target->Behaviours()[i].get();
      if (b->enabled() && target->ActiveInHierarchy()) (b->*call)();
    }
  };
  bool downThisFrame = false;
  for (auto& e : in.pointer) {
    _lastPointerCanvas = e.canvas;
    _input._canvas = e.canvas;
    switch (e.type) {
      case PointerEvent::Type::Down: {
        if (_input._held) break;  // one primary pointer
        _input._down = _input._held = true;
        downThisFrame = true;
        bool blocked = false;
        GameObject* ui = HitUi(e.canvas, &blocked);
        // Also true for a blocked press, so game code can tell that the interface swallowed it.
        _input._pressOverUi = ui || blocked;
        if (ui) {
          // The element keeps the press until release, wherever the pointer goes in the meantime.
          _uiPressed = ui;
          if (ui->button) ui->button->pressed = true;
        } else if (!blocked) {
          _pointerReceiver = HitWorld(CanvasToWorld(e.canvas));
          send(_pointerReceiver, &Behaviour::OnPointerDown);
        }
        break;
      }
      case PointerEvent::Type::Move:
        if (_uiPressed && _uiPressed->scroll && _input._held) {
          float overflow = ScrollOverflow(*_scene, *_uiPressed);
          if (overflow > 0) {
            // The distance is taken from the previous pointer event, because _scrollGrab is
            // updated after each one. With an overflow of 300, moving 30 px down adds 0.1 to the
            // value.
            float dy = e.canvas.y - _scrollGrab;
            _uiPressed->scroll->value =
                std::clamp(_uiPressed->scroll->value + dy / overflow, 0.0f, 1.0f);
          }
        }
        break;
      case PointerEvent::Type::Up: {
        if (!_input._held) break;
        _input._up = true;
        _input._held = false;
        if (_uiPressed) {
          GameObject* ui = _uiPressed.get();
          bool inside = _scene->PlaceOnCanvas(*ui).rect.Contains(e.canvas);
          if (ui->button) {
            ui->button->pressed = false;
            // A release outside the rectangle cancels the click, as does a button that was
            // disabled or hidden during the press.
            if (inside && ui->button->interactable && ui->ActiveInHierarchy() &&
                ui->button->onClick)
              ui->button->onClick();
          } else if (ui->toggle && inside && ui->toggle->interactable) {
            ui->toggle->SetIsOn(!ui->toggle->isOn);
          }
          _uiPressed.Reset();
        }
        // Unlike a click, OnPointerUp needs no hit test: the object that took the press hears of
        // the release anywhere.
        if (_pointerReceiver) send(_pointerReceiver, &Behaviour::OnPointerUp);
        _pointerReceiver.Reset();
        break;
      }
    }
    _scrollGrab = e.canvas.y;
  }
  _input._world = CanvasToWorld(_input._canvas);
  // Sent once a frame while held, even if the pointer rests, but not in the frame of a press, so
  // OnPointerDown comes a frame earlier.
  if (_input._held && !downThisFrame && _pointerReceiver)
    send(_pointerReceiver, &Behaviour::OnPointerDrag);
}

// --- drawing ------------------------------------------------------------------------------

void Engine::RefreshBoundTexts() {
  uint64_t version = _localization.Version();
  for (auto* o : _scene->ObjectList()) {
    // A text is looked up once per localization version. Texts without an entry are left as the
    // game set them.
    if (!o->text || o->text->entry.empty() || o->text->boundVersion == version) continue;
    o->text->text = _localization.Get(o->text->table, o->text->entry);
    o->text->boundVersion = version;
  }
}

void Engine::Shake(float seconds, float pixels) {
  // A new shake replaces the running one instead of adding to it.
  _shakeLeft = seconds;
  _shakePixels = pixels;
}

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
    // Scale and alpha multiply down the hierarchy, so a parent at alpha 0.5 and a child at 0.5
    // show 0.25. Rotation and offset count only from the object's own animator.
    if (p == &o) v.rotation += p->animator->rotation, v.offset += p->animator->offset;
  }
  return v;
}
}  // namespace

void Engine::BuildDrawList() {
  _animating = false;
  // Animators run on real time, so effects keep moving while the game rate is 0.
  float realDt = _clock.RealDeltaTime();
  for (auto* o : _scene->ObjectList())
    if (o->animator && o->ActiveInHierarchy() && o->animator->Advance(realDt)) _animating = true;

  _drawList.cmds.clear();
  Vec2 canvas = CanvasSize();
  _drawList.canvasWidth = canvas.x;
  _drawList.canvasHeight = canvas.y;
  Camera& cam = _scene->MainCamera();
  _drawList.background = cam.background;
  float ppu = cam.PixelsPerUnit(canvas.y);

  // Keep scroll contents where their scroll value puts them.
  for (auto* o : _scene->ObjectList()) {
    if (!o->scroll || o->Children().empty() || !o->Children().front()->rect) continue;
    // A value of 1 puts the content at 0 and a value of 0 shifts it by the whole overflow; with an
    // overflow of 300, 0.9 gives -30.
    o->Children().front()->rect->anchoredPosition.y =
        -(1 - o->scroll->value) * ScrollOverflow(*_scene, *o);
  }

  // Leaves only after animators and scroll contents are updated, since those are scene state that
  // must not depend on drawing. The command list stays empty.
  if (!_drawing) {
    _drawChanged = false;
    return;
  }

  // World: sprites and texts by layer, order, creation; an object's text above its sprite.
  struct Item {
    int layer, order;
    uint64_t serial;
    int sub;
    GameObject* o;
  };
  std::vector<Item> items;
  for (auto* o : _scene->ObjectList()) {
    if (o->IsUi() || !o->ActiveInHierarchy()) continue;
    if (o->sprite && o->sprite->enabled)
      items.push_back({o->sprite->layer, o->sprite->order, o->Serial(), 0, o});
    if (o->text && o->text->enabled && !o->text->text.empty())
      items.push_back({o->text->layer, o->text->order, o->Serial(), 1, o});
  }
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    // std::sort does not keep equal items in place, so serial and sub settle ties; otherwise
    // overlapping sprites could swap between frames.
    return std::tie(a.layer, a.order, a.serial, a.sub) <
           std::tie(b.layer, b.order, b.serial, b.sub);
  });
  for (auto& it : items) {
    GameObject& o = *it.o;
    Visual v = VisualOf(o);
    Vec2 scale = o.WorldScale() * v.scale;
    DrawCmd cmd;
    // The animator's offset is added after the conversion, so it is in canvas pixels and
    // unaffected by the camera's size.
    cmd.center = cam.WorldToCanvas(o.WorldPosition(), canvas) + v.offset;
    cmd.rotation = o.WorldRotation() + v.rotation;
    if (it.sub == 0) {
      const SpriteRenderer& s = *o.sprite;
      cmd.sprite = s.sprite;
      // A mirrored object has a negative scale; without the absolute value its size would be
      // negative and the check below would drop it.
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
    if (cmd.size.x > 0.01f && cmd.size.y > 0.01f && cmd.color.a > 0.001f)
      _drawList.cmds.push_back(std::move(cmd));
  }

  // UI on top, clipped by the scroll areas it lies in.
  for (auto* o : UiInDrawOrder(*_scene)) {
    if (!o->ActiveInHierarchy()) continue;
    Scene::CanvasPlacement place = _scene->PlaceOnCanvas(*o);
    Visual v = VisualOf(o[0]);
    Rect clip;
    // Only the nearest scroll area above the object clips it, and the area itself is not clipped
    // by its own rectangle. Without one the clip stays empty.
    for (GameObject* p = o->Parent(); p && p->IsUi(); p = p->Parent())
      if (p->scroll) {
        clip = _scene->PlaceOnCanvas(*p).rect;
        break;
      }
    Vec2 center = place.rect.Center() + v.offset;
    if (o->sprite && o->sprite->enabled) {
      DrawCmd cmd;
      cmd.sprite = o->sprite->sprite;
      cmd.center = center;
      cmd.size = {place.rect.w, place.rect.h};
      cmd.rotation = o->transform.localRotation + v.rotation;
      Color c = o->sprite->color;
      // Disabled takes precedence over pressed. The tint multiplies every channel, alpha included,
      // while a press darkens the colour alone: 0.8 becomes 0.68.
      if (o->button && !o->button->interactable)
        c = {c.r * o->button->disabledTint.r, c.g * o->button->disabledTint.g,
             c.b * o->button->disabledTint.b, c.a * o->button->disabledTint.a};
      else if (o->button && o->button->pressed)
        c = {c.r * 0.85f, c.g * 0.85f, c.b * 0.85f, c.a};
      cmd.color = c.WithAlpha(c.a * v.alpha);
      cmd.radius = o->sprite->radius * place.scale.y;
      cmd.clip = clip;
      if (cmd.color.a > 0.001f && cmd.size.x > 0.01f) _drawList.cmds.push_back(std::move(cmd));
    }
    if (o->text && o->text->enabled && !o->text->text.empty()) {
      const TextPart& t = *o->text;
      DrawCmd cmd;
      cmd.kind = DrawCmd::Kind::Text;
      cmd.text = t.text;
      cmd.center = center;
      cmd.size = {place.rect.w, place.rect.h};
      // UI sizes are already canvas pixels, so only the placement's scale applies and not the
      // camera's pixels per unit.
      cmd.fontSize = t.fontSize * std::abs(place.scale.y);
      cmd.color = t.color.WithAlpha(t.color.a * v.alpha);
      cmd.bold = t.bold, cmd.alignX = t.alignX, cmd.alignY = t.alignY, cmd.wrap = t.wrap;
      cmd.shrinkToFit = t.shrinkToFit;
      cmd.outline = t.outline.WithAlpha(t.outline.a * v.alpha);
      cmd.outlineWidth = t.outlineWidth * std::abs(place.scale.y);
      cmd.clip = clip;
      if (cmd.color.a > 0.001f) _drawList.cmds.push_back(std::move(cmd));
    }
  }

  _drawList.shake = {};
  if (_shakeLeft > 0) {
    _shakeLeft -= realDt;
    // Uses the cosmetic generator, so a shake leaves the sequence of gameplay draws unchanged.
    _drawList.shake = {_cosmeticRandom.RangeF(-_shakePixels, _shakePixels),
                       _cosmeticRandom.RangeF(-_shakePixels, _shakePixels)};
    _animating = true;
  }
  // The hash covers background and shake too, so a change in either counts as a new picture even
  // when the commands are the same.
  uint64_t hash = _drawList.Hash();
  _drawChanged = hash != _lastHash;
  _lastHash = hash;
}

bool Engine::WantsNextFrame() const {
  // A changed picture asks for one more frame, so a host goes idle only after a frame that came
  // out the same as the one before.
  return _scheduler.HasFrameWaits() || _animating || _input._held || !_pendingScene.empty() ||
         _drawChanged;
}

std::optional<double> Engine::SecondsToNextTimer() const {
  // Game time stands still at rate 0, so no timed wait can come due and there is nothing to count
  // down to.
  if (_clock.Rate() == 0) return std::nullopt;
  int64_t next = _scheduler.NextTimedWakeUs();
  if (next < 0) return std::nullopt;
  // A wait that is already overdue gives 0 instead of a negative time.
  return std::max<double>(0, static_cast<double>(next - _clock.TimeMicros()) / Clock::kMicros);
}

}  // namespace engine
