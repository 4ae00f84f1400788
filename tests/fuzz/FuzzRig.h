// A director over fake graphics and in-memory files, made once per fuzzing process, for targets
// whose readers find their files and pictures through the engine.
#pragma once
#include <memory>

#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/services/Clock.h"
#include "engine/services/HostBridge.h"
#include "engine/services/SettingsStore.h"
#include "tests/engine/FakeGraphics.h"

namespace fuzzrig {

class StillClock : public eng::Clock {
 public:
  int64_t nowSeconds() const override { return 1000; }
};

struct Rig {
  widgettest::FakeGraphics graphics;
  widgettest::MemoryFiles files;
  eng::MemorySettingsStore settings;
  eng::HostBridge host;
  StillClock clock;
  std::unique_ptr<eng::Director> director;
  eng::Ptr<eng::Scene> scene;

  Rig() {
    eng::Services s;
    s.graphics = &graphics;
    s.files = &files;
    s.settings = &settings;
    s.host = &host;
    s.clock = &clock;
    director = std::make_unique<eng::Director>(s);
    scene = eng::Scene::create();
    director->runWithScene(scene);
    director->tick(1.0 / 60);
  }
};

// The one rig of this process.
inline Rig& rig() {
  static Rig* r = new Rig();  // never destroyed: the fuzzer exits without unwinding
  return *r;
}

}  // namespace fuzzrig
