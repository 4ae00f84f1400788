// The screenshot comparison CI uses to tell a window showing the start menu from one that does not.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "tools/shotcompare/ShotCompare.h"

namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// Calls the painter once per pixel with x and y as fractions of the width and height, from 0 up to
// but not including 1, so one painter gives the same picture at any size.
SurfacePtr paint(int w, int h, const std::function<SDL_Color(float, float)>& at) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32),
               SDL_FreeSurface);
  auto* px = static_cast<Uint8*>(s->pixels);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      SDL_Color c = at(float(x) / w, float(y) / h);
      // Rows are stepped by pitch because SDL may pad them. RGBA32 names the byte order, so red
      // comes first on either endianness; alpha is set to 255 whatever the painter returned.
      Uint8* p = px + y * s->pitch + x * 4;
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
    }
  return s;
}

// A menu-like screen: a cream page, a red disc, three coloured bars.
SDL_Color menu(float x, float y) {
  if ((x - 0.7f) * (x - 0.7f) + (y - 0.3f) * (y - 0.3f) * 0.3f < 0.015f) return {210, 90, 70, 255};
  // The bars start at 0.56, 0.64 and 0.72 of the height, each 0.06 tall with a 0.02 gap. The first
  // is green, the other two red.
  for (int i = 0; i < 3; ++i)
    if (x > 0.22f && x < 0.78f && y > 0.56f + i * 0.08f && y < 0.62f + i * 0.08f)
      return i == 0 ? SDL_Color{60, 150, 120, 255} : SDL_Color{200, 70, 60, 255};
  return {245, 237, 218, 255};
}

// Null rectangles stretch the whole source over the whole target without keeping its proportions,
// which the landscape case relies on.
SurfacePtr scaled(SDL_Surface* src, int w, int h) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32),
               SDL_FreeSurface);
  SDL_BlitScaled(src, nullptr, s.get(), nullptr);
  return s;
}

TEST(ShotCompareTest, SameScreenAtAnySizeOtherScreensNot) {
  SurfacePtr ref = paint(720, 1280, menu);
  struct Case {
    const char* name;
    SurfacePtr shot;
    bool same;
  };
  Case cases[] = {
      {"itself", paint(720, 1280, menu), true},
      {"scaled window", scaled(ref.get(), 540, 960), true},
      {"small window", scaled(ref.get(), 270, 480), true},
      {"slightly later frame",
       paint(540, 960,
             [](float x, float y) {
               // The black corner covers 0.05 x 0.05, or 0.25% of the picture: a small change that
               // must still pass.
               return x < 0.05f && y < 0.05f ? SDL_Color{0, 0, 0, 255} : menu(x, y);
             }),
       true},
      {"another screen", paint(720, 1280, [](float x, float y) { return menu(1 - x, 1 - y); }),
       false},
      {"black window",
       paint(540, 960,
             [](float, float) {
               return SDL_Color{0, 0, 0, 255};
             }),
       false},
      {"landscape window", scaled(ref.get(), 960, 540), false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto d = shotcompare::compare(ref.get(), c.shot.get());
    std::string why;
    EXPECT_EQ(shotcompare::sameScreen(d, {}, why), c.same) << why;
  }
}

// A blank picture matches itself perfectly, yet must be refused, or a black reference would accept
// a black window.
TEST(ShotCompareTest, BlankReferenceProvesNothing) {
  SurfacePtr blank = paint(720, 1280, [](float, float) { return SDL_Color{0, 0, 0, 255}; });
  std::string why;
  EXPECT_FALSE(shotcompare::sameScreen(shotcompare::compare(blank.get(), blank.get()), {}, why));
  // Checks that the refusal came from the blank test and not from some other limit.
  EXPECT_NE(why.find("blank"), std::string::npos) << why;
}

}  // namespace
