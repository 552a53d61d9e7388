#pragma once

#include <vector>

namespace engine {

class GameObject;
class Scene;

// The order the UI is drawn in, which is also the order it is hit in (the last drawn is topmost):
// active root elements by canvas order, then each subtree depth first.
std::vector<GameObject*> UiInDrawOrder(const Scene& scene);
// The same into `out`, with `roots` as scratch: a caller that keeps both allocates nothing once
// they have grown to the scene's size.
void UiInDrawOrder(const Scene& scene, std::vector<GameObject*>& out,
                   std::vector<GameObject*>& roots);

// How far a scroll area's content reaches beyond the area, in canvas pixels (0 when it fits).
float ScrollOverflow(const Scene& scene, const GameObject& area);

}  // namespace engine
