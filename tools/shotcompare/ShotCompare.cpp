// Coarse-grid comparison of two screen pictures.
#include "tools/shotcompare/ShotCompare.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

namespace shotcompare {

namespace {

using Cell = std::array<double, 3>;

// Each cell is the mean colour of the pixels it covers; alpha is ignored (screens are opaque).
std::vector<Cell> grid(SDL_Surface* src) {
  // Stored row by row, 36 cells to a row and 64 rows, so cell (gx, gy) sits at gy * 36 + gx.
  std::vector<Cell> cells(kGridWidth * kGridHeight, Cell{0, 0, 0});
  // RGBA32 puts the bytes in the order R, G, B, A on any byte order, which the plain indexing
  // below relies on. If conversion fails the grid stays all zero; for the reference that means
  // spread 0, which sameScreen rejects as blank.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_RGBA32, 0);
  if (!s) return cells;
  SDL_LockSurface(s);
  std::vector<int> counts(cells.size(), 0);
  for (int y = 0; y < s->h; ++y) {
    // Rows are stepped by pitch, in bytes, because a surface may pad its rows beyond width * 4.
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    // Integer scaling spreads the rows over the grid: with a height of 1280, rows 0 to 19 fall in
    // grid row 0 and row 1279 in grid row 63.
    int gy = std::min(kGridHeight - 1, y * kGridHeight / s->h);
    for (int x = 0; x < s->w; ++x) {
      int gx = std::min(kGridWidth - 1, x * kGridWidth / s->w);
      Cell& c = cells[gy * kGridWidth + gx];
      for (int k = 0; k < 3; ++k) c[k] += row[x * 4 + k];
      ++counts[gy * kGridWidth + gx];
    }
  }
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  // A picture smaller than the grid leaves some cells without pixels; those stay black instead of
  // being divided by zero.
  for (size_t i = 0; i < cells.size(); ++i)
    if (counts[i])
      for (double& v : cells[i]) v /= counts[i];
  return cells;
}

}  // namespace

Difference compare(SDL_Surface* a, SDL_Surface* b) {
  Difference d;
  double ra = double(a->w) / a->h, rb = double(b->w) / b->h;
  // Relative to the first picture, so the order of arguments matters: 720x1280 against 720x1200
  // gives 0.5625 and 0.6, a difference of about 6.7%.
  d.aspect = std::abs(ra - rb) / ra;
  auto ga = grid(a), gb = grid(b);
  double sum = 0, bad = 0;
  Cell avg{0, 0, 0};
  for (size_t i = 0; i < ga.size(); ++i) {
    double worst = 0;
    for (int k = 0; k < 3; ++k) {
      double diff = std::abs(ga[i][k] - gb[i][k]);
      sum += diff;
      worst = std::max(worst, diff);
      avg[k] += ga[i][k] / ga.size();
    }
    // A cell counts once however many channels are off, and a difference of exactly kBadCell
    // doesn't count yet.
    if (worst > kBadCell) ++bad;
  }
  double var = 0;
  // Each channel is measured against its own mean, so a picture of one flat colour has no spread,
  // whatever the colour.
  for (const Cell& c : ga)
    for (int k = 0; k < 3; ++k) var += (c[k] - avg[k]) * (c[k] - avg[k]);
  d.mean = sum / (ga.size() * 3);
  d.badCells = bad / ga.size();
  d.spread = std::sqrt(var / (ga.size() * 3));
  return d;
}

bool sameScreen(const Difference& d, const Tolerance& t, std::string& why) {
  char buf[160];
  // Blankness is tested first, since two blank pictures would pass the other tests. Only the first
  // figure that is out gets reported, and `why` is left alone on success.
  if (d.spread < t.minSpread) {
    std::snprintf(buf, sizeof buf, "the reference is almost blank (spread %.1f)", d.spread);
  } else if (d.aspect > t.aspect) {
    std::snprintf(buf, sizeof buf, "the shapes differ (aspect off by %.1f%%)", d.aspect * 100);
  } else if (d.mean > t.mean) {
    std::snprintf(buf, sizeof buf, "mean difference %.1f is over %.1f", d.mean, t.mean);
  } else if (d.badCells > t.badCells) {
    std::snprintf(buf, sizeof buf, "%.1f%% of the cells differ, over %.1f%%", d.badCells * 100,
                  t.badCells * 100);
  } else {
    return true;
  }
  why = buf;
  return false;
}

}  // namespace shotcompare
