// The window backend on SDL's dummy video driver: mouse to touches in design points (borders
// ignored), keys to the back key, minimise and restore to the lifecycle callbacks.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>

#include "engine/core/Action.h"
#include "engine/core/Input.h"
#include "engine/core/Layer.h"
#include "engine/sdl/OffscreenTarget.h"
#include "engine/sdl/SdlWindow.h"
#include "tests/support/Fixture.h"

namespace {

using eng::Vec2;

class SdlWindowTest : public testsupport::HeadlessTest {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    HeadlessTest::SetUp();
    eng::SdlWindow::Options o;
    o.height = 640;  // 360 x 640: half the design scale
    o.vsync = false;
    window_ = std::make_unique<eng::SdlWindow>(o);
    if (!window_->valid()) GTEST_SKIP() << "no dummy video driver";
    scene_ = eng::Scene::create();
    dir().runWithScene(scene_);
    auto l = eng::TouchListener::create();
    l->onBegan = [this](eng::Touch& t) { return log('b', t.getLocation()), true; };
    l->onMoved = [this](eng::Touch& t) { log('m', t.getLocation()); };
    l->onEnded = [this](eng::Touch& t) { log('e', t.getLocation()); };
    l->onCancelled = [this](eng::Touch& t) { log('c', t.getLocation()); };
    scene_->addTouchListener(l);
    auto k = eng::KeyListener::create();
    k->onKeyReleased = [this](eng::KeyCode c) { keys_.push_back(c); };
    scene_->addKeyListener(k);
  }
  void TearDown() override {
    window_.reset();
    HeadlessTest::TearDown();
  }
  void log(char kind, Vec2 p) { touches_.push_back({kind, p}); }

  void mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    SDL_PushEvent(&e);
  }
  void key(SDL_Keycode k, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYUP;
    e.key.keysym.sym = k;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  }
  void windowEvent(Uint8 ev) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = ev;
    e.window.windowID = SDL_GetWindowID(window_->sdlWindow());
    SDL_PushEvent(&e);
  }
  bool pump() { return window_->pollEvents(dir()); }

  struct TouchEvent {
    char kind;
    Vec2 at;
  };
  std::unique_ptr<eng::SdlWindow> window_;
  eng::Ptr<eng::Scene> scene_;
  std::vector<TouchEvent> touches_;
  std::vector<eng::KeyCode> keys_;
};

TEST_F(SdlWindowTest, MouseIsTheTouchInDesignPoints) {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_->sdlWindow(), &w, &h);
  ASSERT_EQ(h, 640);
  ASSERT_EQ(w, 360);
  mouse(SDL_MOUSEBUTTONDOWN, 180, 320);
  mouse(SDL_MOUSEMOTION, 90, 640);
  mouse(SDL_MOUSEMOTION, 400, 700);  // dragged out of the window: clamped to the design edge
  mouse(SDL_MOUSEBUTTONUP, 0, 0);
  mouse(SDL_MOUSEMOTION, 10, 10);  // no button held: not a touch
  EXPECT_TRUE(pump());
  ASSERT_EQ(touches_.size(), 4u);
  EXPECT_EQ(touches_[0].kind, 'b');
  EXPECT_EQ(touches_[0].at, Vec2(360, 640));
  EXPECT_EQ(touches_[1].at, Vec2(180, 0));
  EXPECT_EQ(touches_[2].at, Vec2(720, 0));
  EXPECT_EQ(touches_[3].kind, 'e');
  EXPECT_EQ(touches_[3].at, Vec2(0, 1280));
}

TEST_F(SdlWindowTest, PressesOnTheBordersAreIgnored) {
  // Twice as wide as the design needs: 180-unit black borders left and right.
  SDL_SetWindowSize(window_->sdlWindow(), 720, 640);
  pump();
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(SDL_GetRenderer(window_->sdlWindow()), &ow, &oh);
  if (ow != 720) GTEST_SKIP() << "the dummy driver did not resize the window";
  mouse(SDL_MOUSEBUTTONDOWN, 100, 300);
  mouse(SDL_MOUSEBUTTONUP, 100, 300);
  mouse(SDL_MOUSEBUTTONDOWN, 360, 320);
  mouse(SDL_MOUSEBUTTONUP, 360, 320);
  pump();
  ASSERT_EQ(touches_.size(), 2u);
  EXPECT_EQ(touches_[0].at, Vec2(360, 640));
}

TEST_F(SdlWindowTest, KeysMinimiseAndClose) {
  int background = 0, foreground = 0;
  window_->setLifecycleCallbacks([&] { ++background; }, [&] { ++foreground; });
  key(SDLK_ESCAPE);
  key(SDLK_BACKSPACE);
  key(SDLK_a);
  key(SDLK_z);
  key(SDLK_LEFT);
  key(SDLK_DOWN);
  key(SDLK_RETURN);
  key(SDLK_KP_ENTER);
  key(SDLK_SPACE);
  key(SDLK_TAB);
  key(SDLK_F11);
  key(SDLK_RETURN, KMOD_LALT);  // the other fullscreen toggle
  mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
  windowEvent(SDL_WINDOWEVENT_MINIMIZED);  // a touch in progress is cancelled
  windowEvent(SDL_WINDOWEVENT_MINIMIZED);
  windowEvent(SDL_WINDOWEVENT_RESTORED);
  EXPECT_TRUE(pump());
  using K = eng::KeyCode;
  EXPECT_EQ(keys_, (std::vector<K>{K::Back, K::Backspace, K::A, K::Z, K::Left, K::Down, K::Enter,
                                   K::Enter, K::Space, K::Tab, K::F11, K::F11}));
  EXPECT_EQ(background, 1);
  EXPECT_EQ(foreground, 1);
  ASSERT_EQ(touches_.size(), 2u);
  EXPECT_EQ(touches_[1].kind, 'c');

  windowEvent(SDL_WINDOWEVENT_CLOSE);
  EXPECT_FALSE(pump());
  EXPECT_TRUE(window_->quitRequested());
}

TEST_F(SdlWindowTest, PresentDrawsTheSceneIntoTheWindow) {
  auto green = eng::LayerColor::create({0, 200, 0, 255});
  scene_->addChild(green);
  // The design area's lower-left quarter: the window's lower-left quarter at its scale.
  scene_->addChild(eng::LayerColor::create({200, 0, 0, 255}, 360, 640));
  // Half the design size (the frame shown scaled) and the design size itself (the frame drawn
  // straight into the window's pixels, which must still change from one frame to the next).
  for (int height : {640, 1280}) {
    SCOPED_TRACE(height);
    eng::SdlWindow::Options o;
    o.height = height;
    o.vsync = false;
    window_ = std::make_unique<eng::SdlWindow>(o);
    ASSERT_TRUE(window_->valid());
    green->setColor({0, 200, 0});
    window_->present(dir());
    // The dummy driver's renderer is the software one, drawing into the window surface.
    SDL_Surface* s = SDL_GetWindowSurface(window_->sdlWindow());
    if (!s || s->format->BytesPerPixel != 4) GTEST_SKIP() << "no readable window surface";
    ASSERT_EQ(s->h, height);
    auto at = [s, height](int x, int y) {
      // Design-scale coordinates on a 360 x 640 window.
      const int k = height / 640;
      uint32_t px = static_cast<uint32_t*>(s->pixels)[y * k * (s->pitch / 4) + x * k];
      Uint8 r, g, b;
      SDL_GetRGB(px, s->format, &r, &g, &b);
      return std::array<int, 3>{r, g, b};
    };
    using C = std::array<int, 3>;
    EXPECT_EQ(at(270, 160), (C{0, 200, 0}));
    EXPECT_EQ(at(90, 480), (C{200, 0, 0}));
    EXPECT_EQ(at(170, 330), (C{200, 0, 0}));  // just inside the quarter's corner
    EXPECT_EQ(at(190, 310), (C{0, 200, 0}));  // just outside
    green->setColor({0, 0, 200});
    window_->present(dir());
    s = SDL_GetWindowSurface(window_->sdlWindow());
    EXPECT_EQ(at(270, 160), (C{0, 0, 200}));
    EXPECT_EQ(at(90, 480), (C{200, 0, 0}));
  }
}

}  // namespace

namespace {

// Pixels of a 720 x 1280 window surface more than `tolerance` off a whole frame drawn offscreen.
int differingPixels(const SDL_Surface& s, const eng::OffscreenTarget& whole, int tolerance) {
  int differing = 0;
  for (int y = 0; y < 1280; ++y)
    for (int x = 0; x < 720; ++x) {
      Uint8 r, g, b;
      SDL_GetRGB(static_cast<const uint32_t*>(s.pixels)[y * (s.pitch / 4) + x], s.format, &r, &g,
                 &b);
      const eng::Color4B w = whole.pixel(x, y);
      differing += std::abs(r - w.r) > tolerance || std::abs(g - w.g) > tolerance ||
                   std::abs(b - w.b) > tolerance;
    }
  return differing;
}

// The game itself in a window of the design size on the dummy driver (drawn straight into the
// window's pixels), checked against whole frames drawn offscreen.
class SdlWindowFramesTest : public testsupport::HeadlessTest {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    HeadlessTest::SetUp();
    eng::SdlWindow::Options o;
    o.height = 1280;
    o.vsync = false;
    window_ = std::make_unique<eng::SdlWindow>(o);
    if (!window_->valid()) GTEST_SKIP() << "no dummy video driver";
  }
  void TearDown() override {
    window_.reset();
    HeadlessTest::TearDown();
  }
  std::unique_ptr<eng::SdlWindow> window_;
};

TEST_F(SdlWindowFramesTest, OnlyTheChangedPartsAreDrawnAndTheFrameIsWhole) {
  launchGame();
  run().wait(3);  // the start menu with its title bobbing and its flower turning
  ASSERT_TRUE(window_->present(dir()));
  eng::OffscreenTarget whole(720, 1280);
  ASSERT_TRUE(whole.valid());
  for (int frame = 0; frame < 12; ++frame) {
    SCOPED_TRACE(frame);
    run().frames(1);
    ASSERT_TRUE(window_->present(dir()));
    int64_t drawn = 0;
    for (const SDL_Rect& r : window_->lastDrawn()) drawn += int64_t(r.w) * r.h;
    EXPECT_LT(drawn, 720 * 1280 / 4);
    SDL_Surface* s = SDL_GetWindowSurface(window_->sdlWindow());
    if (!s || s->format->BytesPerPixel != 4 || s->w != 720) GTEST_SKIP() << "no 720 x 1280 surface";
    whole.render(dir());
    // A picture's first drawing rounds its edges a level or two off its later ones, as SDL
    // does; the window keeps first drawings of what did not change since.
    EXPECT_EQ(differingPixels(*s, whole, 2), 0);
  }
  // Nothing moves: nothing is drawn.
  dir().stopAnimation();
  run().frames(1);
  EXPECT_FALSE(window_->present(dir()));
  window_->redrawAll();
  EXPECT_TRUE(window_->present(dir()));
}

// A window of another size shows the frame scaled: the parts drawn again are scaled onto it as the
// whole frame is, without seams.
TEST_F(SdlWindowFramesTest, AScaledWindowShowsThePartsAsTheWholeFrameWouldBe) {
  eng::SdlWindow::Options o;
  o.height = 1000;
  o.vsync = false;
  window_ = std::make_unique<eng::SdlWindow>(o);
  ASSERT_TRUE(window_->valid());
  launchGame();
  run().wait(3);
  ASSERT_TRUE(window_->present(dir()));
  for (int frame = 0; frame < 8; ++frame) {
    SCOPED_TRACE(frame);
    run().frames(1);
    ASSERT_TRUE(window_->present(dir()));
    SDL_Surface* s = SDL_GetWindowSurface(window_->sdlWindow());
    if (!s || s->format->BytesPerPixel != 4) GTEST_SKIP() << "no readable window surface";
    ASSERT_LT(window_->lastDrawn()[0].w, 720);  // parts, not the whole frame
    std::vector<uint32_t> parts(size_t(s->h) * size_t(s->w));
    for (int y = 0; y < s->h; ++y)
      std::memcpy(&parts[size_t(y) * size_t(s->w)],
                  static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch),
                  size_t(s->w) * 4);
    window_->redrawAll();
    ASSERT_TRUE(window_->present(dir()));
    s = SDL_GetWindowSurface(window_->sdlWindow());
    int differing = 0;
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x) {
        const uint32_t a = parts[size_t(y) * size_t(s->w) + size_t(x)];
        const uint32_t b = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) +
                                                       size_t(y) * size_t(s->pitch))[x];
        // SDL's stretch places its samples in fixed point: a sharp edge may land a few levels
        // apart; a seam or a stale part would be far more.
        for (int shift = 0; shift < 24; shift += 8)
          if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > 6) {
            ++differing;
            break;
          }
      }
    EXPECT_EQ(differing, 0);
  }
}

// Colour fills blend exactly, so a frame drawn in parts must be the whole frame to the bit while
// things move, come and go.
TEST_F(SdlWindowFramesTest, PartsDrawnAgainMakeTheWholeFrameAsThingsMoveComeAndGo) {
  auto scene = eng::Scene::create();
  dir().runWithScene(scene);
  scene->addChild(eng::LayerColor::create({240, 230, 220, 255}));
  auto dimmer = eng::LayerColor::create({0, 0, 0, 100}, 300, 200);
  dimmer->setPosition(50, 900);
  scene->addChild(dimmer, 2);
  auto box = eng::LayerColor::create({200, 20, 20, 255}, 80, 60);
  box->setPosition(100, 100);
  scene->addChild(box, 1);
  ASSERT_TRUE(window_->present(dir()));
  eng::OffscreenTarget whole(720, 1280);
  eng::Ptr<eng::LayerColor> extra;
  const std::vector<std::function<void()>> changes = {
      [&] { box->setPosition(140, 930); },  // under the dimmer
      [&] {
        extra = eng::LayerColor::create({20, 200, 20, 180}, 40, 40);
        extra->setPosition(500, 500);
        scene->addChild(extra, 3);
      },
      [&] { dimmer->setOpacity(30); },
      [&] { box->setLocalZOrder(5); },  // now over the dimmer
      [&] { extra->removeFromParent(); },
  };
  for (size_t i = 0; i < changes.size(); ++i) {
    SCOPED_TRACE(i);
    changes[i]();
    ASSERT_TRUE(window_->present(dir()));
    ASSERT_FALSE(window_->lastDrawn().empty());
    EXPECT_LT(window_->lastDrawn()[0].w, 720);
    SDL_Surface* s = SDL_GetWindowSurface(window_->sdlWindow());
    if (!s || s->format->BytesPerPixel != 4 || s->w != 720) GTEST_SKIP() << "no 720 x 1280 surface";
    whole.render(dir());
    EXPECT_EQ(differingPixels(*s, whole, 0), 0);
  }
}

// The window's own loop until a quit comes `ms` later; the real seconds it ran.
double runFor(eng::SdlWindow& window, eng::Director& d, Uint32 ms) {
  SDL_TimerID quit = SDL_AddTimer(
      ms,
      [](Uint32, void*) -> Uint32 {
        SDL_Event e{};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
        return 0;
      },
      nullptr);
  const uint64_t t0 = SDL_GetTicks64();
  window.run(d);
  const double real = double(SDL_GetTicks64() - t0) / 1000;
  SDL_RemoveTimer(quit);
  return real;
}

// The window's own loop with only a timer waiting: it sleeps between the calls instead of
// stepping every frame, and game time keeps the real clock.
TEST_F(SdlWindowFramesTest, ALoopWithOnlyATimerSleepsAndKeepsTime) {
  auto scene = eng::Scene::create();
  dir().runWithScene(scene);
  int calls = 0;
  scene->schedule([&](float) { ++calls; }, 0.25f, "quarter");
  const unsigned long frames0 = dir().frameCount();
  const double game0 = dir().gameTime();
  const double real = runFor(*window_, dir(), 1100);
  const double game = dir().gameTime() - game0;
  EXPECT_NEAR(game, real, 0.1);
  EXPECT_GE(calls, static_cast<int>(game / 0.25) - 1);
  EXPECT_LE(calls, static_cast<int>(game / 0.25) + 1);
  // A frame every interval would be about 66.
  EXPECT_LT(dir().frameCount() - frames0, 30u);
}

// Motion that never ends, alone, is shown every other interval, still stepped in fixed steps (its
// angle keeps the real clock); anything else moving with it brings back every frame.
TEST_F(SdlWindowFramesTest, EndlessMotionAloneIsShownAtHalfTheRate) {
  auto scene = eng::Scene::create();
  dir().runWithScene(scene);
  auto spinner = eng::LayerColor::create({200, 20, 20, 255}, 80, 80);
  spinner->setPosition(300, 600);
  scene->addChild(spinner);
  spinner->runAction(eng::RepeatForever::create(eng::RotateBy::create(1, 180)));
  struct Case {
    const char* name;
    bool alsoFinite;
    double fewest, most;  // frames shown for each tick
  };
  // Loose enough for a loaded machine (a late wake steps three intervals, a window event shows
  // one more frame); every frame shown would be 1.
  const Case cases[] = {{"endless alone", false, 0.3, 0.62},
                        {"with a finite move", true, 0.7, 1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.alsoFinite) spinner->runAction(eng::MoveBy::create(5, {100, 0}));
    eng::SdlWindow::Options o;  // a window of its own: the last one was closed
    o.height = 1280;
    o.vsync = false;
    window_ = std::make_unique<eng::SdlWindow>(o);
    ASSERT_TRUE(window_->valid());
    const unsigned long shown0 = window_->framesShown(), ticks0 = dir().frameCount();
    const double game0 = dir().gameTime();
    const float angle0 = spinner->getRotation();
    const double real = runFor(*window_, dir(), 1100);
    const double game = dir().gameTime() - game0;
    EXPECT_NEAR(game, real, 0.1);
    const auto ticks = double(dir().frameCount() - ticks0);
    EXPECT_NEAR(ticks, game * 60, 3) << "fixed steps of one interval";
    EXPECT_NEAR(spinner->getRotation() - angle0, game * 180, 3);
    const auto shown = double(window_->framesShown() - shown0);
    EXPECT_GE(shown, c.fewest * ticks);
    EXPECT_LE(shown, c.most * ticks + 2);
  }
}

}  // namespace
