// Start to first frame of the real game: services, director, the game's start-up through its
// delegate (language, string dictionary, progress from the settings store) into the start menu,
// one tick and the first drawing. Headless into an offscreen frame, and through a window on SDL's
// dummy video driver (its software renderer), as the desktop executable starts.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>

#include "app/DesktopHost.h"
#include "engine/core/Director.h"
#include "engine/headless/Headless.h"
#include "engine/sdl/OffscreenTarget.h"
#include "engine/sdl/SdlGraphics.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/services/FileSystem.h"
#include "engine/services/HostBridge.h"
#include "engine/services/SettingsStore.h"
#include "shell/AppDelegate.h"

namespace {

namespace fs = std::filesystem;

// A data directory of its own per run, as on a first start: no settings yet.
fs::path freshDataDir() {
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

  explicit Game(const fs::path& data) {
    files = std::make_unique<eng::DiskFileSystem>((data / "files").string() + "/");
    files->addSearchPath(PELNOR_ASSET_DIR);
    graphics = std::make_unique<eng::SdlGraphics>(*files);
    settings = eng::openSqliteSettingsStore((data / "settings.db").string());
    app::registerDesktopHost(host, hostLog);
    eng::Services s;
    s.graphics = graphics.get();
    s.audio = &audio;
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

void removeDir(const fs::path& dir) {
  std::error_code ec;
  fs::remove_all(dir, ec);
}

void BM_StartToFirstFrameHeadless(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    fs::path data = freshDataDir();
    state.ResumeTiming();
    {
      Game g(data);
      eng::OffscreenTarget target(720, 1280);
      target.render(*g.director);
      benchmark::DoNotOptimize(target.pixel(360, 640));
      state.PauseTiming();
    }
    removeDir(data);
    state.ResumeTiming();
  }
  state.SetLabel("start menu, offscreen 720x1280 software");
}
BENCHMARK(BM_StartToFirstFrameHeadless)->Unit(benchmark::kMillisecond);

void BM_StartToFirstFrameWindow(benchmark::State& state) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  for (auto _ : state) {
    state.PauseTiming();
    fs::path data = freshDataDir();
    state.ResumeTiming();
    {
      eng::SdlWindow::Options o;
      o.height = 1280;
      o.vsync = false;
      eng::SdlWindow window(o);
      if (!window.valid()) {
        state.SkipWithError("no window on the dummy video driver");
        break;
      }
      Game g(data);
      window.present(*g.director);
      state.PauseTiming();
    }
    removeDir(data);
    state.ResumeTiming();
  }
  state.SetLabel("start menu, 720x1280 window, dummy video driver");
}
BENCHMARK(BM_StartToFirstFrameWindow)->Unit(benchmark::kMillisecond);

}  // namespace
