// The desktop window's rules: the first window fits the display, the place is remembered in the
// settings store and kept on a connected display, F11 toggles fullscreen. The window tests run on
// SDL's dummy driver, and on x11 in a real window under Xvfb through the ctest entry
// window_rules_x11 (PELNOR_TEST_VIDEO names the driver).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "app/DesktopWindow.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/sdl/SdlWindowPlacement.h"
#include "tests/support/Fixture.h"

namespace eng {
void PrintTo(const ScreenRect& r, std::ostream* os) {
  *os << r.w << "x" << r.h << "+" << r.x << "+" << r.y;
}
}  // namespace eng

namespace {

using eng::ScreenRect;
const eng::Size kDesign{720, 1280};

TEST(WindowPlacementRules, FirstWindowIsTheLargestPortraitWithinNinetyPercentCentred) {
  struct Case {
    ScreenRect usable, first;
  };
  const Case cases[] = {
      // 90 % of 1080 is 972; 9:16 of that is 546 wide.
      {{0, 0, 1920, 1080}, {687, 54, 546, 972}},
      // A panel at the top: centred in what is left.
      {{0, 32, 1366, 736}, {497, 69, 372, 662}},
      // A display on the right of the first one.
      {{1920, 0, 2560, 1440}, {2835, 72, 729, 1296}},
      // Narrower than the shape: the width decides.
      {{0, 0, 400, 1080}, {0, 184, 400, 711}},
      // Too small for any window: the smallest one there is.
      {{0, 0, 50, 100}, {-20, -30, eng::kMinWindowW, eng::kMinWindowH}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.usable.w << "x" << c.usable.h);
    EXPECT_EQ(eng::firstWindowRect(c.usable, kDesign), c.first);
  }
}

TEST(WindowPlacementRules, ARememberedPlaceIsKeptOnAConnectedDisplay) {
  const std::vector<ScreenRect> two = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
  const ScreenRect firstOfPrimary = eng::firstWindowRect(two[0], kDesign);
  struct Case {
    const char* what;
    ScreenRect wanted, kept;
  };
  const Case cases[] = {
      {"wholly on the primary", {100, 40, 500, 900}, {100, 40, 500, 900}},
      {"wholly on the second", {2000, 10, 400, 711}, {2000, 10, 400, 711}},
      {"across both displays", {1700, 100, 500, 800}, {1700, 100, 500, 800}},
      {"half off the last display's right edge", {3000, 100, 500, 800}, {3000, 100, 500, 800}},
      {"on a display now gone", {4000, 100, 500, 800}, firstOfPrimary},
      {"above every display", {100, -900, 500, 800}, firstOfPrimary},
      {"never placed", {0, 0, 0, 0}, firstOfPrimary},
      {"too small to be a window", {10, 10, 40, 60}, firstOfPrimary},
      {"taller than its display: shrunk, shape kept, moved inside",
       {2000, 0, 700, 2048},
       {2000, 0, 350, 1024}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(eng::keptOnDisplay(c.wanted, two, kDesign), c.kept);
  }
}

class WindowRulesTest : public testsupport::HeadlessTest {
 protected:
  void SetUp() override {
    const char* driver = std::getenv("PELNOR_TEST_VIDEO");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driver && *driver ? driver : "dummy");
    HeadlessTest::SetUp();
    if (!openWindow()) GTEST_SKIP() << "no video driver " << SDL_GetHint(SDL_HINT_VIDEODRIVER);
  }
  void TearDown() override {
    desktop_.reset();
    window_.reset();
    HeadlessTest::TearDown();
  }
  // A window as the game opens one: hidden, then given its remembered place.
  bool openWindow() {
    desktop_.reset();
    window_.reset();
    eng::SdlWindow::Options o;
    o.title = app::kWindowTitle;
    o.hidden = true;
    o.vsync = false;
    window_ = std::make_unique<eng::SdlWindow>(o);
    if (!window_->valid()) return false;
    desktop_ = std::make_unique<app::DesktopWindow>(window_.get(), dir().files());
    desktop_->restore();
    desktop_->takeKeys(dir());
    return true;
  }
  // A real window manager answers in its own time.
  bool settles(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      window_->pollEvents(dir());
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    window_->pollEvents(dir());
    return true;
  }
  ScreenRect outputSize() const {
    ScreenRect r;
    SDL_GetWindowSize(window_->sdlWindow(), &r.w, &r.h);
    return r;
  }
  std::unique_ptr<eng::SdlWindow> window_;
  std::unique_ptr<app::DesktopWindow> desktop_;
};

TEST_F(WindowRulesTest, FirstWindowFitsTheDisplayAndARestartRestoresWhereItWasLeft) {
  const ScreenRect usable = window_->usableDisplays().front();
  const ScreenRect first = eng::firstWindowRect(usable, kDesign);
  ASSERT_TRUE(settles([&] { return outputSize().h == first.h; }));
  EXPECT_EQ(outputSize().w, first.w);
  EXPECT_LE(first.h, usable.h * 0.9 + 1);
  EXPECT_TRUE(SDL_GetWindowFlags(window_->sdlWindow()) & SDL_WINDOW_SHOWN);
  EXPECT_STREQ(SDL_GetWindowTitle(window_->sdlWindow()), "字里行间");

  // The player moves and resizes it, then quits.
  const ScreenRect moved{usable.x + 40, usable.y + 30, 405, 720};
  window_->place(moved, false);
  ASSERT_TRUE(settles([&] { return window_->windowedRect() == moved; }))
      << window_->windowedRect().x << "," << window_->windowedRect().y;
  desktop_->remember();
  EXPECT_EQ(std::get<int>(settings().flushed().at("WINDOW_W")), 405);
  EXPECT_EQ(std::get<int>(settings().flushed().at("WINDOW_H")), 720);

  ASSERT_TRUE(openWindow());
  EXPECT_TRUE(settles([&] { return window_->windowedRect() == moved; }))
      << window_->windowedRect().x << "," << window_->windowedRect().y << " "
      << window_->windowedRect().w << "x" << window_->windowedRect().h;
}

TEST_F(WindowRulesTest, F11TogglesFullscreenLetterboxedAndARestartKeepsIt) {
  const ScreenRect display = window_->usableDisplays().front();
  const ScreenRect windowed = window_->windowedRect();
  SDL_Rect full{};
  SDL_GetDisplayBounds(0, &full);

  dir().keyReleased(eng::KeyCode::F11);
  EXPECT_TRUE(window_->fullscreen());
  ASSERT_TRUE(settles([&] { return outputSize().w == full.w && outputSize().h == full.h; }))
      << outputSize().w << "x" << outputSize().h;
  EXPECT_TRUE(std::get<bool>(settings().flushed().at("WINDOW_FULLSCREEN")));
  // Letterboxed: the middle of the screen is the middle of the design area, the design's full
  // height fills the screen's height.
  const eng::Vec2 mid = window_->toDesign(full.w / 2, full.h / 2);
  EXPECT_NEAR(mid.x, 360, 2);
  EXPECT_NEAR(mid.y, 640, 2);
  EXPECT_NEAR(window_->toDesign(full.w / 2, 0).y, 1280, 2);
  // What a restart would restore is the window as it was before.
  EXPECT_EQ(window_->windowedRect(), windowed);

  ASSERT_TRUE(openWindow());
  EXPECT_TRUE(window_->fullscreen());
  ASSERT_TRUE(settles([&] { return outputSize().w == full.w; }));

  dir().keyReleased(eng::KeyCode::F11);
  EXPECT_FALSE(window_->fullscreen());
  EXPECT_TRUE(settles([&] { return outputSize().w == windowed.w && outputSize().h == windowed.h; }))
      << outputSize().w << "x" << outputSize().h << " on " << display.w << "x" << display.h;
  EXPECT_FALSE(std::get<bool>(settings().flushed().at("WINDOW_FULLSCREEN")));
}

// Stored places are read like every other key: a value of the wrong type or out of range is
// repaired with one line, and a place no display shows gives the first window.
TEST_F(WindowRulesTest, BadStoredPlacesGiveTheFirstWindow) {
  const ScreenRect first = eng::firstWindowRect(window_->usableDisplays().front(), kDesign);
  struct Case {
    const char* what;
    std::function<void(eng::MemorySettingsStore&)> store;
  };
  const Case cases[] = {
      {"a width stored as text",
       [](eng::MemorySettingsStore& s) { s.setString("WINDOW_W", "wide"); }},
      {"far off every display", [](eng::MemorySettingsStore& s) { s.setInt("WINDOW_X", 1 << 30); }},
      {"a negative size",
       [](eng::MemorySettingsStore& s) {
         s.setInt("WINDOW_W", -400);
         s.setInt("WINDOW_H", -700);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A good place first, then the case spoils part of it.
    settings().setInt("WINDOW_X", 10);
    settings().setInt("WINDOW_Y", 10);
    settings().setInt("WINDOW_W", 400);
    settings().setInt("WINDOW_H", 700);
    c.store(settings());
    testing::internal::CaptureStderr();
    ASSERT_TRUE(openWindow());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(settles([&] { return outputSize().w == first.w && outputSize().h == first.h; }))
        << outputSize().w << "x" << outputSize().h;
    EXPECT_NE(err.find("progress: WINDOW_"), std::string::npos) << err;
  }
}

// Headless, F11 has no window to change: it changes what the next window does.
TEST_F(WindowRulesTest, HeadlessF11IsRememberedForTheNextWindow) {
  app::DesktopWindow headless(nullptr, dir().files());
  headless.restore();
  headless.takeKeys(dir());
  dir().keyReleased(eng::KeyCode::F11);
  EXPECT_TRUE(headless.fullscreen());
  ASSERT_TRUE(openWindow());
  EXPECT_TRUE(window_->fullscreen());
}

}  // namespace
