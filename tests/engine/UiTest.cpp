/*
 * Checks how interface elements are placed, touched, scrolled, animated and turned into draw
 * commands. The fixture loads an empty scene, and each test adds its own elements, runs frames
 * through the harness and reads the result from the objects or from the engine's draw list. Canvas
 * coordinates have y growing downwards, and touches are given in world coordinates, so canvas
 * points are converted first. The hash test at the end uses a draw list without an engine.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/DrawList.h"
#include "support/SceneHarness.h"

namespace {

class UiTest : public ::testing::Test {
 protected:
  testing_support::SceneHarness h;
  void SetUp() override {
    h.Register("Ui", [](engine::Scene&) {});
    h.Load("Ui");
  }
};

TEST_F(UiTest, AnchorsPlaceOnTheParentRectangle) {
  struct Case {
    const char* name;
    engine::Vec2 anchorMin, anchorMax, pivot, pos, size;
    engine::Rect expected;
  };
  // The parent is a 1000 x 600 card centred on the 1080 x 1920 canvas: x 40..1040, y 660..1260.
  const Case cases[] = {
      {"centre",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {200, 100},
       {440, 910, 200, 100}},
      {"top left", {0, 0}, {0, 0}, {0, 0}, {20, 30}, {100, 50}, {60, 690, 100, 50}},
      {"bottom right", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {930, 1200, 100, 50}},
      {"stretched", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {-40, 80}, {60, 660, 960, 80}},
  };
  auto& card = h.scene().CreateUi("Card");
  card.Rect().sizeDelta = {1000, 600};
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto& o = h.scene().CreateUi(c.name, &card);
    auto& r = o.Rect();
    r.anchorMin = c.anchorMin, r.anchorMax = c.anchorMax, r.pivot = c.pivot;
    r.anchoredPosition = c.pos, r.sizeDelta = c.size;
    auto rect = h.scene().PlaceOnCanvas(o).rect;
    EXPECT_NEAR(rect.x, c.expected.x, 1e-3);
    EXPECT_NEAR(rect.y, c.expected.y, 1e-3);
    EXPECT_NEAR(rect.w, c.expected.w, 1e-3);
    EXPECT_NEAR(rect.h, c.expected.h, 1e-3);
  }
  // A scaled parent scales its children about its own centre.
  card.transform.localScale = {0.5f, 0.5f};
  // The card shrinks to 500 wide around 540, so its left edge is at 290. The child's offset of 20
  // and width of 100 are halved to 10 and 50.
  auto rect = h.scene().PlaceOnCanvas(*h.Find("top left")).rect;
  EXPECT_NEAR(rect.x, 290 + 10, 1e-3);
  EXPECT_NEAR(rect.w, 50, 1e-3);
}

TEST_F(UiTest, BackdropTakesAllTouchesAndTogglesFlip) {
  auto& toggle = h.scene().CreateUi("Toggle");
  toggle.Rect().sizeDelta = {200, 200};
  toggle.toggle = std::make_unique<engine::Toggle>();
  std::vector<bool> changes;
  toggle.toggle->onValueChanged = [&](bool on) { changes.push_back(on); };
  h.Press("Toggle");
  h.Press("Toggle");
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));

  auto& backdrop = h.scene().CreateUi("Backdrop");
  backdrop.Rect().anchorMin = {0, 0};
  backdrop.Rect().anchorMax = {1, 1};
  backdrop.Rect().sizeDelta = {0, 0};
  // The backdrop has no control of its own. As a raycast target with a higher canvas order it
  // still takes the touch, so the toggle under the same point must not change.
  backdrop.Sprite().raycastTarget = true;
  backdrop.Rect().canvasOrder = 10;
  h.Tap(h.engine.CanvasToWorld({540, 960}));
  EXPECT_EQ(changes.size(), 2u);
  EXPECT_TRUE(h.engine.input().PressOverUi());
}

TEST_F(UiTest, ScrollValueOneIsTheTopAndDragScrolls) {
  auto& area = h.scene().CreateUi("Area");
  area.Rect().sizeDelta = {800, 400};
  // The scroll value moves the content: at 1 its top lines up with the area's top, and lower
  // values move it up. Content is 1200 high in an area of 400, which leaves 800 to scroll.
  area.scroll = std::make_unique<engine::ScrollArea>();
  auto& content = h.scene().CreateUi("Content", &area);
  content.Rect().anchorMin = {0, 0};
  content.Rect().anchorMax = {1, 0};
  content.Rect().pivot = {0.5f, 0};
  content.Rect().sizeDelta = {0, 1200};
  auto& line = h.scene().CreateUi("Line", &content);
  line.Text().text = "first line";
  h.Frames(1);
  float top = h.scene().PlaceOnCanvas(content).rect.y;
  EXPECT_NEAR(top, h.scene().PlaceOnCanvas(area).rect.y, 1e-3);
  // Dragging up by 400 px moves half of the 800 px overflow.
  engine::Vec2 c = h.scene().PlaceOnCanvas(area).rect.Center();
  // The finger goes up by 400 canvas pixels, half of the 800, so the value falls from 1 to 0.5.
  h.driver.Down(h.engine.CanvasToWorld(c));
  h.driver.Move(h.engine.CanvasToWorld({c.x, c.y - 400}));
  h.driver.Up();
  EXPECT_NEAR(area.scroll->value, 0.5f, 1e-3);
  // A frame is needed after the drag before the content's new position is read.
  h.Frames(1);
  EXPECT_NEAR(h.scene().PlaceOnCanvas(content).rect.y, top - 400, 1e-2);
  // Content outside the area is clipped to it.
  auto& cmds = h.engine.drawList().cmds;
  auto it = std::find_if(cmds.begin(), cmds.end(), [](auto& d) { return d.text == "first line"; });
  ASSERT_NE(it, cmds.end());
  EXPECT_NEAR(it->clip.h, 400, 1e-3);
  area.scroll->ScrollToTop();
  EXPECT_EQ(area.scroll->value, 1);
}

TEST_F(UiTest, BoundTextsFollowTheLocale) {
  h.engine.localization().Set("en", "UI Text", "Hello", "Hello");
  h.engine.localization().Set("tr", "UI Text", "Hello", "Merhaba");
  auto& label = h.scene().CreateUi("Label");
  label.Text().table = "UI Text";
  label.Text().entry = "Hello";
  h.Frames(1);
  EXPECT_EQ(label.text->text, "Hello");
  h.engine.localization().SelectLocale(3);
  h.Frames(1);
  EXPECT_EQ(label.text->text, "Merhaba");
}

TEST_F(UiTest, AnimatorChangesTheLookNotTheTransform) {
  auto& ball = h.scene().Create("Ball");
  ball.Sprite().sprite = "circle";
  // The second argument tells a one-shot trigger (true) from a state that lasts while its bool is
  // set (false).
  ball.Anim().AddRule({"pop", true, engine::Animator::Motion::Pop, 0.5f, 0.2f});
  ball.Anim().AddRule({"isPulse", false, engine::Animator::Motion::Pulse, 0.5f, 0.2f});
  h.Frames(1);
  // The ball is the last thing drawn, so its command is at the back of the list; this size is the
  // measure for the checks below.
  float rest = h.engine.drawList().cmds.back().size.x;
  ball.Anim().SetTrigger("pop");
  h.Tick(0.25);
  EXPECT_GT(h.engine.drawList().cmds.back().size.x, rest * 1.15f);
  EXPECT_EQ(ball.transform.localScale, (engine::Vec2{1, 1}));
  // 0.55 s after the trigger the motion is over and the size is back at rest. The transform's
  // scale was not touched, so game code that reads it does not see the animation.
  h.Tick(0.3);
  EXPECT_NEAR(h.engine.drawList().cmds.back().size.x, rest, 1e-3);
  EXPECT_FALSE(ball.animator->IsPlaying());
  ball.Anim().SetBool("isPulse", true);
  EXPECT_TRUE(ball.animator->IsPlaying());
  ball.Anim().SetBool("isPulse", false);
  EXPECT_FALSE(ball.animator->IsPlaying());
}

// Records the names of the trigger areas it touches.
class ContactLog : public engine::Behaviour {
 public:
  // Holds the fixed word "enter" once per contact, so its size is the number of enters.
  std::vector<std::string> entered;
  int stays = 0;
  void OnTriggerEnter2D(engine::Collider2D&) override { entered.push_back("enter"); }
  void OnTriggerStay2D(engine::Collider2D&) override { ++stays; }
};

TEST_F(UiTest, UiAreasTouchEachOtherButNotTheWorld) {
  auto& cell = h.scene().CreateUi("Cell");
  cell.Rect().sizeDelta = {200, 100};
  cell.Collider();
  auto& log = cell.AddBehaviour<ContactLog>();
  auto& marker = h.scene().CreateUi("Marker");
  marker.Rect().sizeDelta = {20, 100};
  marker.Rect().anchoredPosition = {400, 0};
  marker.Collider();
  // A world object right under the cell never touches it.
  auto& ball = h.scene().Create("Ball");
  // The canvas centre in world coordinates, where the cell lies too; just the separation of
  // interface and world keeps them from touching.
  ball.transform.localPosition = h.engine.CanvasToWorld({540, 960});
  ball.Collider().shape = engine::Collider2D::Shape::Circle;
  h.Frames(2);
  EXPECT_TRUE(log.entered.empty());
  // The cell covers x 440 to 640 and the marker now 620 to 640, so they overlap. The first of the
  // three frames gives the enter and the other two give a stay each.
  marker.Rect().anchoredPosition = {90, 0};
  h.Frames(3);
  EXPECT_EQ(log.entered.size(), 1u);
  EXPECT_EQ(log.stays, 2);
  // Sizes are fractions of the rectangle: a half-width cell no longer reaches the marker.
  cell.collider->size = {0.5f, 1};
  // At half width the cell covers 490 to 590 and the marker 600 to 620, so no stay is added. At
  // full width they would still overlap.
  marker.Rect().anchoredPosition = {70, 0};
  h.Frames(1);
  EXPECT_EQ(log.stays, 2);
}

TEST_F(UiTest, IdleScreenAsksForNoFrames) {
  // The frames let the new scene settle first; afterwards nothing moves and no timer runs, so the
  // engine can sleep without a wake-up time.
  h.Frames(2);
  EXPECT_FALSE(h.engine.DrawChanged());
  EXPECT_FALSE(h.engine.WantsNextFrame());
  EXPECT_FALSE(h.engine.SecondsToNextTimer().has_value());
}

}  // namespace

namespace {

// The bars beside the canvas take the colour of the canvas's edges: a dimmed backdrop over the
// whole canvas dims them too, and a fill that leaves an edge free does not.
TEST_F(UiTest, AFillOverTheWholeCanvasDimsTheBarsBesideIt) {
  engine::Color bars = h.engine.scene()->MainCamera().background;
  h.Frames(1);
  EXPECT_EQ(h.engine.drawList().background, bars);

  auto& dim = h.scene().CreateUi("Backdrop");
  dim.Rect().anchorMin = {0, 0};
  dim.Rect().anchorMax = {1, 1};
  dim.Rect().sizeDelta = {0, 0};
  dim.Sprite().sprite = "square";
  // Black at half opacity leaves half of what is under it, so each channel of the bars is halved.
  dim.Sprite().color = engine::Color{0, 0, 0, 0.5f};
  auto& strip = h.scene().CreateUi("Strip");
  strip.Rect().anchorMin = {0, 0};
  // The strip ends at half the canvas height and leaves the bottom edge free. It is drawn after
  // the dimming, so if it counted, the bars would turn red.
  strip.Rect().anchorMax = {1, 0.5f};
  strip.Rect().sizeDelta = {0, 0};
  strip.Sprite().sprite = "square";
  strip.Sprite().color = engine::Color{1, 0, 0, 1};
  h.Frames(1);
  engine::Color dimmed = h.engine.drawList().background;
  EXPECT_NEAR(dimmed.r, bars.r * 0.5f, 1e-4);
  EXPECT_NEAR(dimmed.g, bars.g * 0.5f, 1e-4);
  EXPECT_NEAR(dimmed.b, bars.b * 0.5f, 1e-4);

  dim.SetActive(false);
  h.Frames(1);
  EXPECT_EQ(h.engine.drawList().background, bars);
}

}  // namespace

// The frame is drawn again only when the list's hash changes: a change of any one field of any
// command, or of the list's own, must change it.
TEST(DrawListHash, EveryFieldOfEveryCommandChangesIt) {
  // Three commands, so that the edited one in the middle has neighbours on both sides. Its text is
  // longer than eight bytes, which lets an edit change just the last one.
  engine::DrawList base;
  for (int i = 0; i < 3; ++i) {
    engine::DrawCmd c;
    c.sprite = "circle";
    c.text = i == 1 ? "a text longer than eight bytes" : "";
    c.center = {10.0f * i, 20};
    base.cmds.push_back(c);
  }
  using Edit = std::function<void(engine::DrawList&, engine::DrawCmd&)>;
  // Each edit changes one field, apart from "text moved to sprite": there the characters stay the
  // same in sequence and just the border between the two fields moves, so the hash has to mark
  // where a string ends.
  const std::pair<const char*, Edit> edits[] = {
      {"canvas", [](auto& l, auto&) { l.canvasHeight += 1; }},
      {"shake", [](auto& l, auto&) { l.shake.y = 0.5f; }},
      {"background", [](auto& l, auto&) { l.background.b += 0.01f; }},
      {"kind", [](auto&, auto& c) { c.kind = engine::DrawCmd::Kind::Text; }},
      {"sprite", [](auto&, auto& c) { c.sprite = "circlf"; }},
      {"text tail", [](auto&, auto& c) { c.text = "a text longer than eight bytez"; }},
      {"text moved to sprite", [](auto&, auto& c) { c.sprite += c.text, c.text.clear(); }},
      {"center", [](auto&, auto& c) { c.center.x += 0.25f; }},
      {"size", [](auto&, auto& c) { c.size.y = 1; }},
      {"rotation", [](auto&, auto& c) { c.rotation = 90; }},
      {"color", [](auto&, auto& c) { c.color.a = 0.5f; }},
      {"radius", [](auto&, auto& c) { c.radius = 4; }},
      {"font size", [](auto&, auto& c) { c.fontSize = 41; }},
      {"bold", [](auto&, auto& c) { c.bold = true; }},
      {"align x", [](auto&, auto& c) { c.alignX = -1; }},
      {"align y", [](auto&, auto& c) { c.alignY = 1; }},
      {"wrap", [](auto&, auto& c) { c.wrap = true; }},
      {"shrink", [](auto&, auto& c) { c.shrinkToFit = true; }},
      {"outline", [](auto&, auto& c) { c.outline.g = 1; }},
      {"outline width", [](auto&, auto& c) { c.outlineWidth = 2; }},
      {"clip", [](auto&, auto& c) { c.clip.h = 3; }},
  };
  const uint64_t before = base.Hash();
  // A copy has its own buffers but the same content, so the hash must not depend on addresses.
  EXPECT_EQ(before, engine::DrawList(base).Hash());
  for (auto& [name, edit] : edits) {
    // Each edit starts from a fresh copy, so no earlier edit can be the cause of a difference.
    engine::DrawList changed = base;
    edit(changed, changed.cmds[1]);
    EXPECT_NE(changed.Hash(), before) << name;
  }
  // The number of commands counts as well: dropping the last one must give another hash.
  engine::DrawList shorter = base;
  shorter.cmds.pop_back();
  EXPECT_NE(shorter.Hash(), before);
}
