// A director over fake graphics and in-memory files for widget tests, with one running scene,
// 1/60 s frames and single-finger touch helpers.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/services/Clock.h"
#include "engine/services/HostBridge.h"
#include "engine/services/SettingsStore.h"
#include "tests/engine/FakeGraphics.h"

namespace widgettest {

// The fixture owns the fakes and the fixed clock that an eng::Director works on, passes it their
// addresses, and starts one empty scene before the test body runs. A test adds nodes to the scene,
// drives them with touches and frames, then looks at what the graphics or the renderer recorded.
// The touch helpers call the director without ticking it, so work that waits for a frame needs
// frames() afterwards.
class StillClock : public eng::Clock {
 public:
  int64_t nowSeconds() const override { return 1000; }
};

class WidgetTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60;

  WidgetTest() {
    eng::Services s;
    s.graphics = &graphics_;
    s.files = &files_;
    s.settings = &settings_;
    s.host = &host_;
    s.clock = &clock_;
    director_ = std::make_unique<eng::Director>(s);
    scene_ = eng::Scene::create();
    director_->runWithScene(scene_);
  }
  ~WidgetTest() override { director_->end(); }

  eng::Director& dir() { return *director_; }
  eng::Scene& scene() { return *scene_; }
  FakeGraphics& gfx() { return graphics_; }
  MemoryFiles& files() { return files_; }

  void frames(int n) {
    for (int i = 0; i < n; ++i) director_->tick(kFrame);
  }
  void down(eng::Vec2 p) { director_->touchBegan(p); }
  void move(eng::Vec2 p) { director_->touchMoved(p); }
  void up(eng::Vec2 p) { director_->touchEnded(p); }
  void tap(eng::Vec2 p) {
    down(p);
    up(p);
  }
  // Down at a, `steps` even moves to b, up at b.
  void drag(eng::Vec2 a, eng::Vec2 b, int steps = 10) {
    down(a);
    // With the default 10 steps the first move lands a tenth of the way and the last at b; with 0
    // steps it is a press at a and a release at b.
    for (int i = 1; i <= steps; ++i) move(a + (b - a) * (float(i) / float(steps)));
    up(b);
  }
  RecordingRenderer& render() {
    // Cleared first so the result holds this pass alone; the returned reference is to the same
    // recorder each time, so a later render() replaces what it shows.
    renderer_.clear();
    director_->render(renderer_);
    return renderer_;
  }

  FakeGraphics graphics_;
  MemoryFiles files_;
  eng::MemorySettingsStore settings_;
  eng::HostBridge host_;
  StillClock clock_;
  RecordingRenderer renderer_;
  // Declared after the services it points to, so it is destroyed before them.
  std::unique_ptr<eng::Director> director_;
  eng::Ptr<eng::Scene> scene_;
};

}  // namespace widgettest
