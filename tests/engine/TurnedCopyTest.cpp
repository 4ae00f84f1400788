// Turned copies made without a renderer against the copies SDL's software renderer makes of the
// same picture, rectangle, tint, size, angle and mirror: pixel for pixel the same.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "engine/sdl/TurnedCopy.h"

namespace {

using eng::TurnedCopy;

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

Surface blank(int w, int h) {
  Surface s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
  if (s) SDL_FillRect(s.get(), nullptr, 0);
  return s;
}

// Every pixel different, translucent ones among them, so a pixel taken from the wrong place shows.
Surface noise(int w, int h, std::mt19937& rng) {
  Surface s = blank(w, h);
  auto* px = static_cast<uint32_t*>(s->pixels);
  for (int i = 0; i < w * h; ++i) {
    uint32_t v = rng();
    if (i % 3 == 0) v |= 0xFF000000u;  // opaque runs and clear ones, as in real pictures
    if (i % 7 == 0) v &= 0x00FFFFFFu;
    px[i] = v;
  }
  return s;
}

// What the software renderer draws: the picture copied turned onto a clear surface, unblended.
Surface bySdl(SDL_Surface* picture, const TurnedCopy& t, int w, int h) {
  Surface out = blank(w, h);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(out.get());
  SDL_Texture* tex = SDL_CreateTextureFromSurface(r, picture);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);
  SDL_SetTextureColorMod(tex, t.tint.r, t.tint.g, t.tint.b);
  SDL_SetTextureAlphaMod(tex, t.tint.a);
  SDL_RenderCopyExF(r, tex, &t.src, &t.dst, t.degrees, nullptr,
                    t.flip ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
  SDL_RenderFlush(r);
  SDL_DestroyTexture(tex);
  SDL_DestroyRenderer(r);
  return out;
}

std::string describe(const TurnedCopy& t) {
  char b[256];
  std::snprintf(b, sizeof b,
                "src {%d,%d,%d,%d} tint (%d,%d,%d,%d) dst {%.3f,%.3f,%.3f,%.3f} %.4f deg%s",
                t.src.x, t.src.y, t.src.w, t.src.h, t.tint.r, t.tint.g, t.tint.b, t.tint.a, t.dst.x,
                t.dst.y, t.dst.w, t.dst.h, t.degrees, t.flip ? " flipped" : "");
  return b;
}

// A frame with every kind of pixel under the copy: opaque, translucent, clear.
Surface frameOf(int w, int h, std::mt19937& rng) {
  Surface s = noise(w, h, rng);
  auto* px = static_cast<uint32_t*>(s->pixels);
  for (int i = 0; i < w * h; i += 2) px[i] |= 0xFF000000u;
  return s;
}

::testing::AssertionResult sameSurfaces(SDL_Surface* want, SDL_Surface* got, const char* what,
                                        const TurnedCopy& t) {
  int differ = 0;
  std::string first;
  for (int y = 0; y < want->h; ++y)
    for (int x = 0; x < want->w; ++x) {
      uint32_t a = static_cast<uint32_t*>(want->pixels)[y * want->pitch / 4 + x];
      uint32_t b = static_cast<uint32_t*>(got->pixels)[y * got->pitch / 4 + x];
      if (a == b) continue;
      if (differ++ == 0) {
        char m[96];
        std::snprintf(m, sizeof m, " first at (%d,%d): sdl %08x, ours %08x", x, y, a, b);
        first = m;
      }
    }
  if (differ == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << differ << " pixels " << what << " differ for " << describe(t) << ";" << first;
}

// The copy on a clear surface, and the copy blended onto a frame within a clip as the renderer
// blits it there, each against SDL's.
::testing::AssertionResult same(SDL_Surface* picture, const TurnedCopy& t, int w, int h,
                                SDL_Surface* frame, SDL_Point at, SDL_Rect clip) {
  Surface want = bySdl(picture, t, w, h);
  Surface got = blank(w, h);
  eng::drawTurned(picture, t, got.get(), {0, 0}, {0, 0, w, h}, eng::TurnedOnto::Clear);
  if (auto r = sameSurfaces(want.get(), got.get(), "of the copy", t); !r) return r;

  Surface wantFrame = blank(frame->w, frame->h), gotFrame = blank(frame->w, frame->h);
  SDL_BlitSurface(frame, nullptr, wantFrame.get(), nullptr);
  SDL_BlitSurface(frame, nullptr, gotFrame.get(), nullptr);
  SDL_SetSurfaceBlendMode(want.get(), SDL_BLENDMODE_BLEND);
  SDL_SetClipRect(wantFrame.get(), &clip);
  SDL_Rect box{at.x, at.y, w, h};
  SDL_BlitSurface(want.get(), nullptr, wantFrame.get(), &box);
  SDL_Rect inside{at.x, at.y, w, h};
  SDL_IntersectRect(&inside, &clip, &inside);
  eng::drawTurned(picture, t, gotFrame.get(), at, inside, eng::TurnedOnto::Blend);
  return sameSurfaces(wantFrame.get(), gotFrame.get(), "of the frame", t);
}

TEST(TurnedCopy, MatchesTheSoftwareRenderersRotatedCopy) {
  std::mt19937 rng(7);
  Surface star = noise(40, 40, rng);
  Surface sheet = noise(64, 48, rng);
  // Shown size, angle and place of the cases that matter: a particle shrinking while it turns,
  // marks turning at their own size, a rectangle turned nearly a quarter, a copy running off the
  // output's edges, a mirror, a tint.
  struct Case {
    SDL_Surface* picture;
    SDL_Rect src;
    eng::Color4B tint;
    SDL_FRect dst;
    double degrees;
    bool flip;
  };
  const Case cases[] = {
      {star.get(), {0, 0, 40, 40}, {255, 255, 255, 255}, {10, 10, 40, 40}, 30, false},
      {star.get(), {0, 0, 40, 40}, {255, 219, 115, 255}, {20.3f, 17.8f, 23.6f, 23.6f}, 47.3, false},
      {star.get(), {0, 0, 40, 40}, {217, 69, 43, 31}, {30.5f, 30.5f, 6.2f, 6.2f}, 171.9, false},
      {star.get(), {0, 0, 40, 40}, {255, 255, 255, 128}, {5, 5, 55.5f, 55.5f}, -12.25, false},
      {sheet.get(), {8, 4, 30, 20}, {255, 255, 255, 255}, {12, 18, 30, 20}, 89.999, false},
      {sheet.get(), {8, 4, 30, 20}, {255, 255, 255, 255}, {12, 18, 30, 20}, 270.001, true},
      {sheet.get(), {0, 0, 64, 48}, {100, 200, 255, 255}, {-20.7f, -9.2f, 64, 48}, 200, false},
      {sheet.get(), {0, 0, 64, 48}, {255, 255, 255, 255}, {30, 40, 64, 48}, 333.3, true},
      // A rectangle reaching past the picture: only the part inside is shown, stretched.
      {sheet.get(), {50, 40, 30, 20}, {255, 255, 255, 255}, {20, 20, 30, 20}, 15, false},
  };
  Surface frame = frameOf(120, 100, rng);
  for (const Case& c : cases) {
    TurnedCopy t{c.src, c.tint, c.dst, c.degrees, c.flip};
    ASSERT_TRUE(eng::drawsTurned(t));
    EXPECT_TRUE(same(c.picture, t, 80, 72, frame.get(), {20, 14}, {0, 0, 120, 100}));
  }
  // And a spread of everything at once.
  std::uniform_real_distribution<float> pos(-30, 70), size(0.2f, 70), angle(-400, 400);
  for (int i = 0; i < 400; ++i) {
    SDL_Surface* p = i % 2 ? star.get() : sheet.get();
    SDL_Rect src{int(rng() % 8), int(rng() % 8), 0, 0};
    src.w = 1 + int(rng() % uint32_t(p->w - src.x));
    src.h = 1 + int(rng() % uint32_t(p->h - src.y));
    eng::Color4B tint{uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), uint8_t(rng())};
    if (i % 4 == 0) tint = {255, 255, 255, 255};
    TurnedCopy t{src, tint, {pos(rng), pos(rng), size(rng), size(rng)}, angle(rng), i % 5 == 0};
    if (!eng::drawsTurned(t)) continue;
    // The box partly off the frame or under a clip now and then.
    const SDL_Point at{int(rng() % 80) - 30, int(rng() % 70) - 25};
    const SDL_Rect clip = i % 3 ? SDL_Rect{0, 0, 120, 100} : SDL_Rect{30, 20, 50, 40};
    ASSERT_TRUE(same(p, t, 80, 72, frame.get(), at, clip)) << "case " << i;
  }
}

TEST(TurnedCopy, WholeQuarterTurnsAndFarOffQuadsAreLeftToSdl) {
  for (double d : {0.0, 90.0, -180.0, 270.0, 720.0})
    EXPECT_FALSE(eng::drawsTurned(TurnedCopy{{0, 0, 4, 4}, {}, {0, 0, 4, 4}, d, false})) << d;
  EXPECT_TRUE(eng::drawsTurned(TurnedCopy{{0, 0, 4, 4}, {}, {0, 0, 4, 4}, 90.5, false}));
  const SDL_FRect far[] = {{0, 0, 40000, 4}, {0, 0, 4, 1e9f}, {-1e7f, 0, 4, 4}, {0, 3e5f, 4, 4}};
  for (const SDL_FRect& d : far)
    EXPECT_FALSE(eng::drawsTurned(TurnedCopy{{0, 0, 4, 4}, {}, d, 30, false}))
        << d.x << "," << d.y << " " << d.w << "x" << d.h;
}

}  // namespace
