// Frame animations: an Animation's frames shown one after another on a Sprite.
// Kept apart from the other actions so plain nodes link without the sprite code.
#include <algorithm>
#include <cmath>

#include "engine/core/Action.h"
#include "engine/core/Sprite.h"

namespace eng {

void Animation::addSpriteFrameWithFile(const std::string& file) {
  if (auto f = SpriteFrame::createWithFile(file)) frames.push_back(std::move(f));
}

Ptr<Animate> Animate::create(const Ptr<Animation>& anim) { return std::make_shared<Animate>(anim); }

Animate::Animate(Ptr<Animation> anim)
    : Action(anim ? static_cast<double>(anim->frames.size()) * anim->delayPerUnit * anim->loops
                  : 0),
      anim_(std::move(anim)) {}

void Animate::start(Node* t) {
  Action::start(t);
  shown_ = -1;
  auto* sprite = dynamic_cast<Sprite*>(t);
  original_ = sprite ? sprite->getSpriteFrame() : nullptr;
}

void Animate::update(float t) {
  auto* sprite = dynamic_cast<Sprite*>(target_);
  if (!sprite || !anim_ || anim_->frames.empty() || anim_->loops == 0) return;
  long frames = static_cast<long>(anim_->frames.size());
  long units = frames * anim_->loops;
  // Frame i shows from i * delayPerUnit on; the slack absorbs the float fraction.
  long idx = t >= 1 ? units - 1 : static_cast<long>(std::floor(t * units + 1e-4));
  idx = std::clamp(idx, 0L, units - 1);
  if (idx == shown_) return;
  shown_ = static_cast<int>(idx);
  sprite->setSpriteFrame(anim_->frames[idx % frames]);
}

void Animate::stop() {
  if (auto* sprite = dynamic_cast<Sprite*>(target_);
      sprite && anim_ && anim_->restoreOriginalFrame && original_)
    sprite->setSpriteFrame(original_);
  Action::stop();
}

}  // namespace eng
