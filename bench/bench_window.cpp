// Frames of the busiest screens in a real window on SDL's dummy video driver (its software
// renderer, as on a machine without a GPU): the full idiom board, the start menu under a burst
// every quarter second and the biggest crossword (screen changes: bench_screens). Each
// frame is one tick, the drawing and the present; the counters give the median frame and the frames
// over the 60 fps budget. The baseline draws the same scene with the renderer's own calls straight
// into the window, as the window did before it composed its frames.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "engine/core/PList.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlWindow.h"
#include "shell/Games.h"
#include "shell/Helpers.h"
#include "shell/LoadingScene.h"
#include "shell/PassPara.h"

namespace {

using benchgame::Game;
namespace fs = std::filesystem;

constexpr int kWarmUpFrames = 30;  // pictures and text are made on the first frames

// From the start menu to the screen under test, as a player taps there.
using Route = std::function<void(eng::headless::Runner&)>;

void fullIdiomBoard(eng::headless::Runner& r) {
  benchgame::toIdiomChapterTen(r);
  r.tap({135, 1031});  // its first level: 56 tiles
  r.wait(6);
}

void startMenu(eng::headless::Runner& r) { r.wait(3); }

// The crossword with the most idioms, opened straight from the start menu.
void biggestCrossword(eng::headless::Runner& r) {
  r.wait(2.5);
  std::ifstream in(std::string(PELNOR_ASSET_DIR) + "/tz/dicData2.xml", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  const eng::ValueMap file = eng::plist::parseDictionary(text.str(), "crosswords");
  int biggest = 101, most = 0;
  for (int p = 101; p <= 200; ++p) {
    auto it = file.find("ciNum" + std::to_string(p));
    if (it != file.end() && it->second.asInt() > most) most = it->second.asInt(), biggest = p;
  }
  const GameInfo* tz = g_findGame(GAME_TYPE_TZ);
  if (!tz) return;
  PassPara para{GAME_TYPE_TZ, tz->chapterOf(biggest), tz->positionIn(biggest)};
  eng::director().replaceScene(LoadingScene::sceneWithTargetPara(para));
  r.wait(3);
  if (!g_tzLayer) std::fprintf(stderr, "bench_window: crossword %d did not open\n", biggest);
}

void measure(benchmark::State& state, const Route& route,
             const std::function<void(eng::SettingsStore&)>& progress, int burstEvery) {
  const bool raw = state.range(0) != 0;
  const int height = static_cast<int>(state.range(1));
  auto window = benchgame::dummyWindow(state, height);
  if (!window) return;
  fs::path data = benchgame::freshDataDir();
  {
    Game g(data, progress);
    eng::headless::Runner runner(*g.director);
    route(runner);
    eng::SdlRenderer direct(SDL_GetRenderer(window->sdlWindow()));
    auto frame = [&](int n) {
      if (burstEvery > 0 && n % burstEvery == 0) {
        g.director->touchBegan({300, 700});
        g.director->touchEnded({300, 700});
      }
      g.director->tick(eng::headless::Runner::kFrame);
      if (!raw) {
        window->present(*g.director);
        return;
      }
      direct.beginFrame();
      g.director->render(direct);
      direct.endFrame();
    };
    for (int i = 0; i < kWarmUpFrames; ++i) frame(i);
    int n = 0;
    benchgame::timeFrames(state, [&] { frame(n++); }).report(state);
  }
  benchgame::removeDir(data);
  state.SetLabel(std::string(raw ? "baseline: renderer calls into the window" : "window") + ", " +
                 std::to_string(height * 720 / 1280) + "x" + std::to_string(height) +
                 (window->composes() ? "" : " (not composed)"));
}

void BM_WindowFullIdiomBoard(benchmark::State& state) {
  measure(
      state, fullIdiomBoard, [](eng::SettingsStore& s) { s.setInt("XXL_PASSNUM", 197); }, 0);
}

void BM_WindowStartMenuBursts(benchmark::State& state) { measure(state, startMenu, {}, 15); }

// {raw baseline?, window height}; 600 frames each.
void windowCases(benchmark::internal::Benchmark* b) {
  for (int h : {1280, 728})
    for (int raw : {0, 1}) b->Args({raw, h});
  b->Iterations(600)->UseManualTime()->Unit(benchmark::kMillisecond);
}
void BM_WindowBiggestCrossword(benchmark::State& state) { measure(state, biggestCrossword, {}, 0); }

BENCHMARK(BM_WindowFullIdiomBoard)->Apply(windowCases);
BENCHMARK(BM_WindowStartMenuBursts)->Apply(windowCases);
BENCHMARK(BM_WindowBiggestCrossword)->Apply(windowCases);

}  // namespace
