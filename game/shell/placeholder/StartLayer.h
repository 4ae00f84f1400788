// Stand-in start menu until the real one lands in game/menus (then this file goes).
#pragma once
#include "engine/core/Layer.h"

class StartLayer : public eng::Layer {
 public:
  static eng::Ptr<StartLayer> create();
  bool init() override;
};
