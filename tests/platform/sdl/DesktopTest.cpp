/*
 * Checks the desktop front end at three depths: plain functions such as IdleWait, XdgDataFolder
 * and the translation of SDL events, then a Window on its own, then runs of RunDesktop with an
 * engine inside. The translation tests build SDL_Event values by hand and pass them through Feed,
 * so they need neither a window nor SDL's queue. Tests that open a window or run the loop set
 * SDL_VIDEODRIVER first, because SDL reads it when video starts. The two scenes that get as far as
 * running end the loop themselves, one by a delayed call and one by an SDL_QUIT event.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/Engine.h"
#include "engine/Routine.h"
#include "platform/sdl/Desktop.h"
#include "support/ScopedEnv.h"
#include "support/scenes/PlaceholderScene.h"

namespace {

using engine::PointerEvent;
using platform::sdl::InputTranslator;
using Type = engine::PointerEvent::Type;

// Builds the geometry of a window whose output is ow x oh pixels. The ratio is output pixels per
// window point, the same on both axes: with ratio 2, point 100 lies at output pixel 200.
InputTranslator::Geometry Geo(int ow, int oh, float ratio = 1) {
  InputTranslator::Geometry g;
  g.view = platform::sdl::Viewport::Fit(ow, oh);
  g.pixelRatio = {ratio, ratio};
  g.outputWidth = ow, g.outputHeight = oh;
  return g;
}

// SDL_Event is a union, so the type decides whether the motion or the button member is filled; the
// button argument has no effect on a motion. Passing SDL_TOUCH_MOUSEID as which marks a mouse
// event that SDL made up from a touch.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x, e.motion.y = y, e.motion.which = which;
  } else {
    e.button.x = x, e.button.y = y, e.button.button = button, e.button.which = which;
  }
  return e;
}

// SDL reports touches as fractions of the window from 0 to 1, not in points as it does for the
// mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id, e.tfinger.x = x, e.tfinger.y = y;
  return e;
}

SDL_Event WindowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

SDL_Event Key(SDL_Keycode key, bool repeat = false) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key, e.key.repeat = repeat;
  return e;
}

// Translates the events into one fresh frame, so the result holds what these events alone added.
// The translator comes in by reference because it remembers a held press and pending window
// changes from one call to the next.
engine::InputFrame Feed(InputTranslator& t, const InputTranslator::Geometry& g,
                        std::initializer_list<SDL_Event> events) {
  engine::InputFrame f;
  for (auto& e : events) t.Translate(e, g, f);
  return f;
}

// Expected points count from the middle of the clicked window point. At half size 100.5 / 0.5 =
// 201; at density 2 the output pixel is 100.5 * 2 = 201 at scale 1. In the square output the view
// is 562.5 pixels wide before rounding, so half a pixel inside its edge is 0.5 * 1080 / 562.5 =
// 0.96. A press in a bar is still reported, with a canvas x below zero.
TEST(InputTranslator, MousePressBecomesCanvasPointerThroughScaleDensityAndBars) {
  struct Case {
    const char* name;
    InputTranslator::Geometry geo;
    int x, y;
    engine::Vec2 canvas;
  } cases[] = {
      {"half size", Geo(540, 960), 100, 200, {201, 401}},
      {"high density", Geo(1080, 1920, 2), 100, 200, {201, 401}},
      {"bars left and right", Geo(1000, 1000), 219, 0, {0.96f, 0.96f}},
      {"outside the view", Geo(1000, 1000), 10, 500, {-398.6f, 1080.0f * 500.5f / 562.5f}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    InputTranslator t;
    auto f = Feed(t, c.geo, {Mouse(SDL_MOUSEBUTTONDOWN, c.x, c.y)});
    ASSERT_EQ(f.pointer.size(), 1u);
    EXPECT_EQ(f.pointer[0].type, Type::Down);
    // The view is rounded to whole pixels, and one pixel of the square output is about 1.92 canvas
    // units, so a tolerance of 2 allows for one pixel of rounding.
    EXPECT_NEAR(f.pointer[0].canvas.x, c.canvas.x, 2.0f);
    EXPECT_NEAR(f.pointer[0].canvas.y, c.canvas.y, 2.0f);
  }
}

// Nine events leave three: the press, one move and the release. The second release and the motion
// after it add nothing, since by then no press is held.
TEST(InputTranslator, OnlyTheLeftButtonDragsAndMovesAreCoalesced) {
  InputTranslator t;
  auto g = Geo(540, 960);
  auto f = Feed(t, g,
                {Mouse(SDL_MOUSEMOTION, 5, 5),                          // hover: nothing
                 Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT),  // not the pointer
                 Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
                 Mouse(SDL_MOUSEBUTTONDOWN, 10, 10), Mouse(SDL_MOUSEMOTION, 20, 20),
                 Mouse(SDL_MOUSEMOTION, 30, 40), Mouse(SDL_MOUSEBUTTONUP, 31, 41),
                 Mouse(SDL_MOUSEBUTTONUP, 31, 41), Mouse(SDL_MOUSEMOTION, 50, 50)});
  // The size is asserted, not just expected, because the next lines index the vector. The merged
  // move has the position of the later motion: 30.5 / 0.5 = 61.
  ASSERT_EQ(f.pointer.size(), 3u);
  EXPECT_EQ(f.pointer[0].type, Type::Down);
  EXPECT_EQ(f.pointer[1].type, Type::Move);
  EXPECT_NEAR(f.pointer[1].canvas.x, 61, 0.01);  // the last move of the run
  EXPECT_EQ(f.pointer[2].type, Type::Up);
  EXPECT_FALSE(t.PointerHeld());
}

TEST(InputTranslator, FirstFingerIsThePrimaryPointer) {
  InputTranslator t;
  auto g = Geo(540, 960);
  auto f = Feed(t, g,
                {Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f),
                 Finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f), Finger(SDL_FINGERMOTION, 7, 0.25f, 0.75f),
                 Mouse(SDL_MOUSEBUTTONDOWN, 1, 1), Finger(SDL_FINGERUP, 8, 0.2f, 0.2f),
                 Finger(SDL_FINGERUP, 7, 0.25f, 0.75f)});
  ASSERT_EQ(f.pointer.size(), 3u);
  EXPECT_NEAR(f.pointer[0].canvas.x, 540, 0.5);
  EXPECT_NEAR(f.pointer[0].canvas.y, 960, 0.5);
  EXPECT_EQ(f.pointer[1].type, Type::Move);
  EXPECT_NEAR(f.pointer[1].canvas.x, 270, 0.5);
  EXPECT_NEAR(f.pointer[1].canvas.y, 1440, 0.5);
  EXPECT_EQ(f.pointer[2].type, Type::Up);
}

// One translator goes through the whole test, so the order of the steps matters: what an earlier
// Feed leaves held or pending is still there for the later ones.
TEST(InputTranslator, KeysFocusQuitAndWindowChanges) {
  InputTranslator t;
  auto g = Geo(540, 960);
  EXPECT_TRUE(Feed(t, g, {Key(SDLK_ESCAPE)}).back);
  EXPECT_TRUE(Feed(t, g, {Key(SDLK_AC_BACK)}).back);
  EXPECT_FALSE(Feed(t, g, {Key(SDLK_ESCAPE, true)}).back);  // held key repeating
  EXPECT_FALSE(Feed(t, g, {Key(SDLK_SPACE)}).back);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_TRUE(Feed(t, g, {quit}).quit);
  EXPECT_EQ(Feed(t, g, {WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)}).focusChange, 1);

  // Losing focus in the middle of a drag ends the press where the pointer was.
  auto f = Feed(t, g,
                {Mouse(SDL_MOUSEBUTTONDOWN, 10, 10), Mouse(SDL_MOUSEMOTION, 40, 40),
                 WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
  // The frame carries the focus loss and a made-up release together. The release takes the last
  // known position, 40.5 / 0.5 = 81, and without it the scene would keep a drag whose real
  // button-up may never arrive.
  EXPECT_EQ(f.focusChange, -1);
  ASSERT_EQ(f.pointer.size(), 3u);
  EXPECT_EQ(f.pointer[2].type, Type::Up);
  EXPECT_NEAR(f.pointer[2].canvas.x, 81, 0.01);
  EXPECT_FALSE(t.PointerHeld());

  // TakeResize reads and clears: one size change gives true once and false on the next call.
  EXPECT_FALSE(t.TakeResize());
  Feed(t, g, {WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED)});
  EXPECT_TRUE(t.TakeResize());
  EXPECT_FALSE(t.TakeResize());
  EXPECT_TRUE(t.TakeRedraw());
  // An exposed window has lost what it showed though its size is the same, so this event must lead
  // to a redraw on its own.
  Feed(t, g, {WindowEvent(SDL_WINDOWEVENT_EXPOSED)});
  EXPECT_TRUE(t.TakeRedraw());
}

// The argument is the number of seconds until the next timer, or nothing when no timer is set. The
// wait is held between 0 and 0.5: a timer 30 s away still wakes the loop after half a second, and
// one already overdue gives no wait, not a negative one.
TEST(IdleWait, FollowsTheNextTimerUpToTheCap) {
  EXPECT_DOUBLE_EQ(platform::sdl::IdleWait(std::nullopt), 0.5);
  EXPECT_DOUBLE_EQ(platform::sdl::IdleWait(0.2), 0.2);
  EXPECT_DOUBLE_EQ(platform::sdl::IdleWait(30), 0.5);
  EXPECT_DOUBLE_EQ(platform::sdl::IdleWait(0), 0);
  EXPECT_DOUBLE_EQ(platform::sdl::IdleWait(-1), 0);
}

// Samples go in as seconds and come out as whole microseconds. With no samples the quantile is 0.
TEST(FrameTimes, QuantilesOfTheSortedSamplesToTheMicrosecond) {
  platform::sdl::FrameTimes times;
  EXPECT_EQ(times.QuantileUs(0.5), 0);
  // 200 frames: the first second's worst is frame 10 (5 ms); 1..200 us after it, one of 0.3 s.
  for (int i = 0; i < 200; ++i) times.Add(i == 10 ? 0.005 : i == 150 ? 0.3 : (i + 1) * 1e-6);
  EXPECT_EQ(times.Count(), 200u);
  // The samples add up to only about 0.325 s, yet the 0.3 s frame 150 is not the answer, so the
  // first second is taken as a number of frames and not as a sum of their times.
  EXPECT_EQ(times.FirstSecondMaxUs(), 5000);
  // Sorted: 1..200 without 11 and 151, then 5000 and 300000; element 100 is 102.
  EXPECT_EQ(times.QuantileUs(0.5), 102);
  // With 200 samples, 0.99 picks element 198, the first after the 198 small values. For 1.0 the
  // index would be 200, one past the end, and has to stop at 199.
  EXPECT_EQ(times.QuantileUs(0.99), 5000);
  EXPECT_EQ(times.QuantileUs(1.0), 300000);  // past the last step: the worst frame as it was
}

// The corner must be clear and the top edge, away from the corners, opaque.
TEST(WindowIcon, IsARoundedTileWithColouredOrbs) {
  auto icon = platform::sdl::WindowIcon(64);
  ASSERT_EQ(icon.width, 64);
  ASSERT_EQ(icon.height, 64);
  EXPECT_EQ(icon.At(0, 0)[3], 0);
  EXPECT_EQ(icon.At(32, 5)[3], 255);
  std::set<uint32_t> colours;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const uint8_t* p = icon.At(x, y);
      // Half-clear edge pixels are left out so that blends with the clear outside do not pass for
      // colours of their own. The three channels are packed into one number for the set.
      if (p[3] == 255) colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
    }
  EXPECT_GE(colours.size(), 4u);
}

using testing_support::ScopedEnv;

// Quits a while after the scene started, through a delayed call only: nothing else runs frames.
class QuitLater : public engine::Behaviour {
 public:
  // The 1.2 s is longer than two idle waits of 0.5 s, so the loop has to wake, find nothing due
  // and sleep again before the call runs.
  void Start() override {
    Invoke("quit", 1.2f, [this] { engine().RequestQuit(); });
  }
};

TEST(RunDesktop, SleepsUntilTheTimerAndCountsTheSleepAsRunningTime) {
  ScopedEnv video("SDL_VIDEODRIVER", "dummy");
  engine::Engine engine;
  engine.RegisterScene("Quiet",
                       [](engine::Scene& s) { s.Create("Quitter").AddBehaviour<QuitLater>(); });
  engine.LoadScene("Quiet");
  ASSERT_EQ(platform::sdl::RunDesktop(engine, {}), 0);
  // The clock must include the time slept. Waking at about 0.5, 1.0 and 1.2 s takes a handful of
  // frames, which the limit of 10 below leaves room for.
  EXPECT_GE(engine.clock().Time(), 1.2);
  // Idle frames come only from the timer and the half-second cap; with sleep time clamped to
  // 0.1 s per frame the 1.2 s would need a dozen frames or more.
  EXPECT_LE(engine.clock().Frame(), 10);
  EXPECT_TRUE(engine.log().Contains("desktop: first frame presented"));
}

// Drives the loop from inside: keeps frames coming, clicks through SDL's queue, then quits.
class EventPusher : public engine::Behaviour {
 public:
  // The test fills in both fields after AddBehaviour returns. They are first read some frames into
  // the coroutine, so they must be set before the loop starts.
  engine::Vec2 clickAt;  // window points
  std::string* seen = nullptr;
  void Start() override { StartCoroutine(Drive()); }
  // Press and release go into the queue in different frames, so the scene sees them as two steps
  // of input. The three frames after the release give the tap time to reach the label before its
  // text is copied out.
  engine::Routine Drive() {
    for (int i = 0; i < 3; ++i) co_await engine::NextFrame();
    Push(SDL_MOUSEBUTTONDOWN);
    co_await engine::NextFrame();
    Push(SDL_MOUSEBUTTONUP);
    for (int i = 0; i < 3; ++i) co_await engine::NextFrame();
    *seen = scene().Find("TapLabel")->Text().text;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // The coroutine does not end after queueing the quit event: it goes on asking for frames until
    // the loop has handled it.
    for (;;) co_await engine::NextFrame();
  }
  void Push(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(clickAt.x), e.button.y = static_cast<int>(clickAt.y);
    SDL_PushEvent(&e);
  }
};

// Covers the whole way of a click: SDL's queue, the translator, the canvas point, the ball under
// it and the label that counts taps. The scale of 0.5 for clickAt depends on the default window
// size.
TEST(RunDesktop, ClicksReachTheSceneAndClosingQuits) {
  ScopedEnv video("SDL_VIDEODRIVER", "dummy");
  engine::Engine engine;
  std::string seen;
  engine.RegisterScene("Placeholder", [&](engine::Scene& s) {
    scenes::BuildPlaceholderScene(s);
    auto& pusher = s.Create("Pusher").AddBehaviour<EventPusher>();
    pusher.seen = &seen;
    // The tap ball in window points of the default 540 x 960 window (half the canvas).
    pusher.clickAt = s.engine().WorldToCanvas(s.Find("TapBall")->transform.localPosition) * 0.5f;
  });
  engine.LoadScene("Placeholder");
  EXPECT_EQ(platform::sdl::RunDesktop(engine, {}), 0);
  EXPECT_EQ(seen, "Taps: 1");
  EXPECT_TRUE(engine.QuitRequested());
}

// The software renderer draws into the window's framebuffer; a resized window has a new one,
// which the next frame draws into whole.
TEST(Window, DrawsIntoTheFramebufferAndFollowsItWhenResized) {
  // The dummy driver still provides a window surface in memory, so the pixels can be read back
  // without a display.
  ScopedEnv video("SDL_VIDEODRIVER", "dummy");
  engine::Log log;
  platform::sdl::DesktopOptions options;
  options.software = true;
  auto window = platform::sdl::Window::Open(options, log);
  ASSERT_TRUE(window);
  ASSERT_TRUE(window->DrawsIntoFramebuffer());
  engine::DrawList list;
  list.background = engine::Color::Hex(0x336699);
  engine::DrawCmd box;
  box.sprite = "square", box.center = {540, 960}, box.size = {200, 200};
  box.color = engine::Color::Hex(0xff0000);
  list.cmds.push_back(box);
  // Asks SDL for the surface on each call, because a resize makes the earlier one invalid. The
  // read assumes four bytes per pixel; SDL_GetRGB then sorts out the channel order.
  auto pixel = [&](int x, int y) {
    SDL_Surface* s = SDL_GetWindowSurface(window->sdl());
    SDL_LockSurface(s);
    Uint32 v = *reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(s->pixels) +
                                                y * s->pitch + x * 4);
    SDL_UnlockSurface(s);
    Uint8 r, g, b;
    SDL_GetRGB(v, s->format, &r, &g, &b);
    return (r << 16) | (g << 8) | b;
  };
  EXPECT_TRUE(window->Present(list));
  EXPECT_FALSE(window->Present(list)) << "nothing changed, nothing presented";
  // The 540 x 960 window is half the canvas, so the box centred on (540, 960) has its middle at
  // pixel (270, 480).
  EXPECT_EQ(pixel(270, 480), 0xff0000);
  EXPECT_EQ(pixel(10, 10), 0x336699);

  // 300 x 600 is narrower than 9:16. The view keeps the width of 300 and is about 533 high, which
  // leaves bars of some 33 pixels above and below.
  SDL_SetWindowSize(window->sdl(), 300, 600);
  SDL_PumpEvents();
  EXPECT_EQ(window->View().w, 300);
  EXPECT_TRUE(window->Present(list)) << "a new framebuffer is drawn whole";
  SDL_Surface* s = SDL_GetWindowSurface(window->sdl());
  EXPECT_EQ(s->w, 300);
  EXPECT_EQ(s->h, 600);
  // The middle of the window is still the middle of the box. Row 100 lies inside the view but
  // above the box, and row 10 lies in the upper bar.
  EXPECT_EQ(pixel(150, 300), 0xff0000);
  EXPECT_EQ(pixel(150, 100), 0x336699);
  EXPECT_EQ(pixel(150, 10), 0x336699) << "the bars above the view: the background itself";
}

// A failed start must come back as exit code 1 with the reason in the log, without running the
// loop.
TEST(RunDesktop, WithoutAVideoDriverFailsWithAReason) {
  ScopedEnv video("SDL_VIDEODRIVER", "no_such_driver");
  engine::Engine engine;
  engine.RegisterScene("Empty", [](engine::Scene&) {});
  engine.LoadScene("Empty");
  EXPECT_EQ(platform::sdl::RunDesktop(engine, {}), 1);
  EXPECT_TRUE(engine.log().Contains("desktop: cannot start video"));
}

}  // namespace

namespace {

TEST(UserDataFolder, FollowsTheXdgRulesAndIgnoresPathsThatAreNotAbsolute) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* folder;
  };
  // An absolute XDG path wins; otherwise an absolute home gets .local/share appended; with
  // neither, the result is empty. The results end in a slash, so a file name can be added
  // directly.
  const Case cases[] = {
      {"/data", "/home/a", "/data/orbfall/"},
      {nullptr, "/home/a", "/home/a/.local/share/orbfall/"},
      {"", "/home/a", "/home/a/.local/share/orbfall/"},
      {"saves", "/home/a", "/home/a/.local/share/orbfall/"},
      {"./x", "/home/a", "/home/a/.local/share/orbfall/"},
      {"", "", ""},
      {"rel", "home", ""},
      {nullptr, nullptr, ""},
  };
  for (const auto& c : cases) {
    // Null stands for a variable that is not set, and a std::string must not be built from null,
    // hence the replacement text.
    SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " " + (c.home ? c.home : "(unset)"));
    EXPECT_EQ(platform::sdl::XdgDataFolder(c.xdg, c.home), c.folder);
  }
  // The folder the game saves in, made for it.
  auto home = std::filesystem::temp_directory_path() / ("orbfall-home-" + std::to_string(getpid()));
  // Names with the process id keep test runs at the same time apart. The home folder is not made
  // here: UserDataFolder has to create the whole chain down to orbfall.
  testing_support::ScopedEnv homeEnv("HOME", home.c_str());
  // XDG_DATA_HOME set to what cannot hold a folder counts as unset.
  auto file = std::filesystem::temp_directory_path() / ("orbfall-xdg-" + std::to_string(getpid()));
  std::ofstream(file) << "a file";
  // Beside empty and relative values, these are absolute paths that pass the check on the text but
  // under which no folder can be made, so the fallback must also follow a failed creation.
  for (std::string xdg : {std::string(), std::string("relative/share"), file.string(),
                          std::string("/proc"), std::string("/dev/null")}) {
    SCOPED_TRACE(xdg);
    testing_support::ScopedEnv xdgEnv("XDG_DATA_HOME", xdg.c_str());
    engine::Log log;
    EXPECT_EQ(platform::sdl::UserDataFolder(log), home.string() + "/.local/share/orbfall/");
    EXPECT_TRUE(std::filesystem::is_directory(home / ".local/share/orbfall"));
  }
  std::filesystem::remove_all(home);
  std::filesystem::remove(file);
}

// Only web links reach the system's opener: it would read "--..." as an option and open local
// files and other programs' schemes.
TEST(DesktopApp, OpensOnlyHttpsLinks) {
  engine::Engine engine;
  platform::sdl::DesktopApp app(engine);
  for (const char* link : {"--help", "-x", "file:///etc/passwd", "http://example.org",
                           "javascript:1", "market://details?id=app.orbfall.puzzles"}) {
    SCOPED_TRACE(link);
    engine.log().ClearLines();
    app.OpenLink(link);  // the store link without a web link to stand for it is no web link
    // Exactly one line proves that the refusal is logged once and that nothing else was tried and
    // reported.
    ASSERT_EQ(engine.log().Lines().size(), 1u);
    // rfind with start position 0 tests for a prefix: it gives 0 when the line begins with the
    // text.
    EXPECT_EQ(engine.log().Lines()[0].rfind("desktop: not opened, not an https link", 0), 0u)
        << engine.log().Lines()[0];
  }
}

TEST(DesktopApp, AnswersVersionLanguageAndQuitsTheLoop) {
  engine::Engine engine;
  platform::sdl::DesktopApp app(engine);
  EXPECT_EQ(app.Version(), ORBFALL_VERSION);
  {
    // The variables that rank above LANG are emptied, or the settings of the machine running the
    // test would decide. The region and encoding are cut off: tr_TR.UTF-8 gives tr.
    ScopedEnv all("LC_ALL", ""), messages("LC_MESSAGES", ""), language("LANGUAGE", ""),
        lang("LANG", "tr_TR.UTF-8");
    EXPECT_EQ(app.SystemLanguage(), "tr");
  }
  {
    ScopedEnv all("LC_ALL", "C"), language("LANGUAGE", "");
    EXPECT_EQ(app.SystemLanguage(), "en");  // nothing names a language
  }
  // Checked before Quit as well, so the flag is known to come from that call.
  EXPECT_FALSE(engine.QuitRequested());
  app.Quit();
  EXPECT_TRUE(engine.QuitRequested());
}

}  // namespace
