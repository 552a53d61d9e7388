/*
 * Checks the life of scene objects and the small maths helpers beside them. The fixture registers
 * two scenes, and a recording behaviour writes its callbacks into a shared list, so that the tests
 * can compare their order. Destroying an object and loading a scene are requests that take effect
 * at the end of a frame; the tests look once before and once after that point. Camera, smoothing
 * and random numbers are tested without a scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/SceneHarness.h"

namespace {

class Lifecycle : public engine::Behaviour {
 public:
  // Not owned. It has to be set before the first callback, since the callbacks use it without a
  // null check.
  std::vector<std::string>* log = nullptr;
  std::string id;
  void Awake() override { log->push_back(id + " awake"); }
  void OnEnable() override { log->push_back(id + " enable"); }
  void Start() override { log->push_back(id + " start"); }
  void OnDisable() override { log->push_back(id + " disable"); }
  void OnDestroy() override { log->push_back(id + " destroy"); }
};

class SceneTest : public ::testing::Test {
 protected:
  testing_support::SceneHarness h;
  std::vector<std::string> events;
  void SetUp() override {
    // The behaviour's fields are filled after AddBehaviour returns. This works because Awake waits
    // until the scene is built. Panel is switched off before it gets its behaviour, so it sends no
    // events on load.
    h.Register("Two", [this](engine::Scene& s) {
      auto& a = s.Create("A");
      a.tag = "Ball";
      auto& la = a.AddBehaviour<Lifecycle>();
      la.log = &events, la.id = "a";
      auto& panel = s.Create("Panel");
      panel.SetActive(false);
      auto& lp = panel.AddBehaviour<Lifecycle>();
      lp.log = &events, lp.id = "panel";
    });
    h.Register("Other", [](engine::Scene& s) { s.Create("B").tag = "Ball"; });
  }
};

TEST_F(SceneTest, InactiveObjectsWakeWhenFirstActivated) {
  h.Load("Two");
  EXPECT_EQ(events, (std::vector<std::string>{"a awake", "a enable", "a start"}));
  events.clear();
  h.Find("Panel")->SetActive(true);
  h.Frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"panel awake", "panel enable", "panel start"}));
  events.clear();
  // Awake and Start come once in an object's life, so switching off and on again gives just
  // disable and enable, without a frame in between.
  h.Find("Panel")->SetActive(false);
  h.Find("Panel")->SetActive(true);
  EXPECT_EQ(events, (std::vector<std::string>{"panel disable", "panel enable"}));
}

TEST_F(SceneTest, DestroyedObjectIsFoundUntilTheFrameEnds) {
  h.Load("Two");
  auto* a = h.scene().FindWithTag("Ball");
  // A Ref becomes empty when its target is gone, whereas the plain pointer a would dangle after
  // the frame. That is why the checks after Frames use the Refs.
  engine::Ref<engine::GameObject> ref(a);
  auto* behaviour = a->GetBehaviour<Lifecycle>();
  engine::Ref<Lifecycle> behaviourRef(behaviour);
  h.scene().Destroy(a);
  EXPECT_EQ(h.scene().FindWithTag("Ball"), a);
  EXPECT_TRUE(a->IsDestroying());
  EXPECT_TRUE(ref);
  h.Frames(1);
  EXPECT_EQ(h.scene().FindWithTag("Ball"), nullptr);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(behaviourRef);
  EXPECT_EQ(events.back(), "a destroy");
}

TEST_F(SceneTest, DelayedDestroyWaitsForTheGameClock) {
  h.Load("Two");
  engine::Ref<engine::GameObject> ref(h.Find("A"));
  h.scene().Destroy(h.Find("A"), 1.0f);
  // 0.9 s is short of the 1 s delay; the next tick brings the clock to 1.1 s.
  h.Tick(0.9);
  EXPECT_TRUE(ref);
  h.Tick(0.2);
  EXPECT_FALSE(ref);
}

// The search by tag answers from the scene's index of tags: it must follow every new tag, keep
// the order in which the objects were made whatever the order of tagging, skip inactive objects
// and lose destroyed ones at the end of the frame.
TEST_F(SceneTest, SearchByTagFollowsRetagsInCreationOrder) {
  h.Load("Two");
  auto& s = h.scene();
  auto& a = *h.Find("A");
  auto& x = s.Create("X");
  auto& hidden = s.Create("Hidden");
  auto& y = s.Create("Y", &hidden);
  auto& z = s.Create("Z");
  hidden.SetActive(false);
  // Tagged in the order z, y, x but created as x, y, z, so a list in order of tagging would show
  // up as wrong. Y is left out at first because its parent Hidden is off.
  z.tag = "Ball";
  y.tag = "Ball";
  x.tag = std::string("Ball");
  using List = std::vector<engine::GameObject*>;
  EXPECT_EQ(s.FindGameObjectsWithTag("Ball"), (List{&a, &x, &z}));

  a.tag = "Gem";
  EXPECT_EQ(s.FindWithTag("Ball"), &x);
  EXPECT_EQ(s.FindGameObjectsWithTag("Gem"), (List{&a}));
  // Y carried its tag all along and appears between X and Z as soon as its parent is on.
  hidden.SetActive(true);
  EXPECT_EQ(s.FindGameObjectsWithTag("Ball"), (List{&x, &y, &z}));

  s.Destroy(&x);
  // An empty tag takes effect at once, while the destroyed X stays findable until the frame ends.
  // After the frame just Z is left.
  y.tag = "";
  EXPECT_EQ(s.FindWithTag("Ball"), &x) << "found until the frame ends";
  h.Frames(1);
  EXPECT_EQ(s.FindGameObjectsWithTag("Ball"), (List{&z}));
  EXPECT_EQ(s.FindWithTag("Gem"), &a);
  EXPECT_EQ(s.FindWithTag("Nothing"), nullptr);
  EXPECT_TRUE(y.tag.empty());
}

TEST_F(SceneTest, SceneLoadReplacesTheSceneAtTheEndOfTheFrame) {
  h.Load("Two");
  engine::Ref<engine::GameObject> old(h.Find("A"));
  h.engine.LoadScene("Other");
  EXPECT_EQ(h.scene().Name(), "Two");
  // The failed request does not cancel the pending one: Other still arrives at the end of the
  // frame.
  EXPECT_FALSE(h.engine.LoadScene("Missing"));
  h.Frames(1);
  EXPECT_EQ(h.scene().Name(), "Other");
  EXPECT_FALSE(old);
  EXPECT_EQ(h.scene().FindWithTag("Ball")->name, "B");
  EXPECT_TRUE(h.log().Contains("no scene named Missing"));
}

TEST_F(SceneTest, InstantiateWakesTheSubtreeOnceItIsBuilt) {
  h.Load("Two");
  std::vector<std::string> seen;
  struct Looker : engine::Behaviour {
    std::vector<std::string>* seen;
    void Awake() override {
      seen->push_back(gameObject().Find("Child") ? "child exists" : "child missing");
    }
  };
  // The behaviour is added before the child exists. If Awake ran straight from AddBehaviour, it
  // would record "child missing".
  engine::Template tpl = [&](engine::Scene& s, engine::GameObject* parent) -> engine::GameObject& {
    auto& root = s.Create("Root", parent);
    root.AddBehaviour<Looker>().seen = &seen;
    s.Create("Child", &root);
    return root;
  };
  auto& parent = h.scene().Create("Holder");
  parent.transform.localPosition = {1, 1};
  // The position is local to the parent: (1, 1) + (2, 0) gives the world position (3, 1).
  auto& made = h.scene().Instantiate(tpl, {2, 0}, &parent);
  EXPECT_EQ(seen, (std::vector<std::string>{"child exists"}));
  EXPECT_EQ(made.WorldPosition(), (engine::Vec2{3, 1}));
}

TEST_F(SceneTest, WorldPlacementFollowsParentScaleAndRotation) {
  h.Load("Two");
  auto& parent = h.scene().Create("P");
  parent.transform.localPosition = {1, 0};
  parent.transform.localScale = {2, 2};
  parent.transform.localRotation = 90;
  auto& child = h.scene().Create("C", &parent);
  child.transform.localPosition = {1, 0};
  // The local point (1, 0) is scaled to (2, 0), turned by 90 degrees to (0, 2) and moved by the
  // parent's position to (1, 2).
  EXPECT_NEAR(child.WorldPosition().x, 1, 1e-5);
  EXPECT_NEAR(child.WorldPosition().y, 2, 1e-5);
  child.SetWorldPosition({3, 0});
  // The way back undoes the steps in reverse: (3, 0) less (1, 0) is (2, 0), turned back it is (0,
  // -2), and halved (0, -1).
  EXPECT_NEAR(child.transform.localPosition.x, 0, 1e-5);
  EXPECT_NEAR(child.transform.localPosition.y, -1, 1e-5);
}

TEST_F(SceneTest, ActiveInHierarchyFollowsEveryAncestorThroughMoves) {
  h.Load("Two");
  engine::Scene& s = h.scene();
  auto& root = s.Create("Root");
  auto& mid = s.Create("Mid", &root);
  auto& leaf = s.Create("Leaf", &mid);
  auto& other = s.Create("Other");
  EXPECT_TRUE(leaf.ActiveInHierarchy());
  root.SetActive(false);
  EXPECT_FALSE(leaf.ActiveInHierarchy());
  EXPECT_FALSE(mid.ActiveInHierarchy());
  leaf.SetParent(&other);  // out from under the switched-off root
  EXPECT_TRUE(leaf.ActiveInHierarchy());
  other.SetActive(false);
  EXPECT_FALSE(leaf.ActiveInHierarchy());
  leaf.SetParent(&mid);
  other.SetActive(true);
  // Leaf is under Mid again, so switching Other on does not matter; Root is still off.
  EXPECT_FALSE(leaf.ActiveInHierarchy());
  root.SetActive(true);
  EXPECT_TRUE(leaf.ActiveInHierarchy());
  mid.SetActive(false);
  auto& late = s.Create("Late", &mid);  // made under a switched-off parent
  EXPECT_FALSE(late.ActiveInHierarchy());
  late.SetParent(nullptr);
  EXPECT_TRUE(late.ActiveInHierarchy());
  EXPECT_FALSE(leaf.ActiveInHierarchy());
}

TEST(CameraTest, ScreenAndWorldConvertBothWays) {
  engine::Camera cam;
  cam.orthographicSize = 5.756f;
  engine::Vec2 canvas{1080, 2400};
  EXPECT_NEAR(cam.PixelsPerUnit(canvas.y), 2400 / (2 * 5.756f), 1e-3);
  // Canvas y grows downwards from the top and world y upwards, so canvas y 0 is the upper edge of
  // the view, orthographicSize above the centre.
  auto top = cam.CanvasToWorld({540, 0}, canvas);
  EXPECT_NEAR(top.y, 5.756f, 1e-4);
  auto back = cam.WorldToCanvas({1.25f, -2.5f}, canvas);
  auto again = cam.CanvasToWorld(back, canvas);
  EXPECT_NEAR(again.x, 1.25f, 1e-4);
  EXPECT_NEAR(again.y, -2.5f, 1e-4);
}

TEST(SmoothDampTest, ReachesTheTargetWithoutOvershoot) {
  engine::Vec2 pos{0, 0}, vel;
  float maxX = 0;
  for (int i = 0; i < 120; ++i) {
    // The velocity is passed by reference and carries over from step to step. 120 steps of 1/60 s
    // make 2 s, twenty times the smoothing time of 0.1 s.
    pos = engine::SmoothDamp(pos, {10, 0}, vel, 0.1f, 1 / 60.0f);
    maxX = std::max(maxX, pos.x);
  }
  EXPECT_NEAR(pos.x, 10, 1e-3);
  EXPECT_LE(maxX, 10.0f);
}

TEST(RandomTest, RangeIncludesBothEndsAndSeedsRepeat) {
  // Two generators with the same seed must stay in step over all draws. The seed is fixed, so
  // whether both ends turn up does not vary between runs.
  engine::Random a(42), b(42);
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 2000; ++i) {
    int v = a.Range(2, 7);
    ASSERT_EQ(v, b.Range(2, 7));
    ASSERT_GE(v, 2);
    ASSERT_LE(v, 7);
    sawLow |= v == 2, sawHigh |= v == 7;
  }
  EXPECT_TRUE(sawLow && sawHigh);
}

}  // namespace
