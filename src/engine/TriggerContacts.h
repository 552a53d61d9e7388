#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "engine/Physics.h"
#include "engine/Ref.h"

namespace engine {

class GameObject;
class Scene;

// Step 3 of the frame: the pairs of overlapping enabled colliders of active objects, and the
// begin / stay / end callbacks on the behaviours of both objects of a pair.
class TriggerContacts {
 public:
  // Compares this frame's overlaps with the last frame's and calls the behaviours: every end
  // first, then every begin, then every stay. `canvasSize` places the UI colliders.
  void Run(Scene& scene, Vec2 canvasSize);
  // Forgets every contact (the scene is gone) without calling anyone.
  void Clear() { _contacts.clear(); }

 private:
  struct Contact {
    Ref<GameObject> a, b;
    bool seen;
  };
  struct Placed {
    GameObject* object;
    WorldShape shape;
    Rect bounds;
    bool ui;
  };
  using Pairs = std::vector<std::pair<Ref<GameObject>, Ref<GameObject>>>;
  // The pairs of `_placed` (indices, the lower first) whose bounds overlap, sorted.
  void FindCandidates();
  std::vector<Contact> _contacts;
  // Scratch of every run, kept so that a frame in steady state allocates nothing.
  std::vector<Placed> _placed;
  Pairs _entered, _stayed, _exited;
  std::vector<std::pair<std::pair<const GameObject*, const GameObject*>, size_t>> _known;
  std::vector<uint32_t> _byLeft;
  // Pairs as (lower index << 32 | higher index).
  std::vector<uint64_t> _candidates;
};

}  // namespace engine
