// Start to first frame of the real game: services, director, the game's start-up through its
// delegate (language, string dictionary, progress from the settings store) into the start menu,
// one tick and the first drawing. Headless into an offscreen frame, and through a window on SDL's
// dummy video driver (its software renderer), as the desktop executable starts.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>

#include "BenchGame.h"
#include "engine/core/Director.h"
#include "engine/headless/Headless.h"
#include "engine/sdl/OffscreenTarget.h"
#include "engine/sdl/PngWriter.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlGraphics.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/services/FileSystem.h"
#include "engine/services/HostBridge.h"
#include "engine/services/SettingsStore.h"
#include "shell/AppDelegate.h"

namespace {

using benchgame::freshDataDir;
using benchgame::Game;
using benchgame::removeDir;
namespace fs = std::filesystem;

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
  for (auto _ : state) {
    state.PauseTiming();
    fs::path data = freshDataDir();
    state.ResumeTiming();
    {
      auto window = benchgame::dummyWindow(state, 1280);
      if (!window) break;
      Game g(data);
      window->present(*g.director);
      state.PauseTiming();
    }
    removeDir(data);
    state.ResumeTiming();
  }
  state.SetLabel("start menu, 720x1280 window, dummy video driver");
}
BENCHMARK(BM_StartToFirstFrameWindow)->Unit(benchmark::kMillisecond);

// As the executable starts in a window, with its sound: on a machine with a sound card (SDL's dummy
// audio driver stands in for one) and without (SDL's own order of drivers, each finding nothing, as
// on a machine without one), the device opened on its own thread; the baseline opens it before the
// game starts, as before.
void BM_StartToFirstFrameWithSound(benchmark::State& state) {
  const bool card = state.range(0) != 0;
  const bool waitForDevice = state.range(1) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::path data = freshDataDir();
    SDL_SetHint(SDL_HINT_AUDIODRIVER, card ? "dummy" : nullptr);
    state.ResumeTiming();
    {
      auto window = benchgame::dummyWindow(state, 1280);
      if (!window) break;
      eng::DiskFileSystem files((data / "files").string() + "/");
      files.addSearchPath(PELNOR_ASSET_DIR);
      eng::SdlAudio audio(files);
      if (waitForDevice) audio.waitUntilOpen();
      Game g(data, {}, {}, &audio);
      window->present(*g.director);
      state.PauseTiming();
      g.delegate.reset();
      audio.shutdown();
    }
    removeDir(data);
    state.ResumeTiming();
  }
  SDL_SetHint(SDL_HINT_AUDIODRIVER, nullptr);
  state.SetLabel(std::string(card ? "a sound card" : "no sound card") +
                 (waitForDevice ? ", baseline: device opened first" : ", device opened aside"));
}
BENCHMARK(BM_StartToFirstFrameWithSound)
    ->ArgsProduct({{1, 0}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// A `shot` of the start menu: the frame drawn and written as PNG, beside the former way of
// writing the same frame (SDL_image at zlib's default level) as the baseline; and what a script
// waits for when the file is written on a worker (the frame drawn, opened and copied).
void BM_ShotStartMenu(benchmark::State& state) {
  fs::path data = freshDataDir();
  {
    Game g(data);
    eng::OffscreenTarget target(720, 1280);
    const std::string png = (data / "shot.png").string();
    const int64_t mode = state.range(0);
    eng::PngWriter writer;
    std::string error;
    for (auto _ : state) {
      target.render(*g.director);
      if (mode == 3) {
        if (!writer.write(target.surface(), png, error)) {
          state.SkipWithError(error.c_str());
          break;
        }
        state.PauseTiming();
        writer.finish();
        state.ResumeTiming();
      } else if (mode == 2) {
        benchmark::DoNotOptimize(target.pixel(0, 0));
      } else if (mode == 1) {
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(target.surface(), SDL_PIXELFORMAT_RGB24, 0);
        IMG_SavePNG(rgb, png.c_str());
        SDL_FreeSurface(rgb);
      } else if (!target.savePng(png)) {
        state.SkipWithError("cannot write the shot");
        break;
      }
    }
    std::error_code ec;
    if (mode != 2) state.counters["bytes"] = static_cast<double>(fs::file_size(png, ec));
  }
  removeDir(data);
  const char* labels[] = {"savePng", "baseline: SDL_image, default level", "the frame alone",
                          "written on a worker: the script's part"};
  state.SetLabel(labels[state.range(0)]);
}
BENCHMARK(BM_ShotStartMenu)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
