// Screen changes in a real window on SDL's dummy video driver (its software renderer): from the
// tap to the new screen's first frames, the longest frame against the 60 fps budget. A frame is
// the tap's own handling (the first one only), one tick, the drawing and the present. Each
// iteration starts the game afresh, so every picture is decoded and every text laid out for the
// first time. The baseline is the same change with the work done ahead of it switched off.
// Counters: the longest frame of the worst and of the middle iteration, the frames over budget in
// all iterations, and how long the pictures decoded ahead took after the screen settled.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "BenchGame.h"
#include "engine/sdl/SdlWindow.h"
#include "shell/Helpers.h"
#include "xxl/XXL_Block.h"
#include "xxl/XXL_FinishDlgLayer.h"
#include "xxl/XXL_GameLayer.h"

namespace {

using benchgame::Game;
namespace fs = std::filesystem;
using Runner = eng::headless::Runner;

struct Change {
  const char* name;
  int progress;                              // XXL_PASSNUM stored before start
  std::function<eng::Vec2(Runner&)> before;  // to the screen the tap leaves; gives the tap
  double seconds;                            // the change and the new screen's arrival
  double untimed = 0;                        // seconds after the tap not measured
};
const Change kChanges[] = {
    {"start menu to chapters", 0,
     [](Runner& r) {
       r.wait(2.5);
       return eng::Vec2{360, 520};
     },
     2},
    {"level pages to a level", 197,
     [](Runner& r) {
       benchgame::toIdiomChapterTen(r);
       return eng::Vec2{135, 1031};
     },
     2},
    // The dialog opens half a second after the last idiom; its panel arrives 3 s later. The
    // frames before it are the last tiles' bursts.
    {"last idiom to the result dialog", 0, benchgame::toLastIdiom, 5},
    {"the result dialog opening, without the bursts before it", 0, benchgame::toLastIdiom, 5, 0.45},
    {"verse list to a verse", 0,
     [](Runner& r) {
       r.wait(2.5);
       r.tap({360, 420});  // the verse game
       r.wait(1.5);
       r.tap({360, 636});  // chapter 1
       r.wait(1.5);
       return eng::Vec2{360, 1110};  // its first verse
     },
     2},
    // The book reads what it lists from the content as it opens.
    {"start menu to the book", 197,
     [](Runner& r) {
       r.wait(2.5);
       return eng::Vec2{80, 472};
     },
     2},
    {"crossword level pages to a crossword", 0,
     [](Runner& r) {
       r.wait(2.5);
       r.tap({360, 320});  // the crossword game
       r.wait(1.5);
       r.tap({360, 671});  // chapter 1
       r.wait(1.5);
       return eng::Vec2{135, 1031};  // its first crossword
     },
     2},
};

// The worst iteration's longest frame, and the middle one (a frame of another program's lands on
// any).
void reportLongest(benchmark::State& state, std::vector<double> longest) {
  std::sort(longest.begin(), longest.end());
  state.counters["longest_ms"] = longest.empty() ? 0 : longest.back();
  state.counters["median_longest_ms"] = longest.empty() ? 0 : longest[longest.size() / 2];
}

// The tap's frame and `frames` - 1 more, each a tick, the drawing and the present; the longest
// frame after the first `untimed`, and those over the 60 fps budget added to `overBudget`.
double tapAndTime(Game& g, eng::SdlWindow& window, eng::Vec2 tap, int frames, int untimed,
                  int& overBudget) {
  double longest = 0;
  for (int i = 0; i < frames; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    if (i == 0) {
      g.director->touchBegan(tap);
      g.director->touchEnded(tap);
    }
    g.director->tick(Runner::kFrame);
    window.present(*g.director);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (i < untimed) continue;
    longest = std::max(longest, ms);
    if (ms > 1000.0 / 60) ++overBudget;
  }
  return longest;
}

void BM_ScreenChange(benchmark::State& state) {
  const Change& c = kChanges[state.range(0)];
  const bool ahead = state.range(1) != 0;
  auto window = benchgame::dummyWindow(state, 1280);
  if (!window) return;
  double aheadMs = 0;
  int overBudget = 0;
  std::vector<double> longest;  // of each iteration
  const int frames = static_cast<int>(c.seconds * 60);
  const int untimed = static_cast<int>(c.untimed * 60);
  for (auto _ : state) {
    state.PauseTiming();
    fs::path data = benchgame::freshDataDir();
    {
      Game g(
          data,
          [&](eng::SettingsStore& s) {
            if (c.progress) s.setInt("XXL_PASSNUM", c.progress);
          },
          [&](eng::SdlGraphics& gr) { gr.setDecodeAhead(ahead); });
      Runner runner(*g.director);
      const eng::Vec2 tap = c.before(runner);
      // The route runs in game time, far faster than a player; the player has looked at the
      // screen at least as long as the pictures decoded ahead took.
      const auto settled = std::chrono::steady_clock::now();
      while (g.graphics->decodingAhead()) SDL_Delay(1);
      aheadMs = std::max(aheadMs, std::chrono::duration<double, std::milli>(
                                      std::chrono::steady_clock::now() - settled)
                                      .count());
      window->present(*g.director);
      state.ResumeTiming();
      longest.push_back(tapAndTime(g, *window, tap, frames, untimed, overBudget));
      state.PauseTiming();
    }
    benchgame::removeDir(data);
    state.ResumeTiming();
  }
  reportLongest(state, longest);
  state.counters["over_budget"] = overBudget;
  state.counters["ahead_wait_ms"] = aheadMs;
  state.SetLabel(std::string(c.name) + (ahead ? "" : " (baseline: nothing done ahead)"));
}
BENCHMARK(BM_ScreenChange)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6}, {1, 0}})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// Another program writing to the same disk and syncing all the while (a download, a backup): the
// last idiom to the result dialog, whose frame saves the finished level. The baseline syncs that
// save in the frame, as before saves were written aside.
void BM_ResultDialogBusyDisk(benchmark::State& state) {
  const bool aside = state.range(0) != 0;
  auto window = benchgame::dummyWindow(state, 1280);
  if (!window) return;
  int overBudget = 0;
  std::vector<double> longest;
  for (auto _ : state) {
    state.PauseTiming();
    fs::path data = benchgame::freshDataDir();
    {
      Game g(data, {}, {}, nullptr, aside);
      Runner runner(*g.director);
      const eng::Vec2 tap = benchgame::toLastIdiom(runner);
      while (g.graphics->decodingAhead()) SDL_Delay(1);
      window->present(*g.director);
      std::atomic<bool> stop{false};
      std::thread busy([&] {
        const std::string chunk(1 << 20, 'x');
        const std::string file = (data / "busy.bin").string();
        while (!stop) {
          std::FILE* f = std::fopen(file.c_str(), "wb");
          if (!f) return;
          for (int i = 0; i < 8 && !stop; ++i) std::fwrite(chunk.data(), 1, chunk.size(), f);
          std::fflush(f);
          fsync(fileno(f));
          std::fclose(f);
        }
      });
      SDL_Delay(200);  // the disk is busy before the tap
      state.ResumeTiming();
      longest.push_back(tapAndTime(g, *window, tap, 5 * 60, 0, overBudget));
      state.PauseTiming();
      stop = true;
      busy.join();
    }
    benchgame::removeDir(data);
    state.ResumeTiming();
  }
  reportLongest(state, longest);
  state.counters["over_budget"] = overBudget;
  state.SetLabel(aside ? "last idiom to the result dialog, busy disk"
                       : "last idiom to the result dialog, busy disk (baseline: save synced in the "
                         "frame)");
}
BENCHMARK(BM_ResultDialogBusyDisk)->Arg(1)->Arg(0)->Iterations(5)->Unit(benchmark::kMillisecond);

// The work done ahead must not make hitches of its own: the start menu's first two seconds from
// launch, while it names and prepares what its chapter lists show (a burst every half second, as
// a player taps about).
void BM_StartMenuWhileWorkingAhead(benchmark::State& state) {
  const bool ahead = state.range(0) != 0;
  auto window = benchgame::dummyWindow(state, 1280);
  if (!window) return;
  std::vector<double> longest;
  for (auto _ : state) {
    state.PauseTiming();
    fs::path data = benchgame::freshDataDir();
    {
      Game g(data, {}, [&](eng::SdlGraphics& gr) { gr.setDecodeAhead(ahead); });
      state.ResumeTiming();
      longest.push_back(0);
      for (int i = 0; i < 120; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        if (i % 30 == 29) {
          g.director->touchBegan({300, 700});
          g.director->touchEnded({300, 700});
        }
        g.director->tick(Runner::kFrame);
        window->present(*g.director);
        longest.back() = std::max(longest.back(), std::chrono::duration<double, std::milli>(
                                                      std::chrono::steady_clock::now() - t0)
                                                      .count());
      }
      state.PauseTiming();
    }
    benchgame::removeDir(data);
    state.ResumeTiming();
  }
  reportLongest(state, longest);
  state.SetLabel(ahead ? "start menu, working ahead" : "start menu (baseline: nothing done ahead)");
}
BENCHMARK(BM_StartMenuWhileWorkingAhead)
    ->Arg(1)
    ->Arg(0)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace
