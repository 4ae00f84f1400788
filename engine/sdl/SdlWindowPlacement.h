// Where a desktop window opens: the first time, as large as the design's shape allows on the
// display; later, where the player left it, as long as that is on a display still connected.
#pragma once
#include <vector>

#include "engine/core/Types.h"

namespace eng {

// Screen units, origin at the top left of the desktop (as SDL reports displays).
struct ScreenRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const ScreenRect&) const = default;
};

// Below this a window cannot show the game and is taken as never placed.
inline constexpr int kMinWindowW = 90, kMinWindowH = 160;
// Share of the usable height the first window takes, leaving room for the title bar and panels.
inline constexpr double kFirstWindowShare = 0.9;

// The largest window of the design's shape within 90 % of the usable height (and the usable
// width), centred in `usable`.
ScreenRect firstWindowRect(const ScreenRect& usable, Size design);

// `wanted` kept on one of the `usable` display areas (the first is the primary): left as it is
// when a grip of its top edge (where the title bar is) lies on a display, even if the rest hangs
// off it; otherwise, or when it is too small to be a window, the first window of the primary
// display. A window larger than its display is shrunk to fit it, keeping its shape, and moved
// inside it.
ScreenRect keptOnDisplay(const ScreenRect& wanted, const std::vector<ScreenRect>& usable,
                         Size design);

}  // namespace eng
