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
  std::vector<GameObject*> out, roots;
  UiInDrawOrder(scene, out, roots);
  return out;
}

void UiInDrawOrder(const Scene& scene, std::vector<GameObject*>& out,
                   std::vector<GameObject*>& roots) {
  roots.clear();
  out.clear();
  for (auto* o : scene.ObjectList())
    if (o->IsUi() && (!o->Parent() || !o->Parent()->IsUi()) && o->ActiveInHierarchy())
      roots.push_back(o);
  // Stable by canvas order: an insertion sort keeps the scene's order among equals without the
  // buffer std::stable_sort takes, and the roots of a screen are few and mostly in order.
  for (size_t i = 1; i < roots.size(); ++i)
    for (size_t j = i; j > 0 && roots[j]->rect->canvasOrder < roots[j - 1]->rect->canvasOrder; --j)
      std::swap(roots[j], roots[j - 1]);
  for (auto* r : roots) CollectUi(r, out);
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
