/*
 * Implements the scene's objects and the base of their behaviours: parenting, switching on and
 * off, tags, world placement and the callbacks these changes trigger. Whether an object is active
 * depends on its own flag and its ancestors, so SetActive and SetParent compare the answer before
 * and after the change and let PropagateActive carry a difference down the tree. World placement
 * is worked out from the parents on request, not stored. While the scene is building, attaching,
 * switching and parenting send no callbacks.
 */
#include "engine/GameObject.h"

#include <algorithm>
#include <ostream>

#include "engine/Engine.h"
#include "engine/Scene.h"

namespace engine {

// --- Behaviour ----------------------------------------------------------------------------

Transform& Behaviour::transform() const {
  // The object pointer is null until AttachBehaviour sets it, so a behaviour's constructor must
  // not use these accessors; Awake can.
  return _object->transform;
}
Scene& Behaviour::scene() const {
  return _object->scene();
}
Engine& Behaviour::engine() const {
  return _object->engine();
}

void Behaviour::SetEnabled(bool enabled) {
  if (enabled == _enabled) return;
  _enabled = enabled;
  // Before Awake or on an inactive object only the flag changes; PropagateActive reads it once the
  // object becomes active.
  if (!_awoken || !_object->ActiveInHierarchy()) return;
  if (enabled) {
    _enableSent = true;
    OnEnable();
  } else if (_enableSent) {
    _enableSent = false;
    OnDisable();
  }
}

bool Behaviour::IsActiveAndEnabled() const {
  return _enabled && _object->ActiveInHierarchy();
}

RoutineId Behaviour::StartCoroutine(Routine routine) {
  // A routine cannot start on an inactive object, as it would never be resumed.
  if (!_object->ActiveInHierarchy()) {
    engine().log().Info("StartCoroutine refused: object " + _object->name + " is inactive");
    return {};
  }
  return engine().scheduler().Start(this, std::move(routine));
}

void Behaviour::StopCoroutine(RoutineId id) {
  engine().scheduler().Stop(id);
}
void Behaviour::StopAllCoroutines() {
  engine().scheduler().StopAll(this, false);
}

void Behaviour::Invoke(const std::string& name, float seconds, std::function<void()> call) {
  engine().scheduler().Invoke(this, name, seconds, std::move(call));
}
void Behaviour::CancelInvoke(const std::string& name) {
  engine().scheduler().CancelInvoke(this, name);
}
bool Behaviour::IsInvoking(const std::string& name) const {
  return engine().scheduler().IsInvoking(this, name);
}

// --- Tag ----------------------------------------------------------------------------------

Tag& Tag::operator=(std::string_view value) {
  if (_value == value) return *this;
  // The copy is made before the swap because value may view _value itself; afterwards old holds
  // the previous tag, which Retag is given.
  std::string old(value);
  old.swap(_value);
  // An object being deleted has already left the index.
  if (!_owner._deleting) _owner._scene.Retag(_owner, old);
  return *this;
}

std::ostream& operator<<(std::ostream& out, const Tag& tag) {
  return out << tag.str();
}

// --- GameObject ---------------------------------------------------------------------------

GameObject::GameObject(Scene& scene, std::string name_, uint64_t serial)
    : name(std::move(name_)),
      _scene(scene),
      _serial(serial),
      _hierarchyEpoch(&scene._hierarchyEpoch) {
  _handle = scene.engine().objects().Add(this);
}

GameObject::~GameObject() {
  // Set first because the members, behaviours included, are destroyed after this body, and a tag
  // assigned from their destructors must not reach the scene's index.
  _deleting = true;
  _scene.engine().objects().Remove(_handle);
}

Engine& GameObject::engine() const {
  return _scene.engine();
}
const ObjectTable* GameObject::Table() const {
  return &_scene.engine().objects();
}

SpriteRenderer& GameObject::Sprite() {
  if (!sprite) sprite = std::make_unique<SpriteRenderer>();
  return *sprite;
}
TextPart& GameObject::Text() {
  if (!text) text = std::make_unique<TextPart>();
  return *text;
}
Collider2D& GameObject::Collider() {
  if (!collider) collider = std::make_unique<Collider2D>();
  return *collider;
}
// Creating the rectangle also turns the object into a UI object, since IsUi only tests whether
// rect is set.
RectTransform& GameObject::Rect() {
  if (!rect) rect = std::make_unique<RectTransform>();
  return *rect;
}
Button& GameObject::Btn() {
  if (!button) button = std::make_unique<Button>();
  return *button;
}
Animator& GameObject::Anim() {
  if (!animator) animator = std::make_unique<Animator>();
  return *animator;
}

void GameObject::AttachBehaviour(std::unique_ptr<Behaviour> b) {
  b->_object = this;
  Behaviour* raw = b.get();
  _behaviours.push_back(std::move(b));
  if (!_scene._building && ActiveInHierarchy()) {
    raw->_awoken = true;
    raw->Awake();
    // Asked again because Awake may have disabled the behaviour or switched its object off.
    if (raw->_enabled && ActiveInHierarchy()) {
      raw->_enableSent = true;
      raw->OnEnable();
    }
  }
}

void GameObject::SetParent(GameObject* parent, bool keepWorldPosition) {
  if (parent == _parent || parent == this) return;
  Vec2 world = WorldPosition();
  bool wasActive = ActiveInHierarchy();
  if (_parent) std::erase(_parent->_children, this);
  _parent = parent;
  // The epoch must rise before ActiveInHierarchy is asked below, or the answer cached under the
  // old parent would be returned.
  ++_scene._hierarchyEpoch;
  if (_parent) _parent->_children.push_back(this);
  if (keepWorldPosition) SetWorldPosition(world);
  bool nowActive = ActiveInHierarchy();
  if (wasActive != nowActive && !_scene._building) PropagateActive(nowActive);
}

GameObject* GameObject::Find(std::string_view path) const {
  auto slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (auto* c : _children) {
    if (c->name != head) continue;
    if (slash == std::string_view::npos) return c;
    // Names may repeat among siblings: for "a/b", if the first "a" has no "b", the search goes on
    // to the next "a".
    if (auto* found = c->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

bool GameObject::WorkOutActive() const {
  // Asked for every object several times a frame and changed seldom, the answer is kept until an
  // object of the scene is switched on or off or moved to another parent.
  _activeCached = _activeSelf && (!_parent || _parent->ActiveInHierarchy());
  _activeEpoch = *_hierarchyEpoch;
  return _activeCached;
}

void GameObject::SetActive(bool active) {
  if (active == _activeSelf) return;
  bool was = ActiveInHierarchy();
  _activeSelf = active;
  ++_scene._hierarchyEpoch;
  bool now = ActiveInHierarchy();
  // Under an inactive parent both answers are false, so only the flag changes and no callback is
  // sent.
  if (was != now && !_scene._building) PropagateActive(now);
}

void GameObject::PropagateActive(bool nowActive) {
  // Behaviours of this object first, then the children that follow the change.
  for (size_t i = 0; i < _behaviours.size(); ++i) {
    // The loop goes by index and keeps the raw pointer, because a callback that adds a behaviour
    // can reallocate the vector.
    Behaviour* b = _behaviours[i].get();
    if (nowActive) {
      if (!b->_awoken) {
        b->_awoken = true;
        b->Awake();
      }
      if (b->_enabled && !b->_enableSent && ActiveInHierarchy()) {
        b->_enableSent = true;
        b->OnEnable();
      }
    } else {
      if (b->_enableSent) {
        b->_enableSent = false;
        b->OnDisable();
      }
      engine().scheduler().StopAll(b, false);
    }
  }
  // Copied, as callbacks may reparent children while the loop runs; a child switched off itself is
  // inactive either way and is passed over with its subtree.
  auto children = _children;
  for (auto* c : children)
    if (c->_activeSelf) c->PropagateActive(nowActive);
}

Vec2 GameObject::WorldPosition() const {
  if (!_parent) return transform.localPosition;
  Vec2 s = _parent->WorldScale();
  Vec2 local{transform.localPosition.x * s.x, transform.localPosition.y * s.y};
  // With the parent at (10, 0), scale (2, 2) and no rotation, local (1, 3) becomes (2, 6) and then
  // world (12, 6).
  return _parent->WorldPosition() + Rotate(local, _parent->WorldRotation());
}

void GameObject::SetWorldPosition(Vec2 world) {
  if (!_parent) {
    transform.localPosition = world;
    return;
  }
  Vec2 s = _parent->WorldScale();
  Vec2 local = Rotate(world - _parent->WorldPosition(), -_parent->WorldRotation());
  // Undoes WorldPosition in reverse order: world (12, 6) gives (2, 6), then (1, 3). An axis with
  // zero parent scale gets 0, avoiding the division.
  transform.localPosition = {s.x != 0 ? local.x / s.x : 0, s.y != 0 ? local.y / s.y : 0};
}

Vec2 GameObject::WorldScale() const {
  Vec2 s = transform.localScale;
  if (_parent) {
    Vec2 p = _parent->WorldScale();
    s = {s.x * p.x, s.y * p.y};
  }
  return s;
}

float GameObject::WorldRotation() const {
  return transform.localRotation + (_parent ? _parent->WorldRotation() : 0);
}

}  // namespace engine
