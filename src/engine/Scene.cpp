/*
 * Keeps a scene's objects in creation order and takes them through their life: built, woken,
 * searched for and removed. Instantiate wakes a finished subtree, while FinishBuild does the same
 * for a whole scene. Removal has two stages: MarkDestroy only flags and queues, and DestroyMarked
 * later makes the callbacks, cuts the links, cleans the tag index and frees the memory.
 * PlaceOnCanvas stands apart and computes UI rectangles from the chain of parents.
 */
#include "engine/Scene.h"

#include <algorithm>

#include "engine/Engine.h"

namespace engine {

Scene::Scene(Engine& engine, std::string name) : _engine(engine), _name(std::move(name)) {}

Scene::~Scene() {
  // Children before parents does not matter here: nothing is called back on unload.
  _objects.clear();
}

const ObjectTable& Scene::Objects() const {
  return _engine.objects();
}

// Serials only grow and new objects go last, so _objects and _list stay sorted by serial, the
// order Retag keeps in its lists. The returned reference survives growth of the vectors, because
// each object has its own allocation.
GameObject& Scene::Create(std::string name, GameObject* parent) {
  auto object = std::make_unique<GameObject>(*this, std::move(name), _nextSerial++);
  GameObject& ref = *object;
  _objects.push_back(std::move(object));
  _list.push_back(&ref);
  if (parent) {
    ref._parent = parent;
    // A parent mostly gets several children at once (the parts of a piece, the sparks of a burst).
    if (parent->_children.capacity() == 0) parent->_children.reserve(4);
    parent->_children.push_back(&ref);
  }
  return ref;
}

GameObject& Scene::CreateUi(std::string name, GameObject* parent) {
  GameObject& o = Create(std::move(name), parent);
  o.Rect();
  return o;
}

// Only the outermost call wakes anything: a template that instantiates another finds _building
// already true and leaves the waking to the outer call, or to FinishBuild during a scene build.
GameObject& Scene::Instantiate(const Template& tpl, Vec2 position, GameObject* parent) {
  // The whole subtree exists before any of its behaviours wakes, as a loaded scene does.
  bool outer = !_building;
  _building = true;
  GameObject& root = tpl(*this, parent);
  if (parent && root._parent != parent) root.SetParent(parent);
  // A UI root keeps the placement its template gave it.
  if (!root.IsUi()) root.transform.localPosition = position;
  if (outer) {
    _building = false;
    Wake(root);
  }
  return root;
}

// The flags are set before the calls, so a callback that leads back here does not repeat them.
// Both loops go by index and reread the size, since a callback may add behaviours and move the
// vector's storage.
void Scene::Wake(GameObject& object) {
  if (!object.ActiveInHierarchy()) return;
  for (size_t i = 0; i < object._behaviours.size(); ++i) {
    Behaviour* b = object._behaviours[i].get();
    if (b->_awoken) continue;
    b->_awoken = true;
    b->Awake();
  }
  for (size_t i = 0; i < object._behaviours.size(); ++i) {
    Behaviour* b = object._behaviours[i].get();
    if (b->_enabled && !b->_enableSent && object.ActiveInHierarchy()) {
      b->_enableSent = true;
      b->OnEnable();
    }
  }
  // The children as they are now: a wake may add or move children. The nested wakes keep their
  // lists above this one in the same buffer.
  size_t first = _wakeChildren.size();
  _wakeChildren.insert(_wakeChildren.end(), object._children.begin(), object._children.end());
  size_t last = _wakeChildren.size();
  // Indices survive a nested call that grows the buffer, where iterators would not. With three
  // children at 0 to 2, a first child with two of its own uses 3 and 4, then cuts the buffer back
  // to 3.
  for (size_t i = first; i < last; ++i) Wake(*_wakeChildren[i]);
  _wakeChildren.resize(first);
}

void Scene::FinishBuild() {
  _building = false;
  // Awake of every active behaviour in creation order, then OnEnable.
  std::vector<GameObject*> roots;
  for (auto& o : _objects)
    if (!o->_parent) roots.push_back(o.get());
  // The behaviours are listed before any Awake runs, so objects created by a callback do not
  // disturb the walk over _objects.
  std::vector<Behaviour*> awake;
  for (auto& o : _objects) {
    if (!o->ActiveInHierarchy()) continue;
    for (auto& b : o->_behaviours) awake.push_back(b.get());
  }
  for (auto* b : awake)
    if (!b->_awoken) b->_awoken = true, b->Awake();
  for (auto* b : awake)
    if (b->_enabled && !b->_enableSent && b->_object->ActiveInHierarchy())
      b->_enableSent = true, b->OnEnable();
}

void Scene::Destroy(GameObject* object, float delaySeconds) {
  if (!object) return;
  if (delaySeconds > 0) {
    // A Ref is kept because the object may be gone before its time. At clock 2,000,000 a delay of
    // 0.5 s falls due at 2,500,000.
    _delayedDestroys.push_back(
        {Ref<GameObject>(object), _engine.clock().TimeMicros() + Clock::ToMicros(delaySeconds)});
    return;
  }
  MarkDestroy(object);
}

void Scene::MarkDestroy(GameObject* object) {
  if (object->_destroying) return;
  object->_destroying = true;
  _marked.push_back(object);
  for (auto* c : object->_children) MarkDestroy(c);
}

void Scene::RunDelayedDestroys() {
  int64_t now = _engine.clock().TimeMicros();
  std::erase_if(_delayedDestroys, [&](PendingDestroy& p) {
    if (!p.object) return true;
    if (p.atUs > now) return false;
    MarkDestroy(p.object.get());
    return true;
  });
}

void Scene::Unlink(GameObject* object) {
  if (object->_parent) std::erase(object->_parent->_children, object);
  object->_parent = nullptr;
  for (auto* c : object->_children) c->_parent = nullptr;
  ++_hierarchyEpoch;
  object->_children.clear();
}

void Scene::DestroyMarked() {
  while (!_marked.empty()) {
    auto marked = std::move(_marked);
    _marked.clear();
    // Callbacks of this batch run before its links are cut, so a handler can still reach its
    // parent and children.
    for (auto* o : marked) {
      bool active = o->ActiveInHierarchy();
      for (auto& b : o->_behaviours) {
        // OnDisable answers an earlier OnEnable, and OnDestroy an earlier Awake. Routines and
        // delayed calls end before their owner is freed.
        if (active && b->_enableSent) b->_enableSent = false, b->OnDisable();
        if (b->_awoken) b->OnDestroy();
        _engine.scheduler().StopAll(b.get(), true);
      }
    }
    for (auto* o : marked) Unlink(o);
    UnindexDestroyed(marked);
    if (_cameraObject && _cameraObject->_destroying) _cameraObject = nullptr;
    std::erase_if(_list, [](const GameObject* o) { return o->_destroying; });
    std::erase_if(_objects, [](const std::unique_ptr<GameObject>& o) { return o->_destroying; });
  }
}

void Scene::Retag(GameObject& object, std::string_view oldTag) {
  if (!oldTag.empty()) {
    auto it = _tagged.find(oldTag);
    if (it != _tagged.end()) std::erase(it->second, &object);
  }
  if (object.tag.empty()) return;
  auto it = _tagged.find(object.tag.str());
  if (it == _tagged.end()) it = _tagged.emplace(object.tag.str(), std::vector<GameObject*>()).first;
  auto& list = it->second;
  // Objects are mostly tagged right after they are made: the newest goes last.
  if (list.empty() || list.back()->Serial() < object.Serial()) {
    list.push_back(&object);
    return;
  }
  // Keeps creation order for an object tagged late: serial 5 entering a list of 3, 7, 9 goes
  // before 7.
  auto at =
      std::lower_bound(list.begin(), list.end(), object.Serial(),
                       [](const GameObject* o, uint64_t serial) { return o->Serial() < serial; });
  list.insert(at, &object);
}

// Gathers the distinct tag lists first, so a list is filtered once however many of its objects go.
// It must run while the objects still exist, since it reads their tags and flags.
void Scene::UnindexDestroyed(const std::vector<GameObject*>& marked) {
  _retagScratch.clear();
  for (auto* o : marked) {
    if (o->tag.empty()) continue;
    auto it = _tagged.find(o->tag.str());
    if (it == _tagged.end()) continue;
    if (std::find(_retagScratch.begin(), _retagScratch.end(), &it->second) == _retagScratch.end())
      _retagScratch.push_back(&it->second);
  }
  for (auto* list : _retagScratch)
    std::erase_if(*list, [](const GameObject* o) { return o->_destroying; });
  _retagScratch.clear();
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
  if (tag.empty()) {
    for (auto& o : _objects)
      if (o->tag.empty() && o->ActiveInHierarchy()) return o.get();
    return nullptr;
  }
  auto it = _tagged.find(tag);
  if (it == _tagged.end()) return nullptr;
  for (auto* o : it->second)
    if (o->ActiveInHierarchy()) return o;
  return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  if (tag.empty()) {
    for (auto& o : _objects)
      if (o->tag.empty() && o->ActiveInHierarchy()) out.push_back(o.get());
    return out;
  }
  auto it = _tagged.find(tag);
  if (it == _tagged.end()) return out;
  for (auto* o : it->second)
    if (o->ActiveInHierarchy()) out.push_back(o);
  return out;
}

GameObject* Scene::Find(std::string_view name) const {
  for (auto& o : _objects)
    if (o->name == name && o->ActiveInHierarchy()) return o.get();
  return nullptr;
}

GameObject* Scene::FindIncludingInactive(std::string_view name) const {
  for (auto& o : _objects)
    if (o->name == name) return o.get();
  return nullptr;
}

Camera& Scene::MainCamera() {
  // The pointer is kept after the first search; DestroyMarked clears it when that object goes.
  if (!_cameraObject) {
    _cameraObject = FindIncludingInactive("Main Camera");
    if (!_cameraObject) _cameraObject = &Create("Main Camera");
  }
  if (!_cameraObject->camera) _cameraObject->camera = std::make_unique<Camera>();
  return *_cameraObject->camera;
}

Scene::CanvasPlacement Scene::PlaceOnCanvas(const GameObject& ui) const {
  CanvasPlacement parent;
  if (ui._parent && ui._parent->IsUi()) {
    parent = PlaceOnCanvas(*ui._parent);
  } else {
    Vec2 canvas = _engine.CanvasSize();
    parent.rect = {0, 0, canvas.x, canvas.y};
  }
  const RectTransform& r = *ui.rect;
  // The parent's rectangle already includes its scale, while anchors and offsets count in unscaled
  // units. A zero scale gives a zero span instead of a division by zero.
  Vec2 unscaled{parent.scale.x != 0 ? parent.rect.w / parent.scale.x : 0,
                parent.scale.y != 0 ? parent.rect.h / parent.scale.y : 0};
  // Returns the centre along one axis, measured from the parent's start. With span 200, both
  // anchors 0.5, pivot 0, position 10 and delta 40, the size is 40 and the centre 100 + 10 + 0.5 *
  // 40 = 130.
  auto axis = [](float span, float aMin, float aMax, float pivot, float pos, float delta,
                 float* size) {
    float a0 = aMin * span, a1 = aMax * span;
    *size = (a1 - a0) + delta;
    return a0 + (a1 - a0) * pivot + pos + (0.5f - pivot) * *size;
  };
  Vec2 size;
  Vec2 center{axis(unscaled.x, r.anchorMin.x, r.anchorMax.x, r.pivot.x, r.anchoredPosition.x,
                   r.sizeDelta.x, &size.x),
              axis(unscaled.y, r.anchorMin.y, r.anchorMax.y, r.pivot.y, r.anchoredPosition.y,
                   r.sizeDelta.y, &size.y)};
  Vec2 parentCenter = parent.rect.Center();
  // The offset from the parent's centre takes the parent's scale: 130 in a span of 200 is 30 past
  // the middle, or 60 px at scale 2.
  Vec2 c{parentCenter.x + (center.x - unscaled.x / 2) * parent.scale.x,
         parentCenter.y + (center.y - unscaled.y / 2) * parent.scale.y};
  CanvasPlacement out;
  out.scale = {parent.scale.x * ui.transform.localScale.x,
               parent.scale.y * ui.transform.localScale.y};
  Vec2 s{size.x * out.scale.x, size.y * out.scale.y};
  out.rect = {c.x - s.x / 2, c.y - s.y / 2, s.x, s.y};
  return out;
}

}  // namespace engine
