// What a player sees of a set of pieces on screen: each wholly inside an area (the window, the
// panel it belongs to) and none covering another.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Node.h"

namespace testsupport {

// The node's content rectangle in window points.
inline eng::Rect worldRect(const eng::Node* n) {
  const eng::Size s = n->getContentSize();
  const eng::Vec2 a = n->convertToWorldSpace({0, 0});
  const eng::Vec2 b = n->convertToWorldSpace({s.width, s.height});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

inline bool inside(const eng::Rect& r, const eng::Rect& area) {
  constexpr float e = 0.01f;
  return r.minX() >= area.minX() - e && r.maxX() <= area.maxX() + e &&
         r.minY() >= area.minY() - e && r.maxY() <= area.maxY() + e;
}

inline bool overlap(const eng::Rect& a, const eng::Rect& b) {
  constexpr float e = 0.01f;
  return a.minX() < b.maxX() - e && b.minX() < a.maxX() - e && a.minY() < b.maxY() - e &&
         b.minY() < a.maxY() - e;
}

// Every piece inside `area`, no two overlapping (touching edges is allowed).
inline void expectInsideAndApart(const std::vector<const eng::Node*>& pieces, const eng::Rect& area,
                                 const std::string& what) {
  for (size_t i = 0; i < pieces.size(); ++i) {
    const eng::Rect r = worldRect(pieces[i]);
    EXPECT_TRUE(inside(r, area)) << what << " " << i << " at (" << r.minX() << ", " << r.minY()
                                 << ") sticks out";
    for (size_t j = i + 1; j < pieces.size(); ++j)
      EXPECT_FALSE(overlap(r, worldRect(pieces[j]))) << what << " " << i << " covers " << j;
  }
}

}  // namespace testsupport
