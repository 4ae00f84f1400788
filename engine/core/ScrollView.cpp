// The scroll view: offset bounds, dragging with resistance, bounce back, animated offsets,
// clipping.
#include "engine/core/ScrollView.h"

#include <algorithm>

#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/services/Graphics.h"

namespace eng {

namespace {

constexpr int kScrollActionTag = 0x5C011;
constexpr float kTapSlop = 8;  // points a finger may wander and still be tapping
constexpr float kBounceSeconds = 0.2f;
constexpr float kAnimatedSeconds = 0.15f;
constexpr float kOverscrollResistance = 0.5f;  // share of the finger's move applied past a bound

// Moves the container through the view so that every step reaches the delegate.
class ScrollOffsetTo : public Action {
 public:
  ScrollOffsetTo(float d, Vec2 to, std::weak_ptr<Node> view)
      : Action(d), to_(to), view_(std::move(view)) {}
  void start(Node* t) override {
    Action::start(t);
    from_ = t->getPosition();
  }
  void update(float t) override {
    auto v = std::static_pointer_cast<ScrollView>(view_.lock());
    if (!v || v->getContainer() != target_) return;
    v->setContentOffset(from_ + (to_ - from_) * t, false);
  }

 private:
  Vec2 from_, to_;
  std::weak_ptr<Node> view_;
};

}  // namespace

ScrollView::ScrollView() = default;

Ptr<ScrollView> ScrollView::create(Size viewSize, Ptr<Node> container) {
  auto v = makeNode<ScrollView>();
  if (!v || !v->initWithViewSize(viewSize, std::move(container))) return nullptr;
  return v;
}

bool ScrollView::initWithViewSize(Size viewSize, Ptr<Node> container) {
  anchor_ = Vec2(0, 0);
  viewSize_ = viewSize;
  contentSize_ = viewSize;
  if (!container) {
    container = Layer::create();
    if (!container) return false;
  }
  setContainer(std::move(container));
  if (!listener_) {
    listener_ = TouchListener::forwardingTo(this, true);
    addTouchListener(listener_);
  }
  return true;
}

void ScrollView::setViewSize(Size s) {
  viewSize_ = s;
  contentSize_ = s;
}

void ScrollView::setContainer(Ptr<Node> c) {
  if (!c || c == container_) return;
  if (container_) {
    container_->stopActionByTag(kScrollActionTag);
    removeChild(container_.get());
  }
  container_ = std::move(c);
  container_->setAnchorPoint(Vec2(0, 0));
  container_->setPosition(Vec2(0, 0));
  addChild(container_);
}

void ScrollView::setContentSize(Size s) {
  // Before the container exists this is the base layer's own sizing during set-up.
  if (!container_) {
    contentSize_ = s;
    return;
  }
  container_->setContentSize(s);
}

Size ScrollView::getContentSizeOfContainer() const {
  return container_ ? container_->getContentSize() : Size();
}

Vec2 ScrollView::getContentOffset() const {
  return container_ ? container_->getPosition() : Vec2();
}

// Horizontally a narrow container rests at the left edge; vertically a short one rests at the
// top, where text and lists begin, so both bounds then meet at view - content.
Vec2 ScrollView::minContainerOffset() const {
  if (!container_) return {};
  Size c = container_->getContentSize();
  float w = c.width * container_->getScaleX(), h = c.height * container_->getScaleY();
  return {std::min(0.f, viewSize_.width - w), viewSize_.height - h};
}

Vec2 ScrollView::maxContainerOffset() const {
  if (!container_) return {};
  Size c = container_->getContentSize();
  float h = c.height * container_->getScaleY();
  return {0, std::max(0.f, viewSize_.height - h)};
}

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
  if (!container_) return;
  if (animated) {
    setContentOffsetInDuration(offset, kAnimatedSeconds);
    return;
  }
  if (!bounceable_) {
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    offset.x = std::clamp(offset.x, lo.x, hi.x);
    offset.y = std::clamp(offset.y, lo.y, hi.y);
  }
  container_->setPosition(offset);
  didScroll();
}

void ScrollView::setContentOffsetInDuration(Vec2 offset, float seconds) {
  if (!container_) return;
  container_->stopActionByTag(kScrollActionTag);
  if (seconds <= 0) {
    setContentOffset(offset, false);
    return;
  }
  auto a = std::make_shared<ScrollOffsetTo>(seconds, offset, weak_from_this());
  a->setTag(kScrollActionTag);
  container_->runAction(a);
}

void ScrollView::setTouchEnabled(bool e) {
  if (listener_) listener_->enabled = e;
  if (!e) dragging_ = false;
}

bool ScrollView::isTouchEnabled() const { return listener_ && listener_->enabled; }

bool ScrollView::containsWorldPoint(Vec2 world) const {
  Vec2 p = convertToNodeSpace(world);
  return Rect(0, 0, viewSize_.width, viewSize_.height).contains(p);
}

bool ScrollView::onTouchBegan(Touch& t) {
  if (!isTouchEnabled() || !container_ || !isShownWithAncestors()) return false;
  if (!containsWorldPoint(t.getLocation())) return false;
  container_->stopActionByTag(kScrollActionTag);  // the finger catches moving content
  dragging_ = true;
  touchMoved_ = false;
  touchPoint_ = t.getLocation();
  return true;
}

void ScrollView::onTouchMoved(Touch& t) {
  if (!dragging_ || !container_) return;
  Vec2 loc = t.getLocation();
  if (!touchMoved_) {
    if ((loc - t.getStartLocation()).length() <= kTapSlop) return;
    // Follow the finger from here on, so that crossing the slop does not jump the content.
    touchMoved_ = true;
    touchPoint_ = loc;
    return;
  }
  // Finger movement is in world points; the container moves in this view's space.
  Vec2 a = convertToNodeSpace(touchPoint_), b = convertToNodeSpace(loc);
  Vec2 delta = b - a;
  touchPoint_ = loc;
  if (direction_ == Direction::Horizontal) delta.y = 0;
  if (direction_ == Direction::Vertical) delta.x = 0;

  Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
  Vec2 off = getContentOffset();
  // Up to a bound the content follows the finger; beyond it, only part of the way.
  auto moveAxis = [&](float cur, float d, float mn, float mx) {
    float next = cur + d;
    if (!bounceable_) return std::clamp(next, mn, mx);
    if (d > 0 && next > mx) {
      float edge = std::max(cur, mx);
      return edge + (next - edge) * kOverscrollResistance;
    }
    if (d < 0 && next < mn) {
      float edge = std::min(cur, mn);
      return edge + (next - edge) * kOverscrollResistance;
    }
    return next;
  };
  Vec2 next(moveAxis(off.x, delta.x, lo.x, hi.x), moveAxis(off.y, delta.y, lo.y, hi.y));
  if (next == off) return;
  container_->setPosition(next);
  didScroll();
}

void ScrollView::onTouchEnded(Touch&) {
  if (!dragging_) return;
  dragging_ = false;
  relocateContainer(true);
}

void ScrollView::onTouchCancelled(Touch&) {
  if (!dragging_) return;
  dragging_ = false;
  relocateContainer(true);
}

void ScrollView::relocateContainer(bool animated) {
  if (!container_) return;
  Vec2 off = getContentOffset(), lo = minContainerOffset(), hi = maxContainerOffset();
  Vec2 target = off;
  if (direction_ != Direction::Vertical) target.x = std::clamp(off.x, lo.x, hi.x);
  if (direction_ != Direction::Horizontal) target.y = std::clamp(off.y, lo.y, hi.y);
  if (target == off) return;
  if (animated)
    setContentOffsetInDuration(target, kBounceSeconds);
  else
    setContentOffset(target, false);
}

// A delegate that sets the offset again from inside its own notification must not recurse.
void ScrollView::didScroll() {
  if (!delegate_ || notifying_) return;
  auto keep = weak_from_this().lock();  // the delegate may drop the last owner
  notifying_ = true;
  delegate_->scrollViewDidScroll(this);
  notifying_ = false;
}

void ScrollView::visit(Renderer& r, const Affine& parentToWorld) {
  if (!visible_) return;
  if (!clipping_) {
    Node::visit(r, parentToWorld);
    return;
  }
  Affine w = parentToWorld * nodeToParentTransform();
  Vec2 c[4] = {w.apply({0, 0}), w.apply({viewSize_.width, 0}), w.apply({0, viewSize_.height}),
               w.apply({viewSize_.width, viewSize_.height})};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vec2& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  r.pushClip(Rect(x0, y0, x1 - x0, y1 - y0));
  Node::visit(r, parentToWorld);
  r.popClip();
}

}  // namespace eng
