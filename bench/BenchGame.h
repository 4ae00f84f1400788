// The real game as the desktop executable builds it, for benchmarks: services over the built
// assets and a fresh data directory, the delegate's start-up into the start menu, one tick.
#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "app/DesktopHost.h"
#include "engine/core/Director.h"
#include "engine/headless/Headless.h"
#include "engine/sdl/SdlGraphics.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/services/FileSystem.h"
#include "engine/services/HostBridge.h"
#include "engine/services/SettingsStore.h"
#include "shell/AppDelegate.h"
#include "shell/Helpers.h"
#include "xxl/XXL_Block.h"
#include "xxl/XXL_GameLayer.h"

namespace benchgame {

namespace fs = std::filesystem;

// A real window on SDL's dummy video driver (its software renderer), `height` pixels tall, shown
// without waiting for the display; null, with the benchmark skipped, where SDL gives none.
inline std::unique_ptr<eng::SdlWindow> dummyWindow(benchmark::State& state, int height) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  eng::SdlWindow::Options o;
  o.height = height;
  o.vsync = false;
  auto window = std::make_unique<eng::SdlWindow>(o);
  if (window->valid()) return window;
  state.SkipWithError("no window on the dummy video driver");
  return nullptr;
}

// A data directory of its own per run, as on a first start: no settings yet.
inline fs::path freshDataDir() {
  std::string tmpl = (fs::temp_directory_path() / "pelnor-bench-start-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) std::abort();
  fs::create_directories(fs::path(tmpl) / "files");
  return tmpl;
}

// What the executable builds before and during launch, torn down in the same order as there.
struct Game {
  std::unique_ptr<eng::DiskFileSystem> files;
  std::unique_ptr<eng::SdlGraphics> graphics;
  eng::headless::RecordingAudio audio;
  std::unique_ptr<eng::SettingsStore> settings;
  eng::HostBridge host;
  eng::headless::VirtualClock clock{1000};
  std::unique_ptr<eng::Director> director;
  std::unique_ptr<AppDelegate> delegate;
  std::ostringstream hostLog;

  // `progress` writes stored keys before the game reads them (a later chapter unlocked);
  // `graphicsSetUp` sets the graphics up before anything is loaded; `sound`, when given, plays
  // instead of the recording audio; `saveAside` syncs saves on the store's own thread, as the
  // executable does.
  explicit Game(const fs::path& data, const std::function<void(eng::SettingsStore&)>& progress = {},
                const std::function<void(eng::SdlGraphics&)>& graphicsSetUp = {},
                eng::Audio* sound = nullptr, bool saveAside = true) {
    files = std::make_unique<eng::DiskFileSystem>((data / "files").string() + "/");
    files->addSearchPath(PELNOR_ASSET_DIR);
    graphics = std::make_unique<eng::SdlGraphics>(*files);
    if (graphicsSetUp) graphicsSetUp(*graphics);
    settings = eng::openSqliteSettingsStore((data / "settings.db").string(), saveAside);
    if (progress) progress(*settings);
    app::registerDesktopHost(host, hostLog);
    eng::Services s;
    s.graphics = graphics.get();
    s.audio = sound ? sound : &audio;
    s.files = files.get();
    s.settings = settings.get();
    s.host = &host;
    s.clock = &clock;
    director = std::make_unique<eng::Director>(s);
    clock.attach(director.get());
    delegate = std::make_unique<AppDelegate>();
    delegate->applicationDidFinishLaunching();
    director->tick(director->getAnimationInterval());
  }
  ~Game() {
    delegate.reset();
    director->end();
    director.reset();
  }
};

// From the start menu to the idiom match's level pages of chapter 10, as a player taps there.
inline void toIdiomChapterTen(eng::headless::Runner& r) {
  r.wait(2.5);
  r.tap({360, 520});  // the idiom match
  r.wait(1.5);
  r.drag({360, 150}, {360, 650}, 0.6);  // the chapter list to its end
  r.wait(0.5);
  r.tap({360, 99});  // chapter 10
  r.wait(1.5);
}

inline eng::Vec2 centreOf(const eng::Node* n) {
  eng::Size s = n->getContentSize();
  return n->nodeToWorldTransform().apply({s.width / 2, s.height / 2});
}

// The tiles still in play that spell `idiom`, in its order.
inline std::vector<XXL_Block*> tilesFor(XXL_GameLayer& layer, const std::string& idiom) {
  std::vector<XXL_Block*> out;
  for (size_t i = 0; i + 3 <= idiom.size(); i += 3) {
    const std::string ch = idiom.substr(i, 3);
    for (const auto& c : layer.boardPanel()->getChildren()) {
      auto* t = dynamic_cast<XXL_Block*>(c.get());
      if (t && !t->isMatched() && t->character() == ch &&
          std::find(out.begin(), out.end(), t) == out.end()) {
        out.push_back(t);
        break;
      }
    }
  }
  return out;
}

// Level 1 of the idiom match with every idiom but the last found and three tiles of the last one
// selected; the tap left is the fourth.
inline eng::Vec2 toLastIdiom(eng::headless::Runner& r) {
  r.wait(2.5);
  r.tap({360, 520});
  r.wait(1);
  r.tap({360, 670});  // chapter 1
  r.wait(1);
  r.tap({135, 1031});  // level 1
  r.wait(6);
  if (!g_xxlLayer) return {};
  const std::vector<XXL_ChengYu> idioms = g_xxlLayer->idioms();
  for (size_t i = 0; i < idioms.size(); ++i) {
    std::vector<XXL_Block*> tiles = tilesFor(*g_xxlLayer, idioms[i].chengyu);
    if (tiles.size() != 4) break;
    if (i + 1 == idioms.size()) {
      for (int k = 0; k < 3; ++k) r.tap(centreOf(tiles[k]));
      return centreOf(tiles[3]);
    }
    for (XXL_Block* t : tiles) r.tap(centreOf(t));
    r.wait(0.5);
  }
  return {};
}

inline void removeDir(const fs::path& dir) {
  std::error_code ec;
  fs::remove_all(dir, ec);
}

// Frame times of a window benchmark: the median and the frames over the 60 fps budget.
struct FrameTimes {
  std::vector<double> ms;
  void report(benchmark::State& state) const {
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    state.counters["median_ms"] = sorted.empty() ? 0 : sorted[sorted.size() / 2];
    state.counters["over_budget"] = static_cast<double>(
        std::count_if(ms.begin(), ms.end(), [](double v) { return v > 1000.0 / 60; }));
    state.counters["frames"] = static_cast<double>(ms.size());
  }
};

// Runs `frame` once per iteration, timing each by hand.
template <typename F>
FrameTimes timeFrames(benchmark::State& state, F&& frame) {
  FrameTimes t;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    frame();
    auto t1 = std::chrono::steady_clock::now();
    t.ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  return t;
}

}  // namespace benchgame
