// Keyboard play through the driver: the arrow keys walk the play screen's focus frame (the
// dump's KeyFocus) onto a tile, as a player watching the screen would, and a key presses it.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "GameProcess.h"
#include "SceneDump.h"

namespace xxlplayer {

using Point = std::pair<float, float>;

// The frame of the screen's layer, when it is shown: its centre into `at`.
bool keyFrame(const SceneDump& d, Point& at);

// Walks the frame onto the tile centred at `target`, then sends "key <press>". `tiles` are the
// centres of the tiles the frame can stand on (the frame's tile is the nearest one). False with
// `error` when the frame cannot get there.
bool keyToTile(GameProcess& game, SceneDump& scene, Point target, const std::vector<Point>& tiles,
               const std::string& press, std::string& error);

}  // namespace xxlplayer
