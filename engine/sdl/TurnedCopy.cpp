// drawTurned: one pass over the turned copy's bounding box, each pixel mapped back to the scaled
// rectangle and from there to the picture, in the same fixed-point steps as SDL takes.
#include "engine/sdl/TurnedCopy.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/sdl/Blend.h"

namespace eng {

namespace {

using blend::div255;
using blend::mix;

// The turned copy's box relative to the upright rectangle, and the sine and cosine SDL steps by.
struct Turn {
  SDL_Rect box;
  double cosine, sine;
};

Turn turnOf(int w, int h, double degrees, float cx, float cy) {
  const double rad = degrees * (M_PI / 180.0);
  const double s = std::sin(rad), c = std::cos(rad);
  // The corners of the box are the centres of the rectangle's corner pixels.
  const double l = 0.5 - cx, r = w - 0.5 - cx, up = 0.5 - cy, down = h - 0.5 - cy;
  const double xs[4] = {l, r, r, l};
  const double ys[4] = {up, up, down, down};
  double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
  for (int i = 0; i < 4; ++i) {
    const double x = xs[i] * c - ys[i] * s, y = xs[i] * s + ys[i] * c;
    x0 = std::min(x0, x);
    x1 = std::max(x1, x);
    y0 = std::min(y0, y);
    y1 = std::max(y1, y);
  }
  Turn t;
  t.box.x = static_cast<int>(std::floor(x0 + cx));
  t.box.y = static_cast<int>(std::floor(y0 + cy));
  t.box.w = static_cast<int>(std::ceil(x1 + cx)) - t.box.x;
  t.box.h = static_cast<int>(std::ceil(y1 + cy)) - t.box.y;
  // Sampling walks from the output back to the source: the opposite turn.
  t.sine = -s;
  t.cosine = c;
  return t;
}

}  // namespace

bool drawsTurned(const TurnedCopy& t) {
  // Sizes and places far beyond any screen would overflow the 16.16 steps.
  constexpr float kFar = 16384;
  if (!(std::fabs(t.dst.x) < kFar && std::fabs(t.dst.y) < kFar && t.dst.w < kFar &&
        t.dst.h < kFar && std::fabs(t.degrees) < 1e6))
    return false;
  const int quarters = static_cast<int>(t.degrees / 90);
  return quarters != t.degrees / 90;
}

namespace {

// The steps k >= 0 for which start + k * step lies in [lo, hi], as [first, last] (first > last:
// none), in exact integer arithmetic so that the span holds the same pixels as testing each.
struct Span {
  int64_t first, last;
};
int64_t floorDiv(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}
int64_t ceilDiv(int64_t a, int64_t b) { return -floorDiv(-a, b); }
Span stepsWithin(int64_t start, int64_t step, int64_t lo, int64_t hi) {
  if (step == 0) return start >= lo && start <= hi ? Span{0, INT64_MAX} : Span{1, 0};
  if (step > 0) return {ceilDiv(lo - start, step), floorDiv(hi - start, step)};
  return {ceilDiv(hi - start, step), floorDiv(lo - start, step)};
}

// Where each column and row of the scaled rectangle samples the picture.
struct Sampling {
  std::vector<int32_t> column;       // picture column of each scaled column
  std::vector<const uint32_t*> row;  // picture row of each scaled row, mirrored when flipped
};

// n pixels of one output row from o on; (sdx, sdy) is where the first samples the scaled
// rectangle, in 16.16, and every one of them samples inside it.
template <bool kTinted, TurnedOnto kOnto>
void drawRun(uint32_t* __restrict o, int n, int sdx, int sdy, int icos, int isin,
             const Sampling& at, Color4B tint) {
  const int32_t* __restrict column = at.column.data();
  const uint32_t* const* __restrict row = at.row.data();
  const uint32_t mr = tint.r, mg = tint.g, mb = tint.b, ma = tint.a;
  for (int i = 0; i < n; ++i, sdx += icos, sdy += isin) {
    uint32_t p = row[sdy >> 16][column[sdx >> 16]];
    if constexpr (kTinted) {
      // Rounding down, as SDL modulates.
      p = div255((p >> 24) * ma) << 24 | div255((p >> 16 & 0xFF) * mr) << 16 |
          div255((p >> 8 & 0xFF) * mg) << 8 | div255((p & 0xFF) * mb);
    }
    if constexpr (kOnto == TurnedOnto::Clear) {
      o[i] = p;
    } else {
      const uint32_t a = p >> 24;
      if (a == 255)
        o[i] = p;
      else if (a != 0)
        o[i] = mix<BlendRounding::Unencoded>(p, a, o[i]);
    }
  }
}

}  // namespace

SDL_Rect drawTurned(const SDL_Surface* picture, const TurnedCopy& t, SDL_Surface* out,
                    SDL_Point origin, SDL_Rect clip, TurnedOnto onto) {
  SDL_Rect written{0, 0, 0, 0};
  // SDL takes only the part of the rectangle inside the picture, scaled to the whole quad.
  SDL_Rect src;
  const SDL_Rect whole{0, 0, picture->w, picture->h};
  if (!SDL_IntersectRect(&t.src, &whole, &src)) return written;
  // SDL keeps whole pixels of the upright rectangle (its corner and size cut towards zero) but
  // turns about the exact centre.
  const int left = static_cast<int>(t.dst.x), top = static_cast<int>(t.dst.y);
  const int w = static_cast<int>(t.dst.w), h = static_cast<int>(t.dst.h);
  if (w <= 0 || h <= 0) return written;
  const float cx = t.dst.w / 2.0f, cy = t.dst.h / 2.0f;
  const Turn turn = turnOf(w, h, t.degrees, cx, cy);

  const int isin = static_cast<int>(turn.sine * 65536.0);
  const int icos = static_cast<int>(turn.cosine * 65536.0);
  const int fx = static_cast<int>(cx * 65536.0), fy = static_cast<int>(cy * 65536.0);
  constexpr int kHalf = 1 << 15;

  // Where the turned box lands in `out`, clipped.
  const SDL_Rect bounds{0, 0, out->w, out->h};
  if (!SDL_IntersectRect(&clip, &bounds, &clip)) return written;
  const int ox = origin.x + left + turn.box.x, oy = origin.y + top + turn.box.y;
  const int xa = std::max(clip.x, ox), xb = std::min(clip.x + clip.w, ox + turn.box.w);
  const int ya = std::max(clip.y, oy), yb = std::min(clip.y + clip.h, oy + turn.box.h);
  if (xa >= xb || ya >= yb) return written;
  written = {xa, ya, xb - xa, yb - ya};

  // Nearest sampling of the scaled rectangle: 16.16 steps starting half a step in.
  const uint32_t incx = (uint32_t(src.w) << 16) / uint32_t(w);
  const uint32_t incy = (uint32_t(src.h) << 16) / uint32_t(h);
  thread_local Sampling at;
  at.column.resize(static_cast<size_t>(w));
  at.row.resize(static_cast<size_t>(h));
  for (int i = 0; i < w; ++i)
    at.column[static_cast<size_t>(i)] =
        src.x + static_cast<int>((uint32_t(i) * incx + incx / 2) >> 16);
  const auto* pix = static_cast<const uint8_t*>(picture->pixels);
  for (int j = 0; j < h; ++j) {
    const int scaled = t.flip ? h - 1 - j : j;
    const int py = src.y + static_cast<int>((uint32_t(scaled) * incy + incy / 2) >> 16);
    at.row[static_cast<size_t>(j)] =
        reinterpret_cast<const uint32_t*>(pix + static_cast<size_t>(py) * picture->pitch);
  }

  auto* dst = static_cast<uint8_t*>(out->pixels);
  const bool tinted = !(t.tint == Color4B{255, 255, 255, 255});
  auto run = tinted ? (onto == TurnedOnto::Blend ? drawRun<true, TurnedOnto::Blend>
                                                 : drawRun<true, TurnedOnto::Clear>)
                    : (onto == TurnedOnto::Blend ? drawRun<false, TurnedOnto::Blend>
                                                 : drawRun<false, TurnedOnto::Clear>);
  for (int y = ya; y < yb; ++y) {
    const int row = y - oy;
    // Each row starts at the box's left edge and steps by whole fixed-point increments, also
    // over the part cut off by the output's edge, so the same samples fall as in an uncut copy.
    const double sx0 = turn.box.x + 0.5 - cx;
    const double sy0 = turn.box.y + row + 0.5 - cy;
    const int sdx = static_cast<int>((icos * sx0 - isin * sy0) + fx - kHalf) + (xa - ox) * icos;
    const int sdy = static_cast<int>((isin * sx0 + icos * sy0) + fy - kHalf) + (xa - ox) * isin;
    // The pixels whose samples fall inside the scaled rectangle.
    const Span sx = stepsWithin(sdx, icos, 0, (int64_t(w) << 16) - 1);
    const Span sy = stepsWithin(sdy, isin, 0, (int64_t(h) << 16) - 1);
    const int64_t k0 = std::max({sx.first, sy.first, int64_t(0)});
    const int64_t k1 = std::min({sx.last, sy.last, int64_t(xb - xa - 1)});
    if (k0 > k1) continue;
    auto* o = reinterpret_cast<uint32_t*>(dst + static_cast<size_t>(y) * out->pitch) + xa + k0;
    run(o, static_cast<int>(k1 - k0 + 1), sdx + static_cast<int>(k0) * icos,
        sdy + static_cast<int>(k0) * isin, icos, isin, at, t.tint);
  }
  return written;
}

}  // namespace eng
