// Scenes, layers and colour layers: window-sized nodes placed by their lower-left corner.
#include "engine/core/Layer.h"

#include "engine/core/Director.h"
#include "engine/services/Graphics.h"

namespace eng {

namespace {

// The fixed size lets layers be built before a director exists.
Size windowSize() { return hasDirector() ? director().getWinSize() : Size(720, 1280); }

}  // namespace

// With the anchor ignored, the position places the lower-left corner, and the anchor serves just
// as the pivot for scale and rotation.
Scene::Scene() { ignoreAnchor_ = true; }

Ptr<Scene> Scene::create() { return makeNode<Scene>(); }

bool Scene::init() {
  setAnchorPoint({0, 0});
  setContentSize(windowSize());
  return true;
}

Layer::Layer() { ignoreAnchor_ = true; }

Ptr<Layer> Layer::create() { return makeNode<Layer>(); }

bool Layer::init() {
  setAnchorPoint({0, 0});
  setContentSize(windowSize());
  return true;
}

Ptr<LayerColor> LayerColor::create(Color4B c) {
  auto l = std::make_shared<LayerColor>();
  return l->initWithColor(c) ? l : nullptr;
}

Ptr<LayerColor> LayerColor::create(Color4B c, float width, float height) {
  auto l = std::make_shared<LayerColor>();
  return l->initWithColor(c, width, height) ? l : nullptr;
}

// A plain init gives opacity 0, so draw() skips the layer until a colour or opacity is set.
bool LayerColor::init() { return initWithColor(Color4B{0, 0, 0, 0}); }

bool LayerColor::initWithColor(Color4B c) {
  Size s = windowSize();
  // Goes through the virtual sized overload, so a subclass that overrides that one is reached from
  // both.
  return initWithColor(c, s.width, s.height);
}

bool LayerColor::initWithColor(Color4B c, float width, float height) {
  // Not the virtual init(): subclasses call this from their own init().
  if (!Layer::init()) return false;
  setColor({c.r, c.g, c.b});
  setOpacity(c.a);
  // Must come after Layer::init(), which sets the window's size and would overwrite this one.
  setContentSize({width, height});
  return true;
}

void LayerColor::draw(Renderer& r, const Affine& toWorld) {
  if (opacity_ == 0 || contentSize_.width <= 0 || contentSize_.height <= 0) return;
  r.fillRect(toWorld, contentSize_, Color4B{color_.r, color_.g, color_.b, opacity_});
}

}  // namespace eng
