#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {

class Engine;
class Scene;
class GameObject;
struct Collider2D;

// Local placement relative to the parent. Rotation is in degrees about the screen axis.
struct Transform {
  Vec2 localPosition;
  Vec2 localScale{1, 1};
  float localRotation = 0;
};

// A sprite drawn at the object. World objects give `size` in world units (times the world scale);
// UI objects fill their rectangle. Higher layers and orders draw on top.
struct SpriteRenderer {
  std::string sprite = "square";
  Color color;
  Vec2 size{1, 1};
  float radius = 0;  // corner radius of "roundrect": world units, or canvas px on UI objects
  int layer = 0;
  int order = 0;
  bool enabled = true;
  // UI only: the image takes touches, so nothing behind it receives them (panel backdrops).
  bool raycastTarget = false;
};

// Text drawn at the object; `fontSize` is world units on world objects and canvas px on UI.
struct TextPart {
  std::string text;
  float fontSize = 0.5f;
  Color color;
  bool bold = false;
  int alignX = 0, alignY = 0;
  bool wrap = false;
  // A line wider than its box is drawn smaller until it fits (scores that grow digits).
  bool shrinkToFit = false;
  Vec2 box{4, 1};  // world objects: the text box in world units
  Color outline = Color::Clear();
  float outlineWidth = 0;
  int layer = 0;
  int order = 0;
  bool enabled = true;
  // When set, the text follows the localized entry and refreshes on a change of locale.
  std::string table, entry;
  uint64_t boundVersion = 0;
};

// A trigger area. On a UI object it covers the rectangle (size as fractions, offset in px) and
// meets only other UI areas.
struct Collider2D {
  enum class Shape { Box, Circle };
  Shape shape = Shape::Box;
  Vec2 size{1, 1};  // box, in local units (times the world scale)
  float radius = 0.5f;
  Vec2 offset;
  bool enabled = true;
};

// Placement of a UI object on the canvas (pixels, y downwards). The anchors are fractions of the
// parent rectangle; a stretched axis (anchorMin != anchorMax) adds sizeDelta to the span.
struct RectTransform {
  Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;
  Vec2 sizeDelta{100, 100};
  // Root UI objects draw in this order (then by creation); higher is on top.
  int canvasOrder = 0;
};

struct Button {
  bool interactable = true;
  std::function<void()> onClick;
  Color disabledTint{0.6f, 0.6f, 0.6f, 0.6f};
  bool pressed = false;  // held down by the pointer right now
};

struct Toggle {
  bool isOn = false;
  bool interactable = true;
  std::function<void(bool)> onValueChanged;
  void SetIsOn(bool on) {
    if (on == isOn) return;
    isOn = on;
    if (onValueChanged) onValueChanged(isOn);
  }
};

// A vertical scroll area over its first child (the content). `value` 1 = top, 0 = bottom.
struct ScrollArea {
  float value = 1;
  float contentHeight = 0;  // px; the content child's height when 0
  void ScrollToTop() { value = 1; }
};

// A game behaviour: the game's classes derive from it and override what they need.
class Behaviour {
 public:
  virtual ~Behaviour() = default;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool focus) { (void)focus; }
  virtual void OnTriggerEnter2D(Collider2D& other) { (void)other; }
  virtual void OnTriggerStay2D(Collider2D& other) { (void)other; }
  virtual void OnTriggerExit2D(Collider2D& other) { (void)other; }
  // Pointer on this object's collider: down, every frame while held, up wherever released.
  virtual void OnPointerDown() {}
  virtual void OnPointerDrag() {}
  virtual void OnPointerUp() {}
  // Named values a scenario dump lists with the object (a piece's cell, its width); none here.
  virtual void DumpValues(std::vector<std::pair<std::string, int>>& out) const { (void)out; }

  GameObject& gameObject() const { return *_object; }
  Transform& transform() const;
  Scene& scene() const;
  Engine& engine() const;

  bool enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;

  // Routines and delayed calls belong to this behaviour; they end with its object.
  RoutineId StartCoroutine(Routine routine);
  void StopCoroutine(RoutineId id);
  void StopAllCoroutines();
  void Invoke(const std::string& name, float seconds, std::function<void()> call);
  void CancelInvoke(const std::string& name);
  bool IsInvoking(const std::string& name) const;

 private:
  friend class GameObject;
  friend class Scene;
  friend class Engine;
  GameObject* _object = nullptr;
  bool _enabled = true;
  bool _awoken = false;
  bool _started = false;
  bool _enableSent = false;
};

// An object's tag: text assigned and compared like a string. The scene keeps an index of its
// objects by tag, which every assignment updates, so that a search by tag looks only at the
// objects that carry it.
class Tag {
 public:
  Tag(const Tag&) = delete;
  Tag& operator=(const Tag& other) { return *this = other.str(); }
  Tag& operator=(std::string_view value);
  Tag& operator=(const std::string& value) { return *this = std::string_view(value); }
  Tag& operator=(const char* value) { return *this = std::string_view(value); }

  const std::string& str() const { return _value; }
  operator const std::string&() const { return _value; }
  operator std::string_view() const { return _value; }
  bool empty() const { return _value.empty(); }
  friend bool operator==(const Tag& a, std::string_view b) { return a._value == b; }
  friend std::ostream& operator<<(std::ostream& out, const Tag& tag);

 private:
  friend class GameObject;
  explicit Tag(GameObject& owner) : _owner(owner) {}
  GameObject& _owner;
  std::string _value;
};

class GameObject {
 public:
  GameObject(Scene& scene, std::string name, uint64_t serial);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  std::string name;
  Tag tag{*this};
  Transform transform;
  std::unique_ptr<SpriteRenderer> sprite;
  std::unique_ptr<TextPart> text;
  std::unique_ptr<Collider2D> collider;
  std::unique_ptr<RectTransform> rect;
  std::unique_ptr<Button> button;
  std::unique_ptr<Toggle> toggle;
  std::unique_ptr<ScrollArea> scroll;
  std::unique_ptr<Animator> animator;
  std::unique_ptr<Camera> camera;

  // Parts, created on first use.
  SpriteRenderer& Sprite();
  TextPart& Text();
  Collider2D& Collider();
  RectTransform& Rect();
  Button& Btn();
  Animator& Anim();

  template <class T, class... Args>
  T& AddBehaviour(Args&&... args) {
    auto b = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *b;
    AttachBehaviour(std::move(b));
    return ref;
  }
  template <class T>
  T* GetBehaviour() const {
    for (auto& b : _behaviours)
      if (auto* t = dynamic_cast<T*>(b.get())) return t;
    return nullptr;
  }
  template <class T>
  T* GetBehaviourInChildren() const {
    if (auto* t = GetBehaviour<T>()) return t;
    for (auto* c : _children)
      if (auto* t = c->GetBehaviourInChildren<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Behaviour>>& Behaviours() const { return _behaviours; }

  GameObject* Parent() const { return _parent; }
  const std::vector<GameObject*>& Children() const { return _children; }
  // Keeps the local placement unless asked to keep the world one.
  void SetParent(GameObject* parent, bool keepWorldPosition = false);
  // A direct child by name, or a path "a/b".
  GameObject* Find(std::string_view path) const;

  bool activeSelf() const { return _activeSelf; }
  bool ActiveInHierarchy() const {
    return _activeEpoch == *_hierarchyEpoch ? _activeCached : WorkOutActive();
  }
  void SetActive(bool active);
  bool IsDestroying() const { return _destroying; }

  Vec2 WorldPosition() const;
  void SetWorldPosition(Vec2 world);
  Vec2 WorldScale() const;
  float WorldRotation() const;
  bool IsUi() const { return rect != nullptr; }

  Scene& scene() const { return _scene; }
  Engine& engine() const;
  ObjectTable::Handle Handle() const { return _handle; }
  const ObjectTable* Table() const;
  uint64_t Serial() const { return _serial; }

 private:
  friend class Scene;
  friend class Tag;
  void AttachBehaviour(std::unique_ptr<Behaviour> b);
  void PropagateActive(bool nowActive);
  bool WorkOutActive() const;

  Scene& _scene;
  uint64_t _serial;
  ObjectTable::Handle _handle;
  GameObject* _parent = nullptr;
  std::vector<GameObject*> _children;
  std::vector<std::unique_ptr<Behaviour>> _behaviours;
  bool _activeSelf = true;
  // ActiveInHierarchy as last worked out, valid while the scene's hierarchy epoch (which counts
  // the objects switched on or off or moved to another parent) is this one.
  const uint64_t* _hierarchyEpoch;
  mutable uint64_t _activeEpoch = 0;
  mutable bool _activeCached = false;
  bool _destroying = false;
  bool _deleting = false;  // in its destructor
};

template <class T>
Ref<T>::Ref(T* target) {
  if (!target) return;
  GameObject* object;
  if constexpr (std::is_same_v<T, GameObject>) {
    object = target;
  } else {
    object = &target->gameObject();
  }
  _table = object->Table();
  _handle = object->Handle();
  _ptr = target;
}

}  // namespace engine
