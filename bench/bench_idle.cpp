// What a screen left alone costs: the game in a real X11 window (an Xvfb started here, with Mesa
// for GL as on a machine without a GPU) run by the window's own loop for a few seconds once the
// screen has settled, the process's CPU time over that time as a share of one core. Each run is a
// process of its own, so that SDL's choices (driver, framebuffer) are made afresh, and the
// environment is the one a player starts with, or with the software path forced through SDL's
// variables. Beside them every frame stepped, drawn and shown whether it changed or not, on the
// default path and (the baseline: the default before) on GL as SDL offers it. Counters: CPU as a
// share of a core, CPU per tick of the game (a frame where every frame is drawn), and frames shown
// a second (motion that never ends, alone, is shown at half the rate of the game's ticks).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "BenchGame.h"
#include "engine/sdl/SdlWindow.h"

namespace {

using benchgame::Game;
using Runner = eng::headless::Runner;
namespace fs = std::filesystem;

constexpr double kSettle = 1.0;  // seconds in the window before measuring
// Seconds measured: the start menu's flower bursts every 6 s, so one whole round of it.
constexpr double kMeasure = 6.0;

struct Screen {
  const char* name;
  int progress;  // XXL_PASSNUM stored before start
  std::function<void(Runner&)> route;
};
// From the start menu: a game's button, then a chapter (or the verse list's first verse's page).
void toLevelPages(Runner& r, eng::Vec2 game, eng::Vec2 chapter) {
  r.wait(2.5);
  r.tap(game);
  r.wait(1.5);
  r.tap(chapter);
  r.wait(1.5);
}
void toIdiomLevelOne(Runner& r) {
  toLevelPages(r, {360, 520}, {360, 670});  // chapter 1
  r.tap({135, 1031});                       // level 1
}

const Screen kScreens[] = {
    {"start menu", 0, [](Runner& r) { r.wait(3); }},
    {"idiom level pages", 0,
     [](Runner& r) {
       toLevelPages(r, {360, 520}, {360, 670});
     }},
    {"idiom board at rest", 0,
     [](Runner& r) {
       toIdiomLevelOne(r);
       r.wait(6);
     }},
    {"idiom board, its stars fallen", 0,
     [](Runner& r) {
       toIdiomLevelOne(r);
       r.wait(65);  // the last star falls at 61 s
     }},
    {"idiom board, its stars fallen, a key's focus on a tile", 0,
     [](Runner& r) {
       toIdiomLevelOne(r);
       r.wait(65);
       r.key(eng::KeyCode::Right);
       r.wait(1);
     }},
    {"verse board at rest", 0,
     [](Runner& r) {
       toLevelPages(r, {360, 420}, {360, 634});
       r.tap({365, 630});
       r.wait(6);
     }},
    {"crossword at rest", 0,
     [](Runner& r) {
       toLevelPages(r, {360, 320}, {360, 671});
       r.tap({135, 1031});
       r.wait(6);
     }},
    {"idiom result dialog shown", 0,
     [](Runner& r) {
       const eng::Vec2 last = benchgame::toLastIdiom(r);
       r.tap(last);
       r.wait(6);
     }},
    {"fullest idiom board (56 tiles)", 197,
     [](Runner& r) {
       benchgame::toIdiomChapterTen(r);
       r.tap({135, 1031});
       r.wait(6);
     }},
};

struct Mode {
  const char* name;
  bool forceSoftware;
  bool forceGl;
  bool redrawAlways;
};
const Mode kModes[] = {
    {"default", false, false, false},
    {"forced software path", true, false, false},
    {"every frame drawn, default path", false, false, true},
    {"baseline: every frame drawn, GL as SDL offers it", false, true, true},
};

double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double g_cpuAtStart = 0;
std::atomic<bool> g_measuring{false};
Uint32 markStart(Uint32, void*) {
  g_cpuAtStart = cpuSeconds();
  g_measuring = true;
  return 0;
}
Uint32 pushQuit(Uint32, void*) {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  return 0;
}

// In the child: the game on `screen`, then the window's loop; writes "cpu renderer" to `out`.
[[noreturn]] void measureInChild(const Screen& screen, const Mode& mode, const std::string& display,
                                 int out) {
  setenv("DISPLAY", display.c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (mode.forceSoftware) {
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
  } else if (mode.forceGl) {
    setenv("SDL_RENDER_DRIVER", "opengl", 1);
  }
  std::string line = "0 none\n";
  {
    eng::SdlWindow::Options o;
    o.redrawAlways = mode.redrawAlways;
    eng::SdlWindow window(o);
    if (window.valid()) {
      fs::path data = benchgame::freshDataDir();
      {
        Game g(data, [&](eng::SettingsStore& s) {
          if (screen.progress) s.setInt("XXL_PASSNUM", screen.progress);
        });
        Runner runner(*g.director);
        screen.route(runner);
        long frames = 0;
        SDL_AddTimer(static_cast<Uint32>(kSettle * 1000), markStart, nullptr);
        SDL_AddTimer(static_cast<Uint32>((kSettle + kMeasure) * 1000), pushQuit, nullptr);
        unsigned long shownAtStart = 0;
        window.afterTick = [&] {
          if (!g_measuring) shownAtStart = window.framesShown();
          frames += g_measuring ? 1 : 0;
        };
        window.run(*g.director);
        const double cpu = cpuSeconds() - g_cpuAtStart;
        const double shown = double(window.framesShown() - shownAtStart) / kMeasure;
        line = std::to_string(cpu / kMeasure * 100) + " " + std::to_string(shown) + " " +
               std::to_string(frames ? cpu * 1000 / double(frames) : 0) + " " +
               window.rendererName() + "\n";
      }
      benchgame::removeDir(data);
    }
  }
  (void)!write(out, line.data(), line.size());
  _exit(0);
}

struct Xvfb {
  pid_t pid = -1;
  std::string display;
  Xvfb() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid = fork();
    if (pid == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      if (!freopen("/dev/null", "w", stderr)) _exit(127);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x1400x24", "-nolisten",
             "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') display += c;
    close(fds[0]);
    if (!display.empty()) display = ":" + display;
  }
  ~Xvfb() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
};

void BM_IdleCpu(benchmark::State& state) {
  const Screen& screen = kScreens[state.range(0)];
  const Mode& mode = kModes[state.range(1)];
  static Xvfb xvfb;
  if (xvfb.display.empty()) {
    state.SkipWithError("no Xvfb");
    return;
  }
  double percent = 0, perFrame = 0, shown = 0;
  std::string renderer;
  for (auto _ : state) {
    int fds[2];
    if (pipe(fds) != 0) break;
    pid_t child = fork();
    if (child == 0) {
      close(fds[0]);
      measureInChild(screen, mode, xvfb.display, fds[1]);
    }
    close(fds[1]);
    std::string got;
    char buf[128];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) got.append(buf, size_t(n));
    close(fds[0]);
    waitpid(child, nullptr, 0);
    char name[64] = "";
    if (std::sscanf(got.c_str(), "%lf %lf %lf %63s", &percent, &shown, &perFrame, name) < 3)
      percent = 0;
    renderer = name;
  }
  state.counters["cpu_percent"] = percent;
  state.counters["cpu_ms_per_tick"] = perFrame;
  state.counters["frames_shown_per_s"] = shown;
  state.SetLabel(std::string(screen.name) + ", " + mode.name + " (" + renderer + ")");
}
BENCHMARK(BM_IdleCpu)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7, 8}, {0, 1, 2, 3}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
