// The show-all policy: the design area scaled uniformly to fit the output, centred, with borders.
#pragma once
#include <algorithm>

#include "engine/core/Types.h"

namespace eng {

struct ShowAll {
  Size design{720, 1280};
  float scale = 1;
  float offsetX = 0, offsetY = 0;  // top-left corner of the design area, output pixels

  static ShowAll fit(Size design, int outW, int outH) {
    ShowAll v;
    v.design = design;
    if (design.width <= 0 || design.height <= 0 || outW <= 0 || outH <= 0) return v;
    v.scale = std::min(outW / design.width, outH / design.height);
    v.offsetX = (outW - design.width * v.scale) / 2;
    v.offsetY = (outH - design.height * v.scale) / 2;
    return v;
  }
  // Design points (origin bottom left, y up) to output pixels (origin top left, y down).
  Vec2 toPixels(Vec2 p) const {
    return {offsetX + p.x * scale, offsetY + (design.height - p.y) * scale};
  }
  Vec2 toDesign(Vec2 px) const {
    return {(px.x - offsetX) / scale, design.height - (px.y - offsetY) / scale};
  }
  bool insideDesign(Vec2 p) const {
    return p.x >= 0 && p.y >= 0 && p.x <= design.width && p.y <= design.height;
  }
};

}  // namespace eng
