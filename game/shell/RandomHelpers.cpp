// Shuffling and distinct draws over the C library's 48-bit generator, and its reseeding.
#include <cstdlib>
#include <utility>

#include "engine/core/Director.h"
#include "engine/services/Clock.h"
#include "shell/Helpers.h"

long g_lrand48() { return lrand48(); }

void g_randomArr(int* arr, int n) { g_randomArr(arr, n, g_lrand48); }

void g_getUnReaptRandNum(int range, int count, int* a) {
  g_getUnReaptRandNum(range, count, a, g_lrand48);
}

void g_randomArr(int* arr, int n, const RandomSource& rnd) {
  for (int i = 0; i < n; ++i) {
    const int j = i + static_cast<int>(rnd() % (n - i));
    std::swap(arr[i], arr[j]);
  }
}

void g_getUnReaptRandNum(int range, int count, int* a, const RandomSource& rnd) {
  for (int j = 0; j < count; ++j) {
    const int r = static_cast<int>(rnd() % (range - j));
    // Find the r-th number not drawn yet: skip past every earlier draw that is <= the candidate.
    int b = 0;
    for (;;) {
      int c = 0;
      for (int k = 0; k < j; ++k)
        if (a[k] <= r + b) ++c;
      if (c == b) break;
      b = c;
    }
    a[j] = r + b;
  }
}

void g_srandByClock() {
  if (eng::hasDirector()) srand48(static_cast<long>(eng::director().clock().nowSeconds()));
}
