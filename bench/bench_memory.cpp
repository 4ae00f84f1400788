// Memory of one process that plays every game: each game's chapter list, every chapter's level
// choice and every level's play screen (an idiom level played to its result dialog), in turn, in
// game time, drawn four times a second headless (offscreen, as shots are) or in a window on the
// dummy video driver. Each run is a process of its own; the counter is its peak resident set. The
// baseline keeps every decoded picture for the whole run, as before the picture budget.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "BenchGame.h"
#include "engine/sdl/OffscreenTarget.h"
#include "menus/Screens.h"
#include "shell/Games.h"

namespace {

using benchgame::Game;
using Runner = eng::headless::Runner;
namespace fs = std::filesystem;

constexpr int kDrawEvery = 15;  // frames

// Plays the walk in this process; draws through `draw` every few frames.
void walk(Game& g, const std::function<void()>& draw) {
  Runner r(*g.director);
  int frame = 0;
  r.afterFrame = [&] {
    if (++frame % kDrawEvery == 0) draw();
  };
  for (const GameInfo& game : g_games()) {
    g_showChapterSelect(game.type);
    r.wait(1.5);
    for (int chapter = 1; chapter <= game.chapterCount(); ++chapter) {
      g_showLevelChoice(game, chapter);
      r.wait(1.5);
      for (int pass = 1; pass <= game.levelCount(chapter); ++pass) {
        g_showPlay({game.type, chapter, pass});
        r.wait(2);
        if (game.type != 1 || !g_xxlLayer) continue;
        for (const XXL_ChengYu& idiom : g_xxlLayer->idioms()) {
          for (XXL_Block* t : benchgame::tilesFor(*g_xxlLayer, idiom.chengyu))
            r.tap(benchgame::centreOf(t));
          r.wait(0.3);
        }
        r.wait(4.5);  // the result dialog arrives
      }
    }
  }
}

// Every level open, so that the walk is what a player who has finished everything sees.
void openEverything(eng::SettingsStore& s) {
  s.setInt("XXL_PASSNUM", 197);
  s.setInt("TZ_PASSNUM", 201);
  for (int c = 1; c <= 4; ++c) s.setInt(std::to_string(c) + "_EnableQuestionNum", 200);
}

[[noreturn]] void runInChild(bool window, bool bounded) {
  fs::path data = benchgame::freshDataDir();
  {
    std::unique_ptr<eng::SdlWindow> w;
    if (window) {
      SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
      eng::SdlWindow::Options o;
      o.height = 1280;
      o.vsync = false;
      w = std::make_unique<eng::SdlWindow>(o);
      if (!w->valid()) _exit(2);
    }
    Game g(data, openEverything, [&](eng::SdlGraphics& gr) {
      if (!bounded) gr.setPictureBudget(SIZE_MAX);
    });
    eng::OffscreenTarget shots(720, 1280);
    walk(g, [&] {
      if (w)
        w->present(*g.director);
      else
        shots.render(*g.director);
    });
  }
  benchgame::removeDir(data);
  _exit(0);
}

void BM_PeakMemoryAllLevels(benchmark::State& state) {
  const bool window = state.range(0) != 0;
  const bool bounded = state.range(1) != 0;
  double peakMiB = 0;
  for (auto _ : state) {
    pid_t child = fork();
    if (child == 0) runInChild(window, bounded);
    int status = 0;
    rusage u{};
    wait4(child, &status, 0, &u);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the walk failed");
      return;
    }
    peakMiB = double(u.ru_maxrss) / 1024;  // kilobytes on Linux
  }
  state.counters["peak_rss_MiB"] = peakMiB;
  state.SetLabel(std::string(window ? "window (dummy video driver)" : "headless") +
                 (bounded ? ", picture budget" : ", baseline: every picture kept"));
}
BENCHMARK(BM_PeakMemoryAllLevels)
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
