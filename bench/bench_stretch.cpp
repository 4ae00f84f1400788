// The cost of showing a changed part of the 720 × 1280 frame in a 709 × 1260 window without a GPU:
// the vectorised stretch beside the pixel-at-a-time one (the baseline) on the same parts, a wide
// one (the start menu's title) and a small one (its flower). The counter "px" is the time per
// output pixel.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>

#include "engine/sdl/Stretch.h"

namespace {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

Surface noise(int w, int h) {
  Surface s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
  std::mt19937 rng(7);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < w; ++x) row[x] = rng();
  }
  return s;
}

using Stretch = void (*)(const SDL_Surface&, SDL_Surface&, const SDL_Rect&, const SDL_Rect&);

void run(benchmark::State& state, Stretch stretch) {
  static const Surface frame = noise(720, 1280);
  static const Surface window = noise(709, 1260);
  const SDL_Rect shown{0, 0, 709, 1260};
  const SDL_Rect part = state.range(0) == 0 ? SDL_Rect{104, 180, 500, 170}  // the title's band
                                            : SDL_Rect{306, 640, 96, 90};   // the flower's
  for (auto _ : state) {
    stretch(*frame, *window, shown, part);
    benchmark::DoNotOptimize(window->pixels);
    benchmark::ClobberMemory();
  }
  state.counters["px"] =
      benchmark::Counter(double(part.w) * part.h, benchmark::Counter::kIsIterationInvariantRate |
                                                      benchmark::Counter::kInvert);
}

void BM_StretchPart(benchmark::State& state) { run(state, &eng::stretchPart); }
void BM_StretchPartPlain(benchmark::State& state) { run(state, &eng::stretchPartPlain); }

// Argument 0: the 500 × 170 part; 1: the 96 × 90 one.
BENCHMARK(BM_StretchPartPlain)->Arg(0)->Arg(1);
BENCHMARK(BM_StretchPart)->Arg(0)->Arg(1);

}  // namespace
