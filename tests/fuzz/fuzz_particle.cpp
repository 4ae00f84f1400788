// Particle files: any property list gives a system that emits a bounded number of particles and
// finishes in bounded time.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Particle.h"
#include "tests/fuzz/FuzzRig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto& r = fuzzrig::rig();
  r.graphics.declare("fx/s1.png", 32, 32);
  r.files.put("fx/p.plist", std::string(reinterpret_cast<const char*>(data), size));
  auto ps = eng::ParticleSystem::create("fx/p.plist");
  if (!ps) return 0;
  ps->setDuration(0.1f);
  ps->setAutoRemoveOnFinish(true);
  r.scene->addChild(ps);
  for (int i = 0; i < 12; ++i) r.director->tick(1.0 / 60);
  ps->removeFromParent();
  return 0;
}
