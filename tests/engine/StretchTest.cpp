// The vectorised stretch against the pixel-at-a-time one over noise frames: the same surface to
// the bit, including everything outside the part, which neither may touch.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/sdl/Stretch.h"

namespace {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// A surface over `store`, each row `pad` pixels longer than it is wide, filled with noise.
Surface noise(std::vector<uint32_t>& store, int w, int h, int pad, std::mt19937& rng) {
  const int pitch = w + pad;
  store.resize(size_t(pitch) * size_t(h));
  for (uint32_t& p : store) p = rng();
  return Surface(SDL_CreateRGBSurfaceWithFormatFrom(store.data(), w, h, 32, pitch * 4,
                                                    SDL_PIXELFORMAT_ARGB8888));
}

struct Case {
  const char* what;
  int frameW, frameH;
  int outW, outH;  // the window surface
  SDL_Rect shown, part;
  int pad;  // extra pixels at the end of each row of both surfaces
};

TEST(Stretch, FastPathMatchesThePlainOneToTheBit) {
  const Case cases[] = {
      {"the usual window, a wide part",
       720,
       1280,
       709,
       1260,
       {0, 0, 709, 1260},
       {100, 200, 500, 170},
       0},
      {"the usual window, a small part",
       720,
       1280,
       709,
       1260,
       {0, 0, 709, 1260},
       {301, 611, 96, 90},
       0},
      {"the whole window", 720, 1280, 709, 1260, {0, 0, 709, 1260}, {0, 0, 709, 1260}, 0},
      {"top left corner", 720, 1280, 709, 1260, {0, 0, 709, 1260}, {0, 0, 37, 5}, 0},
      {"bottom right corner", 720, 1280, 709, 1260, {0, 0, 709, 1260}, {696, 1253, 13, 7}, 0},
      {"left edge, full height", 720, 1280, 709, 1260, {0, 0, 709, 1260}, {0, 0, 3, 1260}, 0},
      {"right edge, full height", 720, 1280, 709, 1260, {0, 0, 709, 1260}, {708, 0, 1, 1260}, 0},
      {"bottom edge, full width", 720, 1280, 709, 1260, {0, 0, 709, 1260}, {0, 1259, 709, 1}, 0},
      {"one pixel wide", 720, 1280, 709, 1260, {0, 0, 709, 1260}, {350, 10, 1, 40}, 0},
      {"two wide", 720, 1280, 709, 1260, {0, 0, 709, 1260}, {351, 10, 2, 9}, 0},
      {"three wide", 720, 1280, 709, 1260, {0, 0, 709, 1260}, {352, 10, 3, 9}, 0},
      {"five wide", 720, 1280, 709, 1260, {0, 0, 709, 1260}, {353, 10, 5, 9}, 0},
      {"six wide", 720, 1280, 709, 1260, {0, 0, 709, 1260}, {354, 10, 6, 9}, 0},
      {"seven wide", 720, 1280, 709, 1260, {0, 0, 709, 1260}, {355, 10, 7, 9}, 0},
      {"padded rows", 720, 1280, 709, 1260, {0, 0, 709, 1260}, {11, 1000, 123, 260}, 5},
      {"just above one", 709, 1260, 720, 1280, {0, 0, 720, 1280}, {640, 1200, 80, 80}, 0},
      {"half size, bordered", 720, 1280, 400, 640, {20, 0, 360, 640}, {20, 0, 360, 640}, 0},
      {"half size, edge parts", 720, 1280, 400, 640, {20, 0, 360, 640}, {371, 633, 9, 7}, 0},
      {"a third, odd sizes", 721, 1283, 241, 428, {0, 0, 241, 428}, {1, 1, 239, 426}, 3},
      {"enlarged eight times", 45, 80, 360, 640, {0, 0, 360, 640}, {0, 0, 360, 640}, 0},
      {"enlarged, a narrow part", 45, 80, 360, 640, {0, 0, 360, 640}, {355, 600, 5, 40}, 0},
      {"each axis its own scale", 33, 17, 100, 51, {0, 0, 100, 51}, {0, 0, 100, 51}, 1},
      {"smallest frame", 2, 2, 9, 9, {0, 0, 9, 9}, {0, 0, 9, 9}, 0},
      {"a frame too narrow draws nothing", 1, 5, 9, 9, {0, 0, 9, 9}, {0, 0, 9, 9}, 0},
  };
  std::mt19937 rng(22);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint32_t> framePixels, fastPixels, plainPixels;
    const Surface frame = noise(framePixels, c.frameW, c.frameH, c.pad, rng);
    const Surface fast = noise(fastPixels, c.outW, c.outH, c.pad, rng);
    plainPixels = fastPixels;
    const Surface plain(SDL_CreateRGBSurfaceWithFormatFrom(plainPixels.data(), c.outW, c.outH, 32,
                                                           fast->pitch, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_TRUE(frame && fast && plain);
    eng::stretchPart(*frame, *fast, c.shown, c.part);
    eng::stretchPartPlain(*frame, *plain, c.shown, c.part);
    size_t differing = 0, first = 0;
    for (size_t k = 0; k < fastPixels.size(); ++k)
      if (fastPixels[k] != plainPixels[k] && differing++ == 0) first = k;
    EXPECT_EQ(differing, 0u) << "first at x " << first % size_t(c.outW + c.pad) << " y "
                             << first / size_t(c.outW + c.pad);
  }
}

// A reference that blended wrongly would make the comparison above worthless: it must reproduce
// flat colour exactly, fade linearly across an edge and leave the part opaque.
TEST(Stretch, PlainPathBlendsAsABilinearStretch) {
  std::vector<uint32_t> framePixels(4 * 2);
  // Left half one colour, right half another, translucent, so a leaking alpha shows.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) framePixels[size_t(y * 4 + x)] = x < 2 ? 0x10204080u : 0x20A0C0E0u;
  const Surface frame(SDL_CreateRGBSurfaceWithFormatFrom(framePixels.data(), 4, 2, 32, 16,
                                                         SDL_PIXELFORMAT_ARGB8888));
  std::vector<uint32_t> outPixels(8 * 2, 0);
  const Surface out(
      SDL_CreateRGBSurfaceWithFormatFrom(outPixels.data(), 8, 2, 32, 32, SDL_PIXELFORMAT_ARGB8888));
  ASSERT_TRUE(frame && out);
  for (auto* stretch : {&eng::stretchPartPlain, &eng::stretchPart}) {
    std::fill(outPixels.begin(), outPixels.end(), 0u);
    stretch(*frame, *out, {0, 0, 8, 2}, {0, 0, 8, 2});
    // Twice as wide: output column i samples source column (i + 0.5) / 2 - 0.5.
    const uint32_t row[8] = {0xFF204080u, 0xFF204080u, 0xFF204080u, 0xFF406098u,
                             0xFF80A0C8u, 0xFFA0C0E0u, 0xFFA0C0E0u, 0xFFA0C0E0u};
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 8; ++x)
        EXPECT_EQ(outPixels[size_t(y * 8 + x)], row[x]) << "x " << x << " y " << y;
  }
}

}  // namespace
