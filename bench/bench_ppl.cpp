// The busiest verse puzzle frame: a board of 8 lines of 8 (64 tiles) all dropping in at once,
// the three bonus marks turning and a toast always scaling up, next to the same board at rest.
// Headless (one tick of the scene) and software-rendered (tick and a 720 x 1280 frame).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "BenchGame.h"
#include "data/DBUtil.h"
#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/headless/Headless.h"
#include "engine/sdl/OffscreenTarget.h"
#include "engine/sdl/SdlGraphics.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/services/FileSystem.h"
#include "engine/services/HostBridge.h"
#include "engine/services/SettingsStore.h"
#include "ppl/Box.h"
#include "ppl/GameLayer.h"
#include "shell/AppDelegate.h"
#include "shell/Helpers.h"
#include "shell/LoadingScene.h"

namespace {

namespace fs = std::filesystem;

// 黄鹤楼: eight lines of seven characters and a mark.
const char* kVerse =
    "昔人已乘黄鹤去，|此地空余黄鹤楼。|黄鹤一去不复返，|白云千载空悠悠。|晴川历历汉阳树，|"
    "芳草萋萋鹦鹉洲。|日暮乡关何处是？|烟波江上使人愁。";

// The real game (benchgame::Game) with the verse board open on its pass.
struct Game {
  struct Data {  // outlives the game, which keeps its settings file there
    fs::path path = benchgame::freshDataDir();
    ~Data() { benchgame::removeDir(path); }
  } data;
  benchgame::Game game{data.path};
  eng::Director* director = game.director.get();
  GameLayer* layer = nullptr;
  int bonuses = 0;

  Game() {
    PoemTableRow row;
    row.title = "黄鹤楼";
    row.content = kVerse;
    DBUtil::m_poemTableData = {row};
    // A fixed scramble: the same board every run.
    GameLayer::randomSource() = [x = 12345ul]() mutable {
      x = x * 6364136223846793005ul + 1442695040888963407ul;
      return static_cast<long>((x >> 33) & 0x7fffffff);
    };
    PassPara para{2, 4, 1};
    director->replaceScene(LoadingScene::sceneWithTargetPara(para));
    for (int i = 0; i < 2; ++i) director->tick(1.0 / 60);
    layer = g_mainlayer;
    for (int i = 0; i < 6 * 60; ++i) director->tick(1.0 / 60);  // all landed
    if (layer)
      for (Box* b : layer->boxes()) bonuses += b->state() >= BOX_STATE_SHIZI;
  }
  ~Game() { DBUtil::m_poemTableData.clear(); }

  // Every tile falls from above the screen to its cell, over and over.
  void dropForever() {
    for (Box* b : layer->boxes()) {
      const eng::Vec2 home = b->getPosition();
      b->runAction(eng::RepeatForever::create(
          eng::Sequence::create(eng::Place::create({home.x, 1350}),
                                eng::EaseExponentialOut::create(eng::MoveTo::create(1.0f, home)))));
    }
  }
  // A new toast every 0.8 s, so one is always scaling up.
  void toastIfDue(int frame) {
    if (frame % 48 == 0) layer->showNormalTip2("only_three_tip.png", false);
  }
};

bool ready(benchmark::State& state, const Game& g) {
  if (!g.layer)
    state.SkipWithError("the verse layer did not start");
  else if (g.bonuses != 3)
    state.SkipWithError("the scramble gave fewer than three bonus tiles");
  return g.layer && g.bonuses == 3;
}

void run(benchmark::State& state, bool busy, bool render) {
  Game g;
  if (!ready(state, g)) return;
  if (busy) g.dropForever();
  eng::OffscreenTarget target(720, 1280);
  if (render) target.render(*g.director);
  int frame = 0;
  for (auto _ : state) {
    if (busy) g.toastIfDue(frame++);
    g.director->tick(1.0 / 60);
    if (render) target.render(*g.director);
    benchmark::ClobberMemory();
  }
  state.SetLabel(std::string(busy ? "64 tiles dropping, 3 marks turning, a toast scaling"
                                  : "the same board at rest, 3 marks turning") +
                 (render ? ", 720x1280 software" : ", headless tick"));
}

void BM_PplBoardAtRestTick(benchmark::State& s) { run(s, false, false); }
void BM_PplBusiestFrameTick(benchmark::State& s) { run(s, true, false); }
void BM_PplBoardAtRestRender(benchmark::State& s) { run(s, false, true); }
void BM_PplBusiestFrameRender(benchmark::State& s) { run(s, true, true); }
// The busiest frame in a real window on SDL's dummy video driver (its software renderer), as in
// bench_window: {baseline (the renderer's own calls into the window)?, window height}.
void BM_PplBusiestFrameWindow(benchmark::State& state) {
  const bool raw = state.range(0) != 0;
  const int height = static_cast<int>(state.range(1));
  auto window = benchgame::dummyWindow(state, height);
  if (!window) return;
  Game g;
  if (!ready(state, g)) return;
  g.dropForever();
  eng::SdlRenderer direct(SDL_GetRenderer(window->sdlWindow()));
  int frame = 0;
  auto step = [&] {
    g.toastIfDue(frame++);
    g.director->tick(1.0 / 60);
    if (!raw) {
      window->present(*g.director);
      return;
    }
    direct.beginFrame();
    g.director->render(direct);
    direct.endFrame();
  };
  for (int i = 0; i < 30; ++i) step();  // pictures and text are made on the first frames
  benchgame::timeFrames(state, step).report(state);
  state.SetLabel(std::string(raw ? "baseline: renderer calls into the window" : "window") + ", " +
                 std::to_string(height * 720 / 1280) + "x" + std::to_string(height));
}
BENCHMARK(BM_PplBusiestFrameWindow)
    ->ArgsProduct({{0, 1}, {1280, 728}})
    ->Iterations(600)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_PplBoardAtRestTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PplBusiestFrameTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PplBoardAtRestRender)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PplBusiestFrameRender)->Unit(benchmark::kMillisecond);

}  // namespace
