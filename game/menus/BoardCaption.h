// Which level a board is: "第一章 第3关" on the idiom boards, "第一卷 第3首" on the verse board, a
// small label in a corner of the play screen that nothing else uses. Shown again for each level.
#pragma once
#include "engine/core/Node.h"
#include "engine/services/Graphics.h"

class BoardCaption {
 public:
  static constexpr int kTag = 7320;
  // Puts (or updates) the caption of level `pass` of `chapter` of game `type` on `layer`.
  static void show(eng::Node* layer, int type, int chapter, int pass, eng::Vec2 at, float size,
                   eng::Color4B colour);
  static constexpr eng::Color4B kOnDark{255, 236, 190, 255};
  static constexpr eng::Color4B kOnLight{94, 64, 40, 255};
};
