/*
 * Builds a scene by hand with a row of numbered balls, some text, a quit button and one large ball
 * that counts taps. A tap on the large ball reaches TapCounter, which rewrites the label and fires
 * the animation trigger that the builder set up. The count lives in the behaviour, so a newly
 * built scene starts again from zero.
 */
#include "support/scenes/PlaceholderScene.h"

#include <string>

#include "engine/Engine.h"

namespace scenes {

namespace {
// Counts taps on the ball and makes it bounce.
class TapCounter : public engine::Behaviour {
 public:
  engine::GameObject* label = nullptr;
  int taps = 0;
  void OnPointerUp() override {
    ++taps;
    label->Text().text = "Taps: " + std::to_string(taps);
    gameObject().Anim().SetTrigger("pop");
  }
};

// One entry for each ball of the row; the builder indexes this with its loop counter, so a longer
// row needs more colours.
const engine::Color kBallColors[] = {engine::Color::Hex(0xf25c54), engine::Color::Hex(0xf7b267),
                                     engine::Color::Hex(0xf4d35e), engine::Color::Hex(0x6bd425),
                                     engine::Color::Hex(0x3bb2d0), engine::Color::Hex(0x6c63ff),
                                     engine::Color::Hex(0xd16ba5)};
}  // namespace

void BuildPlaceholderScene(engine::Scene& scene) {
  auto& cam = scene.MainCamera();
  cam.orthographicSize = 4.7f;
  cam.background = engine::Color::Hex(0x1d2433);

  for (int i = 0; i < 7; ++i) {
    auto& ball = scene.Create("Ball" + std::to_string(i + 1));
    ball.tag = "Ball";
    // Centres the row: x runs from -2.1 for the first ball to 2.1 for the seventh. The step of 0.7
    // leaves 0.08 between balls 0.62 wide.
    ball.transform.localPosition = {-2.1f + 0.7f * i, 1.0f};
    auto& s = ball.Sprite();
    s.sprite = "circle";
    s.size = {0.62f, 0.62f};
    s.color = kBallColors[i];
    auto& t = ball.Text();
    t.text = std::to_string(i + 1);
    t.bold = true;
    t.fontSize = 0.38f;
    t.box = {0.62f, 0.62f};
  }

  auto& big = scene.Create("TapBall");
  big.transform.localPosition = {0, -1.2f};
  big.Sprite().sprite = "circle";
  big.Sprite().size = {1.6f, 1.6f};
  big.Sprite().color = engine::Color::Hex(0x3bb2d0);
  big.Collider().shape = engine::Collider2D::Shape::Circle;
  // Half the sprite's size of 1.6, so the area that takes taps matches the drawn circle. Change
  // both together.
  big.Collider().radius = 0.8f;
  // The rule's name must stay the same as the trigger that TapCounter sets.
  big.Anim().AddRule({"pop", true, engine::Animator::Motion::Pop, 0.25f, 0.15f});

  auto& title = scene.CreateUi("Title");
  auto& r = title.Rect();
  r.anchorMin = r.anchorMax = {0.5f, 0};
  r.anchoredPosition = {0, 180};
  r.sizeDelta = {1000, 160};
  auto& tt = title.Text();
  tt.text = "Orbfall";
  tt.bold = true;
  tt.fontSize = 120;

  auto& note = scene.CreateUi("Note");
  note.Rect().anchorMin = note.Rect().anchorMax = {0.5f, 0};
  note.Rect().anchoredPosition = {0, 320};
  note.Rect().sizeDelta = {1000, 80};
  // Turkish, German and French letters beyond ASCII, so a glyph the font lacks shows up on screen.
  note.Text().text = "ığüşöç İĞÜŞÖÇ · äöüß · éèàç";
  note.Text().fontSize = 48;
  note.Text().color = engine::Color::Hex(0xc8d0e0);

  auto& label = scene.CreateUi("TapLabel");
  label.Rect().anchorMin = label.Rect().anchorMax = {0.5f, 1};
  label.Rect().anchoredPosition = {0, -360};
  label.Rect().sizeDelta = {800, 100};
  label.Text().text = "Taps: 0";
  label.Text().fontSize = 64;
  label.Text().bold = true;
  // TapCounter uses its label without a null check, so the link is made here, as soon as the label
  // exists.
  big.AddBehaviour<TapCounter>().label = &label;

  auto& quit = scene.CreateUi("QuitButton");
  quit.Rect().anchorMin = quit.Rect().anchorMax = {0.5f, 1};
  quit.Rect().anchoredPosition = {0, -200};
  quit.Rect().sizeDelta = {420, 130};
  quit.Sprite().sprite = "roundrect";
  quit.Sprite().radius = 40;
  quit.Sprite().color = engine::Color::Hex(0xf25c54);
  quit.Text().text = "Quit";
  quit.Text().fontSize = 60;
  quit.Text().bold = true;
  // The handler runs long after this function returns, so it keeps a copy of the engine pointer
  // rather than a reference to a local.
  engine::Engine* e = &scene.engine();
  quit.Btn().onClick = [e] { e->app().Quit(); };
}

}  // namespace scenes
