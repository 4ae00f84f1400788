// Window placement rules; plain arithmetic, so they are tested without a display.
#include "engine/sdl/SdlWindowPlacement.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// How much of the window's top strip must lie on a display for the player to grab it.
constexpr int kGripW = 80, kGripH = 24;

int overlap(int a0, int a1, int b0, int b1) {
  return std::max(0, std::min(a1, b1) - std::max(a0, b0));
}

// A window larger than the display it is on, shrunk to fit it and moved inside.
ScreenRect fittedInside(ScreenRect r, const ScreenRect& area) {
  if (r.w <= area.w && r.h <= area.h) return r;
  const double s = std::min(static_cast<double>(area.w) / r.w, static_cast<double>(area.h) / r.h);
  r.w = std::max(1, static_cast<int>(std::floor(r.w * s)));
  r.h = std::max(1, static_cast<int>(std::floor(r.h * s)));
  r.x = std::clamp(r.x, area.x, area.x + area.w - r.w);
  r.y = std::clamp(r.y, area.y, area.y + area.h - r.h);
  return r;
}

}  // namespace

ScreenRect firstWindowRect(const ScreenRect& usable, Size design) {
  const double shape = design.height > 0 ? design.width / design.height : 9.0 / 16;
  double h = std::floor(usable.h * kFirstWindowShare);
  double w = std::floor(h * shape);
  if (w > usable.w) {
    w = usable.w;
    h = std::floor(w / shape);
  }
  ScreenRect r;
  r.w = std::max(kMinWindowW, static_cast<int>(w));
  r.h = std::max(kMinWindowH, static_cast<int>(h));
  r.x = usable.x + (usable.w - r.w) / 2;
  r.y = usable.y + (usable.h - r.h) / 2;
  return r;
}

ScreenRect keptOnDisplay(const ScreenRect& wanted, const std::vector<ScreenRect>& usable,
                         Size design) {
  const ScreenRect primary = usable.empty() ? ScreenRect{0, 0, 1280, 800} : usable.front();
  if (wanted.w < kMinWindowW || wanted.h < kMinWindowH) return firstWindowRect(primary, design);
  for (const ScreenRect& d : usable) {
    const int gw = overlap(wanted.x, wanted.x + wanted.w, d.x, d.x + d.w);
    const int gh = overlap(wanted.y, wanted.y + kGripH, d.y, d.y + d.h);
    if (gw >= std::min(kGripW, wanted.w) && gh >= kGripH) return fittedInside(wanted, d);
  }
  return firstWindowRect(primary, design);
}

}  // namespace eng
