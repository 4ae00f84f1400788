// The short toast a tap on something locked shows ("完成上一关后解锁"): a line of text on the dark
// toast panel that grows in over the screen, stays a moment and fades. A new one replaces the last.
#pragma once
#include <string>

#include "engine/core/Node.h"

class LockedToast {
 public:
  static constexpr int kTag = 7310;
  static constexpr int kZ = 900;
  // Shows the dictionary text under `key` on `layer`.
  static void show(eng::Node* layer, const std::string& key);
};
