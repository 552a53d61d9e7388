/*
 * Shows one message at a time as a UI object in the current scene. ShowToast builds the card and
 * its label, then attaches a ToastView, which counts down in real time, fades both and destroys
 * the object at zero.
 */
#include "services/Toast.h"

#include <algorithm>

#include "engine/Engine.h"
#include "services/CardUi.h"

namespace services {

namespace {

class ToastView : public engine::Behaviour {
 public:
  explicit ToastView(double seconds) : _left(seconds) {}
  void Update() override {
    _left -= engine().clock().RealDeltaTime();
    // Opaque until the last 0.4 seconds, then linear: with 0.2 left alpha is 0.5, so the card gets
    // 0.44. The 0.88 is also the starting alpha in ShowToast; change them together.
    float alpha = static_cast<float>(std::clamp(_left / 0.4, 0.0, 1.0));
    gameObject().Sprite().color.a = 0.88f * alpha;
    if (auto& children = gameObject().Children(); !children.empty())
      children.front()->Text().color.a = alpha;
    if (_left <= 0) scene().Destroy(&gameObject());
  }

 private:
  double _left;
};

}  // namespace

void ShowToast(engine::Engine& engine, const std::string& text, double seconds) {
  engine::Scene* scene = engine.scene();
  if (!scene) return;
  if (auto* old = scene->Find(kToastName)) scene->Destroy(old);
  auto& toast = scene->CreateUi(kToastName);
  auto& rect = toast.Rect();
  rect.anchorMin = rect.anchorMax = {0.5f, 1};
  rect.anchoredPosition = {0, -420};
  rect.sizeDelta = {900, 130};
  rect.canvasOrder = ui::kToastOrder;
  toast.Sprite().sprite = "roundrect";
  toast.Sprite().radius = 40;
  toast.Sprite().color = engine::Color::Hex(0x212529, 0.88f);
  ui::Label(*scene, toast, "ToastText", text, {0, 0}, {840, 110}, 40);
  toast.AddBehaviour<ToastView>(seconds);
  engine.log().Info("Toast: " + text);
}

}  // namespace services
