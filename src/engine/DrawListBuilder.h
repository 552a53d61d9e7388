#pragma once

#include <cstdint>
#include <vector>

#include "engine/DrawList.h"
#include "engine/Math.h"

namespace engine {

class GameObject;
class Random;
class Scene;

// Step 8 of the frame: advances the animators, then places every visible sprite and text on the
// canvas: the world by sorting layer, order in layer and creation order (an object's text above
// its sprite), then the UI on top in its draw order, clipped by the scroll areas it lies in.
class DrawListBuilder {
 public:
  // `realDt` advances the animators and the shake; with `drawing` off only the animators and the
  // scroll contents move, and the list stays as it was.
  void Build(Scene& scene, Vec2 canvas, float realDt, bool drawing, Random& cosmeticRandom);
  const DrawList& list() const { return _drawList; }
  // True when the last build drew something different from the one before.
  bool Changed() const { return _drawChanged; }
  // A new scene always counts as a change.
  void MarkChanged() { _drawChanged = true; }
  // True while an animator or the shake still moves something.
  bool Animating() const { return _animating; }
  void Shake(float seconds, float pixels);
  // The animators play their reduced motions and the shake leaves the view still.
  bool reduceMotion = false;

 private:
  struct Item {
    int layer, order;
    uint64_t serial;
    int sub;
    GameObject* o;
  };
  // The next command of the list being built: the one in its place last frame, reused so that
  // its strings keep their storage, or a new one at the end.
  DrawCmd& NextCmd();
  void TrimToUsed();

  DrawList _drawList;
  size_t _used = 0;
  // Scratch of every build, kept so that a frame in steady state allocates nothing.
  std::vector<Item> _items;
  std::vector<GameObject*> _ui, _uiRoots;
  std::vector<DrawCmd> _spare;
  uint64_t _lastHash = 0;
  bool _drawChanged = true;
  bool _animating = false;
  float _shakeLeft = 0, _shakePixels = 0;
};

}  // namespace engine
