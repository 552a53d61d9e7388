#include "engine/UiTree.h"

#include <algorithm>

#include "engine/Scene.h"

namespace engine {

namespace {
void CollectUi(GameObject* o, std::vector<GameObject*>& out) {
  if (!o->activeSelf()) return;
  out.push_back(o);
  for (auto* c : o->Children())
    if (c->IsUi()) CollectUi(c, out);
}
}  // namespace

std::vector<GameObject*> UiInDrawOrder(const Scene& scene) {
  std::vector<GameObject*> roots;
  for (auto* o : scene.ObjectList())
    if (o->IsUi() && (!o->Parent() || !o->Parent()->IsUi()) && o->ActiveInHierarchy())
      roots.push_back(o);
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
  float contentH = area.scroll->contentHeight > 0 ? area.scroll->contentHeight
                   : content->rect                ? content->rect->sizeDelta.y
                                                  : 0;
  return std::max(0.0f, contentH - view);
}

}  // namespace engine
