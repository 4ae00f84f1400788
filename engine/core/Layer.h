// Scenes, layers and colour layers. They ignore their anchor: their position is their origin.
#pragma once
#include "engine/core/Node.h"

namespace eng {

class Scene : public Node {
 public:
  Scene();
  static Ptr<Scene> create();
  bool init() override;
};

class Layer : public Node {
 public:
  Layer();
  static Ptr<Layer> create();
  bool init() override;  // window-sized
};

// A layer filled with one colour; window-sized unless a size is given.
class LayerColor : public Layer {
 public:
  static Ptr<LayerColor> create(Color4B c);
  static Ptr<LayerColor> create(Color4B c, float width, float height);
  bool init() override;
  virtual bool initWithColor(Color4B c);
  virtual bool initWithColor(Color4B c, float width, float height);
  void draw(Renderer& r, const Affine& toWorld) override;
};

}  // namespace eng
