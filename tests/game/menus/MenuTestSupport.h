// Helpers for the menu tests: show one screen in a fresh scene and look at what it drew.
#pragma once
#include <string>

#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Sprite.h"
#include "tests/support/Fixture.h"

namespace menutest {

// Replaces the running scene with `layer` in a new scene and steps a frame so it is on stage.
template <class L>
L* show(testsupport::HeadlessTest& t, eng::Director& d, eng::headless::Runner& r,
        const eng::Ptr<L>& layer) {
  auto scene = eng::Scene::create();
  scene->addChild(layer);
  d.replaceScene(scene);
  r.frames(1);
  return layer.get();
}

// The first node of the running scene's class name, or empty.
inline std::string runningLayerClass(const testsupport::HeadlessTest&, const eng::Director& d) {
  for (const auto& e : eng::headless::collectScene(d))
    if (e.depth == 1) return e.cls;
  return {};
}

inline std::string imageOf(const eng::Node* n) {
  return n ? n->describe() : std::string();
}

}  // namespace menutest

namespace menutest {
// World centre of a table row of the given size.
inline eng::Vec2 rowCentre(const eng::Node* cell, eng::Size rowSize) {
  if (!cell) return {};
  return cell->convertToWorldSpace({rowSize.width / 2, rowSize.height / 2});
}
}  // namespace menutest
