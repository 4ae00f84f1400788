// Comparing two pictures of one screen taken at different sizes: both are averaged down to the
// same coarse grid, so scaling and filtering differences vanish while another screen does not.
#pragma once
#include <SDL.h>

#include <string>

namespace shotcompare {

struct Difference {
  double aspect = 0;    // relative difference of the two width/height ratios
  double mean = 0;      // mean absolute difference of the cells' channels, 0..255
  double badCells = 0;  // share of cells whose worst channel differs by more than kBadCell
  double spread = 0;    // standard deviation of the first picture's cells: 0 means a blank picture
};

inline constexpr int kGridWidth = 36, kGridHeight = 64;
inline constexpr double kBadCell = 64;

struct Tolerance {
  double aspect = 0.03;
  double mean = 12;
  double badCells = 0.05;
  double minSpread = 8;
};

// Compares `a` and `b` (any pixel format).
Difference compare(SDL_Surface* a, SDL_Surface* b);

// True when `d` is within `t`; else `why` says which figure is out.
bool sameScreen(const Difference& d, const Tolerance& t, std::string& why);

}  // namespace shotcompare
