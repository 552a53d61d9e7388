#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/GameObject.h"

namespace engine {

class Engine;
class Scene;

// A template (prefab): builds an object subtree under the parent and returns its root.
using Template = std::function<GameObject&(Scene& scene, GameObject* parent)>;

class Scene {
 public:
  Scene(Engine& engine, std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return _name; }
  Engine& engine() const { return _engine; }
  const ObjectTable& Objects() const;

  // A new object; while the scene is being built its behaviours wake when the build ends,
  // afterwards at once (when active).
  GameObject& Create(std::string name, GameObject* parent = nullptr);
  // A UI object: a RectTransform placed on the parent's rectangle (the canvas when null).
  GameObject& CreateUi(std::string name, GameObject* parent = nullptr);
  // Runs a template at a world position (local to the parent when one is given).
  GameObject& Instantiate(const Template& tpl, Vec2 position, GameObject* parent = nullptr);
  // Marks the object and its children; they are removed at the end of the frame (or after a
  // delay in game seconds).
  void Destroy(GameObject* object, float delaySeconds = 0);

  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  GameObject* Find(std::string_view name) const;  // active objects only
  GameObject* FindIncludingInactive(std::string_view name) const;

  template <class T>
  T* FindObjectOfType(bool includeInactive = true) const {
    for (auto& o : _objects) {
      if (!includeInactive && !o->ActiveInHierarchy()) continue;
      if (auto* t = o->GetBehaviour<T>()) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (auto& o : _objects) {
      if (!includeInactive && !o->ActiveInHierarchy()) continue;
      for (auto& b : o->Behaviours())
        if (auto* t = dynamic_cast<T*>(b.get())) out.push_back(t);
    }
    return out;
  }

  // Every object alive, in creation order (a copy: safe to create objects while walking it).
  std::vector<GameObject*> AllObjects() const { return _list; }
  // The same without the copy, for walks that create and destroy nothing.
  const std::vector<GameObject*>& ObjectList() const { return _list; }
  // Grows with every object made; tells walkers whether anything was added.
  uint64_t NextSerial() const { return _nextSerial; }
  size_t ObjectCount() const { return _objects.size(); }

  // The scene's main camera: the camera part of the object named "Main Camera" (made on demand).
  Camera& MainCamera();
  GameObject* MainCameraObject() const { return _cameraObject; }

  // Canvas rectangle (px, y down) of a UI object, with the scale it inherits.
  struct CanvasPlacement {
    Rect rect;
    Vec2 scale{1, 1};
  };
  CanvasPlacement PlaceOnCanvas(const GameObject& ui) const;

 private:
  friend class Engine;
  friend class GameObject;
  friend class Tag;
  void FinishBuild();
  void Wake(GameObject& object);
  void DestroyMarked();
  void MarkDestroy(GameObject* object);
  void RunDelayedDestroys();
  void Unlink(GameObject* object);
  // Moves an object in the tag index from its old tag to its current one.
  void Retag(GameObject& object, std::string_view oldTag);
  void UnindexDestroyed(const std::vector<GameObject*>& marked);

  Engine& _engine;
  std::string _name;
  std::vector<std::unique_ptr<GameObject>> _objects;
  std::vector<GameObject*> _list;  // _objects as plain pointers, same order
  std::vector<GameObject*> _marked;
  struct PendingDestroy {
    Ref<GameObject> object;
    int64_t atUs;
  };
  std::vector<PendingDestroy> _delayedDestroys;
  // The objects of each tag in creation order (the order of _objects); only non-empty tags.
  struct TagHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::vector<GameObject*>, TagHash, std::equal_to<>> _tagged;
  std::vector<std::vector<GameObject*>*> _retagScratch;
  std::vector<GameObject*> _wakeChildren;
  GameObject* _cameraObject = nullptr;
  bool _building = true;
  uint64_t _nextSerial = 1;
  // Counts the changes of which objects are active or parented where (see ActiveInHierarchy).
  uint64_t _hierarchyEpoch = 1;
};

}  // namespace engine
