// Shake: offsets drawn from the game's own 48-bit generator, like every other random choice.
#include "xxl/Shake.h"

#include <cstdlib>

#include "engine/core/Node.h"

namespace {
// Jolts a node around the position it had at the start, with fresh random offsets on each update.
// At strength 8 and t 0.5, each axis moves at most 4 either way.
float uniform(float strength) { return static_cast<float>((drand48() * 2 - 1) * strength); }
}  // namespace

eng::Ptr<Shake> Shake::create(float duration, float strength) {
  return std::make_shared<Shake>(duration, strength, strength);
}

eng::Ptr<Shake> Shake::create(float duration, float strengthX, float strengthY) {
  return std::make_shared<Shake>(duration, strengthX, strengthY);
}

void Shake::start(eng::Node* target) {
  eng::Action::start(target);
  m_origin = target->getPosition();
}

void Shake::update(float t) {
  if (!target_) return;
  // Measured from m_origin, not from the current position, so the jolts never add up to a drift.
  target_->setPosition(m_origin + eng::Vec2(uniform(m_strengthX) * t, uniform(m_strengthY) * t));
}

void Shake::stop() {
  if (target_) target_->setPosition(m_origin);
  eng::Action::stop();
}
