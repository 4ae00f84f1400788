// KeyWalk: one arrow at a time, looking at the frame after each.
#include "KeyWalk.h"

#include <cmath>
#include <limits>
#include <set>

namespace xxlplayer {

namespace {

float dist2(Point a, Point b) {
  const float dx = a.first - b.first, dy = a.second - b.second;
  return dx * dx + dy * dy;
}

Point nearest(Point p, const std::vector<Point>& tiles) {
  Point best = p;
  float d = std::numeric_limits<float>::max();
  for (const Point& t : tiles)
    if (dist2(p, t) < d) {
      d = dist2(p, t);
      best = t;
    }
  return best;
}

}  // namespace

bool keyFrame(const SceneDump& d, Point& at) {
  if (d.nodes().empty() || d.at(0).children.empty()) return false;
  const int layer = d.at(0).children.front();
  const int f = d.child(layer, byClass("KeyFocus"));
  if (f < 0 || !d.at(f).visible) return false;
  at = {d.at(f).x, d.at(f).y};
  return true;
}

bool keyToTile(GameProcess& game, SceneDump& scene, Point target, const std::vector<Point>& tiles,
               const std::string& press, std::string& error) {
  Point at;
  if (!game.dump({}, scene, error)) return false;
  // The first key only shows the frame.
  if (!keyFrame(scene, at) && (!game.dump({"key right"}, scene, error) || !keyFrame(scene, at))) {
    error = "the focus frame does not show after a key";
    return false;
  }
  std::set<Point> visited;
  for (int step = 0; step < 60; ++step) {
    const Point now = nearest(at, tiles);
    if (dist2(now, at) >= 1) {
      // On no tile in play (one matched and fading): an arrow brings the frame back to the board.
      if (!game.dump({"key right"}, scene, error)) return false;
      if (!keyFrame(scene, at)) {
        error = "the focus frame went away";
        return false;
      }
      continue;
    }
    if (dist2(now, target) < 1) return game.send({"key " + press}, error);
    const float dx = target.first - now.first, dy = target.second - now.second;
    const std::string h = dx > 0 ? "key right" : "key left";
    const std::string v = dy > 0 ? "key up" : "key down";
    // Up or down to the target's row, then along it (the arrows go row by row); the other way
    // once the walk comes back to a tile it has left.
    bool wide = std::fabs(dy) < 2;
    if (visited.count(now)) wide = !wide;
    visited.insert(now);
    Point after;
    if (!game.dump({wide ? h : v}, scene, error)) return false;
    if (!keyFrame(scene, after)) {
      error = "the focus frame went away";
      return false;
    }
    if (dist2(after, at) < 1) {
      if (!game.dump({wide ? v : h}, scene, error)) return false;
      if (!keyFrame(scene, after) || dist2(after, at) < 1) {
        error = "the focus frame cannot get from (" + std::to_string(now.first) + ", " +
                std::to_string(now.second) + ") to (" + std::to_string(target.first) + ", " +
                std::to_string(target.second) + ")";
        return false;
      }
    }
    at = after;
  }
  error = "the focus frame did not reach its tile in 60 keys";
  return false;
}

}  // namespace xxlplayer
