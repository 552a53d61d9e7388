/*
 * Pins down where in a frame a coroutine resumes, how its waits follow the game clock and what
 * ends it. Small behaviours write to a trace or to counters owned by the test, which steps the
 * harness by frames or seconds and compares. Pointers to that test data must be set before the
 * first frame, because the callbacks use them unchecked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/SceneHarness.h"

namespace {

using engine::Behaviour;
using engine::Routine;

// Records what happens in which frame and frame step.
struct Trace {
  std::vector<std::string> lines;
  void Add(const std::string& s) { lines.push_back(s); }
};

class Stepper : public Behaviour {
 public:
  Trace* trace = nullptr;
  int updates = 0;
  void Update() override {
    ++updates;
    trace->Add("update");
    // Only the first update starts the routine, so a single run spans the whole trace. Its body
    // runs at once up to the first wait, which puts "routine start" before "late" in frame 1.
    if (updates == 1) StartCoroutine(Steps());
  }
  void LateUpdate() override { trace->Add("late"); }
  Routine Steps() {
    trace->Add("routine start");
    co_await engine::NextFrame();
    trace->Add("after next frame");
    co_await engine::EndOfFrame();
    trace->Add("after end of frame");
    // Awaiting a routine runs it at once to its own first wait. When it ends, the caller goes on
    // in the same step, so "child resumed" and "after child" both come before "late" in frame 3.
    co_await Child();
    trace->Add("after child");
  }
  Routine Child() {
    trace->Add("child");
    co_await engine::NextFrame();
    trace->Add("child resumed");
  }
};

class Waiter : public Behaviour {
 public:
  int done = 0;
  double endedAt = -1;
  Routine Waits(int count, double each) {
    for (int i = 0; i < count; ++i) co_await engine::Seconds(each);
    ++done;
    // Read at the moment of resuming, so the test sees the time the last wait ended.
    endedAt = engine().clock().Time();
  }
  Routine Forever(int* ticks) {
    while (true) {
      // Counted before the wait, so starting the routine already gives one tick.
      ++*ticks;
      co_await engine::NextFrame();
    }
  }
};

class RoutineTest : public ::testing::Test {
 protected:
  testing_support::SceneHarness h;
  engine::GameObject* object = nullptr;
  void SetUp() override {
    h.Register("Empty", [](engine::Scene&) {});
    h.Load("Empty");
    object = &h.scene().Create("Host");
  }
};

TEST_F(RoutineTest, StepsRunInFrameOrder) {
  Trace trace;
  auto& s = object->AddBehaviour<Stepper>();
  s.trace = &trace;
  for (int i = 0; i < 3; ++i) {
    h.Frames(1);
    trace.Add("--");
  }
  std::vector<std::string> expected = {"update",      "routine start",
                                       "late",        "--",  // frame 1
                                       "update",      "after next frame",
                                       "late",        "after end of frame",
                                       "child",       "--",  // frame 2
                                       "update",      "child resumed",
                                       "after child", "late",
                                       "--"};  // frame 3
  EXPECT_EQ(trace.lines, expected);
}

TEST_F(RoutineTest, ThirtyWaitsOfAFiftiethAddUpExactly) {
  auto& w = object->AddBehaviour<Waiter>();
  double start = h.engine.clock().Time();
  // Thirty waits of 0.05 s make 1.5 s. If each wait began late, at the frame after the previous
  // one fell due, the overshoots would add up and the sum would not be exact.
  w.StartCoroutine(w.Waits(30, 0.05));
  h.RunUntil([&] { return w.done == 1; }, 5);
  EXPECT_DOUBLE_EQ(w.endedAt - start, 1.5);
}

TEST_F(RoutineTest, WaitsStandStillWhileTheClockIsStopped) {
  auto& w = object->AddBehaviour<Waiter>();
  w.StartCoroutine(w.Waits(1, 1.0));
  h.Tick(0.5);
  h.engine.clock().SetRate(0);
  // Ten real seconds at rate 0 add nothing to the 0.5 s already waited. The next ticks bring it to
  // 0.99 s, still short of 1, and then to 1.04 s.
  h.Tick(10);
  EXPECT_EQ(w.done, 0);
  h.engine.clock().SetRate(1);
  h.Tick(0.49);
  EXPECT_EQ(w.done, 0);
  h.Tick(0.05);
  EXPECT_EQ(w.done, 1);
}

TEST_F(RoutineTest, RoutinesEndWithTheirObject) {
  struct Case {
    const char* name;
    std::function<void(engine::Scene&, engine::GameObject&)> end;
    bool destroys;
  };
  std::vector<Case> cases = {
      {"destroyed", [](engine::Scene& s, engine::GameObject& o) { s.Destroy(&o); }, true},
      {"deactivated", [](engine::Scene&, engine::GameObject& o) { o.SetActive(false); }, false},
      {"parent deactivated",
       [](engine::Scene&, engine::GameObject& o) { o.Parent()->SetActive(false); }, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto& parent = h.scene().Create("Parent");
    auto& child = h.scene().Create("Child", &parent);
    auto& w = child.AddBehaviour<Waiter>();
    // The routine writes through a pointer to this local, so it has to be over before the
    // iteration ends.
    int ticks = 0;
    w.StartCoroutine(w.Forever(&ticks));
    h.Frames(3);
    // One tick from the start and one for each of the three frames.
    EXPECT_EQ(ticks, 4);
    c.end(h.scene(), child);
    h.Frames(3);
    // A destroyed object lives to the end of the frame, so its routine runs that frame once more;
    // deactivation stops it at once.
    int expected = c.destroys ? 5 : 4;
    EXPECT_EQ(ticks, expected);
    // The destroyed child is gone by now, so only the other two cases may touch it.
    if (!c.destroys) {
      // Activating again does not bring a stopped routine back.
      parent.SetActive(true);
      child.SetActive(true);
      h.Frames(2);
      EXPECT_EQ(ticks, expected);
    }
    EXPECT_EQ(h.engine.scheduler().RoutineCount(), 0u);
  }
}

TEST_F(RoutineTest, DelayedCallsRunOnTheGameClockAndStopWithTheObject) {
  auto& w = object->AddBehaviour<Waiter>();
  int calls = 0;
  w.Invoke("Later", 0.5f, [&] { ++calls; });
  EXPECT_TRUE(w.IsInvoking("Later"));
  // The call is due at 0.5 s: 0.45 is too early, 0.55 is past it.
  h.Tick(0.45);
  EXPECT_EQ(calls, 0);
  h.Tick(0.1);
  EXPECT_EQ(calls, 1);
  w.Invoke("Later", 0.5f, [&] { ++calls; });
  // Destroyed while the second call is still pending, which must then never fire.
  h.scene().Destroy(object);
  h.Tick(1);
  EXPECT_EQ(calls, 1);
}

}  // namespace
