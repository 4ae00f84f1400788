// g_addBurst: the burst removes itself when done, and its batch follows it, so a screen that shows
// many bursts keeps no empty batches.
#include "shell/Burst.h"

#include "engine/core/Action.h"
#include "engine/core/Particle.h"

void g_addBurst(eng::Node* parent, eng::Vec2 at) {
  auto batch = eng::ParticleBatchNode::create("s1.png", 500);
  auto burst = eng::ParticleSystem::create("mylizi.plist");
  burst->setPosition(at);
  burst->setDuration(0.2f);
  burst->setAutoRemoveOnFinish(true);
  batch->addChild(burst, 100000);
  parent->addChild(batch, 100000);
  eng::Node* b = batch.get();
  batch->schedule(
      [b](float) {
        if (b->getChildrenCount() > 0) return;
        b->unschedule("dropWhenEmpty");
        b->runAction(eng::RemoveSelf::create());
      },
      0.5f, "dropWhenEmpty");
}
