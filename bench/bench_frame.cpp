// One headless frame of a busy scene: 1,000 plain nodes, each bouncing with its own repeating
// action. Measures the director's step of timers and actions (nothing is drawn).
#include <benchmark/benchmark.h>

#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"

namespace {

void BM_TickThousandMovingNodes(benchmark::State& state) {
  eng::Director director{eng::Services{}};
  auto scene = eng::Scene::create();
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    auto n = eng::Node::create();
    n->setPosition(static_cast<float>(i % 40) * 18, static_cast<float>(i / 40) * 50);
    scene->addChild(n);
    n->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::MoveBy::create(0.5f, {10, 0}), eng::MoveBy::create(0.5f, {-10, 0}))));
  }
  director.runWithScene(scene);
  for (auto _ : state) director.tick(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * count);
  director.end();
}
BENCHMARK(BM_TickThousandMovingNodes)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
