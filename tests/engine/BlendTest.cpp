// The blended blit against SDL's own: a tinted copy blitted unencoded and run-length encoded must
// give the same frame to the bit, for any tint, source rectangle and clip.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "engine/sdl/Blend.h"

namespace {

using eng::BlendRounding;
using eng::BlendRuns;
using eng::Color4B;

SDL_Surface* argb(int w, int h) {
  return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
}

uint32_t& at(SDL_Surface* s, int x, int y) {
  return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) +
                                     static_cast<ptrdiff_t>(y) * s->pitch)[x];
}

// Pictures as the game's are: runs of clear, opaque and translucent pixels of any length (the
// long ones take the four-pixel steps, the short ones and the ends of rows the single ones).
SDL_Surface* picture(int w, int h, std::mt19937& rng) {
  SDL_Surface* s = argb(w, h);
  for (int y = 0; y < h; ++y) {
    uint32_t kind = 0, left = 0;
    for (int x = 0; x < w; ++x) {
      if (left-- == 0) kind = rng() % 3, left = rng() % 12;
      uint32_t v = rng();
      if (kind == 0) v &= 0x00FFFFFFu;  // clear
      if (kind == 1) v |= 0xFF000000u;  // opaque
      at(s, x, y) = v;
    }
  }
  return s;
}

SDL_Surface* frame(int w, int h, std::mt19937& rng) {
  SDL_Surface* s = argb(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) at(s, x, y) = rng() | (rng() % 2 ? 0xFF000000u : 0);
  return s;
}

// What the renderer did before: a copy with the tint applied, blended by SDL's blit.
void sdlBlend(SDL_Surface* pic, const SDL_Rect* from, SDL_Surface* onto, int x, int y,
              SDL_Rect clip, Color4B t, BlendRounding rounding) {
  SDL_Surface* copy = argb(pic->w, pic->h);
  SDL_SetSurfaceBlendMode(pic, SDL_BLENDMODE_NONE);
  SDL_SetSurfaceColorMod(pic, t.r, t.g, t.b);
  SDL_SetSurfaceAlphaMod(pic, t.a);
  ASSERT_EQ(SDL_BlitSurface(pic, nullptr, copy, nullptr), 0);
  SDL_SetSurfaceColorMod(pic, 255, 255, 255);
  SDL_SetSurfaceAlphaMod(pic, 255);
  SDL_SetSurfaceBlendMode(copy, SDL_BLENDMODE_BLEND);
  if (rounding == BlendRounding::Encoded) SDL_SetSurfaceRLE(copy, 1);
  SDL_SetClipRect(onto, &clip);
  SDL_Rect dst{x, y, 0, 0};
  SDL_Rect src = from ? *from : SDL_Rect{0, 0, pic->w, pic->h};
  ASSERT_EQ(SDL_BlitSurface(copy, &src, onto, &dst), 0);
  SDL_SetClipRect(onto, nullptr);
  SDL_FreeSurface(copy);
}

::testing::AssertionResult sameFrames(SDL_Surface* a, SDL_Surface* b) {
  int differ = 0;
  std::string first;
  for (int y = 0; y < a->h; ++y)
    for (int x = 0; x < a->w; ++x)
      if (at(a, x, y) != at(b, x, y) && differ++ == 0) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "first at (%d,%d): %08x, SDL %08x", x, y, at(a, x, y),
                      at(b, x, y));
        first = buf;
      }
  if (differ == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << differ << " pixels differ, " << first;
}

struct Case {
  const char* what;
  Color4B tint;
  bool whole;  // the whole picture, or the `from` rectangle
  SDL_Rect from;
  int x, y;
  SDL_Rect clip;
};

const Case kCases[] = {
    {"whole picture, untinted", {255, 255, 255, 255}, true, {}, 5, 7, {0, 0, 80, 60}},
    {"fading", {255, 255, 255, 97}, true, {}, 5, 7, {0, 0, 80, 60}},
    {"tinted", {255, 220, 120, 255}, true, {}, 5, 7, {0, 0, 80, 60}},
    {"tinted and fading", {40, 200, 255, 160}, true, {}, 5, 7, {0, 0, 80, 60}},
    {"sheet frame", {255, 255, 255, 255}, false, {9, 11, 21, 17}, 30, 20, {0, 0, 80, 60}},
    {"frame reaching past the sheet",
     {255, 255, 255, 200},
     false,
     {-4, 30, 30, 40},
     2,
     3,
     {0, 0, 80, 60}},
    {"off the frame's corners", {255, 255, 255, 255}, true, {}, -9, 40, {0, 0, 80, 60}},
    {"inside a clip", {200, 255, 255, 255}, true, {}, 5, 7, {12, 10, 20, 9}},
    {"clipped away", {255, 255, 255, 255}, true, {}, 5, 7, {70, 50, 0, 0}},
};

TEST(BlendTest, MatchesSdlBlitsBitForBit) {
  std::mt19937 rng(20261223);
  SDL_Surface* pic = picture(37, 33, rng);
  const BlendRuns runs(*pic);
  for (const Case& c : kCases)
    for (BlendRounding rounding : {BlendRounding::Unencoded, BlendRounding::Encoded})
      for (bool withRuns : {false, true}) {
        SCOPED_TRACE(std::string(c.what) + (rounding == BlendRounding::Encoded ? ", encoded" : "") +
                     (withRuns ? ", with runs" : ""));
        std::mt19937 frameRng(7);
        SDL_Surface* ours = frame(80, 60, frameRng);
        SDL_Surface* sdl = SDL_ConvertSurface(ours, ours->format, 0);
        ASSERT_TRUE(eng::blendPicture(*pic, withRuns ? &runs : nullptr, c.whole ? nullptr : &c.from,
                                      *ours, c.x, c.y, c.clip, c.tint, rounding));
        sdlBlend(pic, c.whole ? nullptr : &c.from, sdl, c.x, c.y, c.clip, c.tint, rounding);
        EXPECT_TRUE(sameFrames(ours, sdl));
        SDL_FreeSurface(ours);
        SDL_FreeSurface(sdl);
      }
  SDL_FreeSurface(pic);
}

// A picture shrunk to a size of the moment (a pop-in growing) against SDL's software renderer
// drawing the same untinted quad: where its edges fall between pixels, odd and tiny sizes, and the
// toast's panel on its way in.
TEST(BlendTest, ShrunkPicturesMatchSdlsQuadsBitForBit) {
  struct Shrink {
    int w, h;                   // the picture
    float x, y, width, height;  // the quad's upper-left corner and size in frame pixels
  } cases[] = {
      {710, 104, 40.5f, 413.2f, 639.f, 93.6f},
      {710, 104, 283.1f, 448.7f, 153.8f, 22.6f},
      {133, 41, 296.78f, 380.91f, 63.31f, 19.52f},
      {21, 59, 26.48f, 87.82f, 6.28f, 17.65f},
      {40, 30, 10.f, 20.f, 20.f, 15.f},
      {40, 30, 10.5f, 20.5f, 38.75f, 29.25f},
      {9, 7, 3.99f, 5.01f, 2.2f, 1.9f},
  };
  std::mt19937 rng(1223);
  for (const Shrink& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " at " + std::to_string(c.x) +
                 "," + std::to_string(c.y));
    SDL_Surface* pic = picture(c.w, c.h, rng);
    SDL_Surface* ours = frame(720, 600, rng);
    SDL_Surface* sdl = SDL_ConvertSurface(ours, ours->format, 0);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(sdl);
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, pic);
    ASSERT_NE(t, nullptr);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    // Lower-left, lower-right, upper-right, upper-left, as the renderer makes its quads.
    const float x1 = c.x + c.width, y1 = c.y + c.height;
    const SDL_FPoint corner[4] = {{c.x, y1}, {x1, y1}, {x1, c.y}, {c.x, c.y}};
    const SDL_FPoint uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {corner[i], {255, 255, 255, 255}, uv[i]};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    ASSERT_EQ(SDL_RenderGeometry(r, t, v, 4, idx, 6), 0);
    SDL_RenderFlush(r);
    const SDL_Rect to{static_cast<int>(c.x), static_cast<int>(c.y),
                      static_cast<int>(x1) - static_cast<int>(c.x),
                      static_cast<int>(y1) - static_cast<int>(c.y)};
    ASSERT_TRUE(eng::blendShrunk(*pic, *ours, to));
    EXPECT_TRUE(sameFrames(ours, sdl));
    SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(sdl);
    SDL_FreeSurface(ours);
    SDL_FreeSurface(pic);
  }
}

// Every channel value and alpha under every tint level: the rounding of the modulation and of both
// blends, exhaustively over one row of all 256 values onto a mid-grey frame.
TEST(BlendTest, EveryValueUnderEveryTint) {
  SDL_Surface* pic = argb(256, 2);
  for (int x = 0; x < 256; ++x) {
    const auto v = static_cast<uint32_t>(x);
    at(pic, x, 0) = v << 24 | v << 16 | (255 - v) << 8 | v;
    at(pic, x, 1) = (255 - v) << 24 | v << 16 | v << 8 | (255 - v);
  }
  const BlendRuns runs(*pic);
  int failures = 0;
  for (int m = 0; m < 256 && failures < 3; ++m)
    for (BlendRounding rounding : {BlendRounding::Unencoded, BlendRounding::Encoded}) {
      const auto u = static_cast<uint8_t>(m);
      const Color4B tint{u, static_cast<uint8_t>(255 - m), u, u};
      SDL_Surface* ours = argb(256, 2);
      SDL_FillRect(ours, nullptr, 0xFF808080u);
      SDL_Surface* sdl = SDL_ConvertSurface(ours, ours->format, 0);
      const SDL_Rect all{0, 0, 256, 2};
      ASSERT_TRUE(eng::blendPicture(*pic, &runs, nullptr, *ours, 0, 0, all, tint, rounding));
      sdlBlend(pic, nullptr, sdl, 0, 0, all, tint, rounding);
      const auto same = sameFrames(ours, sdl);
      if (!same) ++failures;
      EXPECT_TRUE(same) << "tint level " << m;
      SDL_FreeSurface(ours);
      SDL_FreeSurface(sdl);
    }
  SDL_FreeSurface(pic);
}

// Colour fills (dimmers, fades): every frame value under every alpha, also in the odd pixels at
// a row's end, against the formula itself.
TEST(BlendTest, FillsBlendEveryValueByTheFormula) {
  SDL_Surface* onto = argb(256, 1);
  int failures = 0;
  for (const Color4B colour :
       {Color4B{56, 56, 56, 0}, Color4B{0, 0, 0, 0}, Color4B{255, 200, 7, 0}})
    for (int a = 0; a < 256 && failures < 3; ++a) {
      for (int x = 0; x < 256; ++x) {
        const auto v = static_cast<uint32_t>(x);
        at(onto, x, 0) = (v * 3 & 0xFFu) << 24 | v << 16 | (255 - v) << 8 | (v * 7 & 0xFFu);
      }
      Color4B c = colour;
      c.a = static_cast<uint8_t>(a);
      const SDL_Rect r{1, 0, 255, 1};
      ASSERT_TRUE(eng::blendFill(*onto, r, c));
      for (int x = 0; x < 256; ++x) {
        const auto v = static_cast<uint32_t>(x);
        uint32_t want = (v * 3 & 0xFFu) << 24 | v << 16 | (255 - v) << 8 | (v * 7 & 0xFFu);
        if (x > 0) {
          auto ch = [&](uint32_t d, uint32_t s) {
            const uint32_t m = d * (255 - uint32_t(a)) + s * uint32_t(a);
            return (m + (m >> 8) + 128) >> 8;
          };
          want = 0xFF000000u | ch(v, c.r) << 16 | ch(255 - v, c.g) << 8 | ch(v * 7 & 0xFFu, c.b);
        }
        if (at(onto, x, 0) != want && failures++ < 3)
          ADD_FAILURE() << "alpha " << a << " at " << x << ": " << std::hex << at(onto, x, 0)
                        << " want " << want;
      }
    }
  SDL_FreeSurface(onto);
}

TEST(BlendTest, RefusesEncodedOrOtherFormats) {
  SDL_Surface* pic = argb(4, 4);
  SDL_Surface* onto = argb(8, 8);
  SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 24, SDL_PIXELFORMAT_RGB24);
  const SDL_Rect all{0, 0, 8, 8};
  EXPECT_FALSE(
      eng::blendPicture(*pic, nullptr, nullptr, *rgb, 0, 0, all, {}, BlendRounding::Encoded));
  SDL_SetSurfaceBlendMode(pic, SDL_BLENDMODE_BLEND);
  SDL_SetSurfaceRLE(pic, 1);
  ASSERT_EQ(SDL_BlitSurface(pic, nullptr, onto, nullptr), 0);  // encodes it
  EXPECT_FALSE(
      eng::blendPicture(*pic, nullptr, nullptr, *onto, 0, 0, all, {}, BlendRounding::Encoded));
  SDL_FreeSurface(rgb);
  SDL_FreeSurface(onto);
  SDL_FreeSurface(pic);
}

}  // namespace
