// KeyFocus: placed over its target in its parent's space every frame it is shown.
#include "shell/KeyFocus.h"

#include <algorithm>

#include "engine/core/Input.h"

using namespace eng;

Ptr<KeyFocus> KeyFocus::create() { return makeNode<KeyFocus>(); }

bool KeyFocus::init() {
  if (!Node::init()) return false;
  picture_ = Sprite::create(kPicture);
  addChild(picture_);
  setVisible(false);
  // Never claims a touch: it only sees one begin, so that the finger takes over from the keys.
  auto touch = TouchListener::create();
  touch->onBegan = [this](Touch&) {
    hide();
    hiddenByTouch_ = true;
    return false;
  };
  addTouchListener(touch);
  return true;
}

void KeyFocus::frame(Node* target) {
  if (!target) {
    hide();
    return;
  }
  target_ = target->self();
  place(*target);
  setVisible(true);
  hiddenByTouch_ = false;
  // Only while something moves can the target have moved or gone.
  scheduleFollowingUpdate();
}

void KeyFocus::hide() {
  setVisible(false);
  unscheduleUpdate();
}

void KeyFocus::update(float) {
  Ptr<Node> t = target_.lock();
  if (!t || !t->getParent() || !t->isShownWithAncestors()) {
    hide();
    return;
  }
  place(*t);
}

void KeyFocus::place(const Node& target) {
  const Size s = target.getContentSize();
  Vec2 a = target.convertToWorldSpace({0, 0});
  Vec2 b = target.convertToWorldSpace({s.width, s.height});
  if (Node* p = getParent()) {
    a = p->convertToNodeSpace(a);
    b = p->convertToNodeSpace(b);
  }
  const float w = std::abs(b.x - a.x) + 2 * kMargin;
  const float h = std::abs(b.y - a.y) + 2 * kMargin;
  setPosition((a.x + b.x) / 2, (a.y + b.y) / 2);
  const Size pic = picture_->getContentSize();
  if (pic.width > 0 && pic.height > 0) {
    picture_->setScaleX(w / pic.width);
    picture_->setScaleY(h / pic.height);
  }
}
