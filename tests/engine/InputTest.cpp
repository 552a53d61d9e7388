/*
 * Checks which objects receive pointer and trigger callbacks, and in what order. Most tests load a
 * small scene of two boxes and a button, act through the harness, run frames and compare the names
 * that each box's Probe recorded. The last test moves a crowd at random and compares the engine's
 * callbacks with a plain model that looks at every pair. Contacts are worked out when a frame
 * runs, so a test places its objects first and reads the records afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/Physics.h"
#include "support/SceneHarness.h"

namespace {

// Notes the pointer callbacks it receives and the trigger contacts it has.
class Probe : public engine::Behaviour {
 public:
  // Kept in order of arrival. Tests compare the whole list, so an additional callback fails them
  // just as a missing one does.
  std::vector<std::string> events;
  void OnPointerDown() override { events.push_back("down"); }
  void OnPointerDrag() override { events.push_back("drag"); }
  void OnPointerUp() override { events.push_back("up"); }
  void OnTriggerEnter2D(engine::Collider2D&) override { events.push_back("enter"); }
  void OnTriggerStay2D(engine::Collider2D&) override { events.push_back("stay"); }
  void OnTriggerExit2D(engine::Collider2D&) override { events.push_back("exit"); }
  // For tests where only the number of one kind matters and not what came in between.
  int Count(const std::string& e) const {
    return static_cast<int>(std::count(events.begin(), events.end(), e));
  }
};

class InputTest : public ::testing::Test {
 protected:
  testing_support::SceneHarness h;
  void SetUp() override {
    // The boxes span x from -1.5 to -0.5 and from 0.5 to 1.5, so they start with a gap of 1 and no
    // contact.
    h.Register("Field", [](engine::Scene& s) {
      s.MainCamera().orthographicSize = 4.7f;
      for (auto [name, x] : {std::pair{"Left", -1.0f}, std::pair{"Right", 1.0f}}) {
        auto& o = s.Create(name);
        o.transform.localPosition = {x, 0};
        o.Collider().size = {1, 1};
        o.AddBehaviour<Probe>();
      }
      auto& button = s.CreateUi("Button");
      button.Rect().sizeDelta = {200, 100};
      button.Rect().anchoredPosition = {0, 600};
      button.Sprite().sprite = "roundrect";
      button.Btn();
    });
    h.Load("Field");
  }
  // The name must be that of an object with a Probe, as neither lookup is checked.
  Probe& probe(const char* name) { return *h.Find(name)->GetBehaviour<Probe>(); }
};

// The release happens over Right, yet Left took the press and so gets both drags and the up, while
// Right hears nothing.
TEST_F(InputTest, UpGoesToTheReceiverOfTheDownWhereverReleased) {
  h.driver.Down({-1, 0});
  h.driver.Move({0.2f, 0});
  h.driver.Move({1, 0});
  h.driver.Up();
  EXPECT_EQ(probe("Left").events, (std::vector<std::string>{"down", "drag", "drag", "up"}));
  EXPECT_TRUE(probe("Right").events.empty());
}

TEST_F(InputTest, PollingSeesTheFrameOfDownAndUp) {
  h.driver.Down({3, 3});
  EXPECT_TRUE(h.engine.input().GetMouseButtonDown());
  EXPECT_NEAR(h.engine.input().PointerWorld().x, 3, 1e-3);
  // The press counts as new only until the next frame; after that the button is merely held.
  h.Frames(1);
  EXPECT_FALSE(h.engine.input().GetMouseButtonDown());
  EXPECT_TRUE(h.engine.input().GetMouseButton());
  h.driver.Up();
  EXPECT_TRUE(h.engine.input().GetMouseButtonUp());
}

TEST_F(InputTest, UiTakesThePressBeforeTheWorld) {
  int clicks = 0;
  auto* button = h.Find("Button");
  button->button->onClick = [&] { ++clicks; };
  // Put a collider under the button so that both could take the press.
  engine::Vec2 under = h.engine.CanvasToWorld(h.scene().PlaceOnCanvas(*button).rect.Center());
  h.Find("Left")->transform.localPosition = under;
  h.Press("Button");
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(probe("Left").events.empty());

  // A press by name reports the disabled button as an error, so the covering is tested with a tap
  // at the same point.
  button->button->interactable = false;
  std::string error;
  EXPECT_FALSE(h.TryPress("Button", &error));
  EXPECT_NE(error.find("not interactable"), std::string::npos);
  // A disabled button still covers what lies under it.
  h.Tap(under);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(probe("Left").events.empty());
}

TEST_F(InputTest, ButtonReleasedOutsideDoesNotClick) {
  int clicks = 0;
  h.Find("Button")->button->onClick = [&] { ++clicks; };
  engine::Vec2 at =
      h.engine.CanvasToWorld(h.scene().PlaceOnCanvas(*h.Find("Button")).rect.Center());
  // The press begins on the button's centre, so only the place of the release can prevent the
  // click.
  h.driver.Down(at);
  h.driver.Move({at.x + 3, at.y});
  h.driver.Up();
  EXPECT_EQ(clicks, 0);
}

TEST_F(InputTest, TriggersBeginStayAndEndForMovingColliders) {
  auto* left = h.Find("Left");
  left->transform.localPosition = {-2, 0};
  h.Frames(1);
  EXPECT_TRUE(probe("Left").events.empty());
  // Edges that only touch do not count.
  left->transform.localPosition = {0, 0};
  h.Frames(1);
  EXPECT_TRUE(probe("Left").events.empty());
  // Left now spans 0 to 1 and overlaps Right by 0.5. The first frame begins the contact, the
  // second continues it, and moving away ends it.
  left->transform.localPosition = {0.5f, 0};
  h.Frames(1);
  h.Frames(1);
  left->transform.localPosition = {-2, 0};
  h.Frames(1);
  for (const char* name : {"Left", "Right"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(probe(name).events, (std::vector<std::string>{"enter", "stay", "exit"}));
  }
}

TEST_F(InputTest, DisablingAColliderEndsItsContacts) {
  h.Find("Left")->transform.localPosition = {0.6f, 0.3f};
  h.Frames(1);
  // Nothing moves here: switching the collider off must itself end the contact, and the other side
  // must be told.
  h.Find("Left")->collider->enabled = false;
  h.Frames(1);
  EXPECT_EQ(probe("Right").events, (std::vector<std::string>{"enter", "exit"}));
}

TEST_F(InputTest, RotatedBoxesAndCirclesOverlapByShape) {
  auto* left = h.Find("Left");
  auto* right = h.Find("Right");
  // Diamond corners reach further than the box would: 0.707 from the centre.
  left->transform.localPosition = {0.4f, 0};
  // Left reaches to 0.9. The turned box's corner lies at 1.55 - 0.707 = 0.843 and overlaps it;
  // unturned, its edge would be at 1.05.
  right->transform.localPosition = {1.55f, 0};
  right->transform.localRotation = 45;
  h.Frames(1);
  EXPECT_EQ(probe("Left").Count("enter"), 1);
  right->transform.localRotation = 0;
  right->Collider().shape = engine::Collider2D::Shape::Circle;
  // The circle begins at 1.55 - 0.5 = 1.05, beyond Left's edge at 0.9, so the contact ends.
  right->Collider().radius = 0.5f;
  right->transform.localPosition = {1.55f, 0};
  h.Frames(1);
  EXPECT_EQ(probe("Left").Count("exit"), 1);
}

// Writes every contact callback of its object into one shared list, in the order they come.
class ContactLog : public engine::Behaviour {
 public:
  std::vector<std::string>* log = nullptr;
  const std::map<const engine::Collider2D*, std::string>* names = nullptr;
  void OnTriggerEnter2D(engine::Collider2D& c) override { Note("enter", c); }
  void OnTriggerStay2D(engine::Collider2D& c) override { Note("stay", c); }
  void OnTriggerExit2D(engine::Collider2D& c) override { Note("exit", c); }

 private:
  void Note(const char* kind, engine::Collider2D& other) {
    if (!names) return;  // the scene's first frame, before the names are known
    // A collider missing from the map makes at() throw, so an unexpected partner cannot go
    // unnoticed.
    log->push_back(std::string(kind) + " " + gameObject().name + " " + names->at(&other));
  }
};

TEST(TriggerContactsTest, ACrowdMeetsInTheOrderOfEveryPairInTurn) {
  // A crowd of boxes (some turned), circles and a row of tiles that only share edges, moved at
  // random for a while: the callbacks are those of looking at every pair in scene order,
  // ends first (oldest contact first), then begins, then stays.
  testing_support::SceneHarness h;
  std::vector<std::string> log;
  // The fixed seed repeats the same random sequence on each run, so a failing frame can be
  // reproduced.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> place(-3, 3), turn(0, 90), step(-0.3f, 0.3f);
  std::vector<engine::GameObject*> crowd;
  h.Register("Crowd", [&](engine::Scene& s) {
    for (int i = 0; i < 60; ++i) {
      auto& o = s.Create("o" + std::to_string(i));
      bool tile = i < 8;
      o.transform.localPosition =
          tile ? engine::Vec2{i - 4.0f, -4} : engine::Vec2{place(rng), place(rng)};
      // Every third object is a circle with a radius of 0.3 to 0.6; the others are boxes.
      if (i % 3 == 1) {
        o.Collider().shape = engine::Collider2D::Shape::Circle;
        o.Collider().radius = 0.3f + 0.1f * (i % 4);
      } else {
        o.Collider().size = tile ? engine::Vec2{1, 1} : engine::Vec2{0.4f + 0.1f * (i % 5), 0.6f};
        if (!tile && i % 4 == 0) o.transform.localRotation = turn(rng);
      }
      o.AddBehaviour<ContactLog>().log = &log;
      // Creation order is the scene order that the model below walks through.
      crowd.push_back(&o);
    }
  });
  h.Load("Crowd");
  std::map<const engine::Collider2D*, std::string> names;
  for (auto* o : crowd) {
    // Colliders are recognised by address, so they must stay where they are for the whole test.
    names[&*o->collider] = o->name;
    o->GetBehaviour<ContactLog>()->names = &names;
  }

  using Pairs = std::vector<std::pair<engine::GameObject*, engine::GameObject*>>;
  // The model's memory between frames, oldest contact first; the order in which contacts end
  // depends on it.
  Pairs contacts;
  std::vector<std::string> expected;
  // What looking at every pair in scene order calls, for the places the crowd is in now.
  auto expect = [&] {
    // Each pair is listed once, with the object created earlier in front.
    Pairs now, entered, stayed, ended;
    for (size_t i = 0; i < crowd.size(); ++i)
      for (size_t j = i + 1; j < crowd.size(); ++j)
        if (crowd[i]->collider->enabled && crowd[j]->collider->enabled &&
            engine::Overlaps(engine::PlaceCollider(*crowd[i]), engine::PlaceCollider(*crowd[j])))
          now.emplace_back(crowd[i], crowd[j]);
    auto in = [](const Pairs& pairs, const auto& p) {
      return std::find(pairs.begin(), pairs.end(), p) != pairs.end();
    };
    // Taken from the old contacts before they are updated, so the ended pairs come out by age and
    // not in scene order.
    for (auto& c : contacts)
      if (!in(now, c)) ended.push_back(c);
    for (auto& p : now) (in(contacts, p) ? stayed : entered).push_back(p);
    // Erasing keeps the order of the rest and new pairs go to the end, which keeps the list sorted
    // by age.
    std::erase_if(contacts, [&](auto& c) { return !in(now, c); });
    contacts.insert(contacts.end(), entered.begin(), entered.end());
    expected.clear();
    for (auto [kind, pairs] :
         {std::pair{"exit", &ended}, std::pair{"enter", &entered}, std::pair{"stay", &stayed}})
      for (auto& [a, b] : *pairs) {
        // Both sides are told in direct succession: "enter o3 o9" is followed by "enter o9 o3".
        expected.push_back(std::string(kind) + " " + a->name + " " + b->name);
        expected.push_back(std::string(kind) + " " + b->name + " " + a->name);
      }
  };
  // Nothing is compared yet: the log ignored that frame for want of names, but the model must know
  // its contacts, or it would expect them to begin again.
  expect();  // the contacts of the scene's first frame
  size_t met = 0;
  for (int frame = 0; frame < 40; ++frame) {
    // The first eight objects stay put; the others move by up to 0.3 along each axis.
    for (size_t i = 8; i < crowd.size(); ++i)
      crowd[i]->transform.localPosition += engine::Vec2{step(rng), step(rng)};
    // Off in frames 3, 10, 17 and so on, then on again, so contacts also end and begin without
    // movement being the cause.
    crowd[20]->collider->enabled = frame % 7 != 3;
    // The model must run after the moves and before the frame, so that both judge the same places.
    expect();
    log.clear();
    h.Frames(1);
    ASSERT_EQ(log, expected) << "frame " << frame;
    // Counts a lasting contact again in each frame; the sum guards against a crowd that never
    // touches and passes with empty lists.
    met += contacts.size();
  }
  EXPECT_GT(met, 40u);  // the crowd did meet
  // The row of tiles that only share edges never met.
  for (const auto& [a, b] : contacts) EXPECT_FALSE(a == crowd[0] && b == crowd[1]);
}

}  // namespace
