// A clipped view onto a larger container that the player drags. The content offset is the
// container's position inside the view: (0, 0) shows the container's lower-left corner at the
// view's lower-left corner; offsets run from minContainerOffset() to maxContainerOffset().
#pragma once
#include "engine/core/Input.h"
#include "engine/core/Layer.h"

namespace eng {

class ScrollView;

class ScrollViewDelegate {
 public:
  virtual ~ScrollViewDelegate() = default;
  // After every change of the content offset (drag, bounce, animation, set).
  virtual void scrollViewDidScroll(ScrollView* view) = 0;
  virtual void scrollViewDidZoom(ScrollView* /*view*/) {}
};

class ScrollView : public Layer {
 public:
  enum class Direction { Horizontal, Vertical, Both };
  ScrollView();
  // container may be null (an empty layer is made). The view's content size is its view size.
  static Ptr<ScrollView> create(Size viewSize, Ptr<Node> container = nullptr);
  virtual bool initWithViewSize(Size viewSize, Ptr<Node> container);

  void setViewSize(Size s);
  Size getViewSize() const { return viewSize_; }
  Node* getContainer() const { return container_.get(); }
  void setContainer(Ptr<Node> c);
  // The container's content size is what scrolls.
  void setContentSize(Size s) override;
  Size getContentSizeOfContainer() const;
  void setDirection(Direction d) { direction_ = d; }
  Direction getDirection() const { return direction_; }
  void setBounceable(bool b) { bounceable_ = b; }
  bool isBounceable() const { return bounceable_; }
  void setClippingToBounds(bool c) { clipping_ = c; }

  void setContentOffset(Vec2 offset, bool animated = false);  // animated: 0.15 s
  void setContentOffsetInDuration(Vec2 offset, float seconds);
  Vec2 getContentOffset() const;
  Vec2 minContainerOffset() const;
  Vec2 maxContainerOffset() const;
  bool isDragging() const { return dragging_; }
  // Whether the finger moved far enough for this touch to count as a drag (not a tap).
  bool isTouchMoved() const { return touchMoved_; }

  void setDelegate(ScrollViewDelegate* d) { delegate_ = d; }
  ScrollViewDelegate* getDelegate() const { return delegate_; }
  // Off: the view neither claims nor follows touches (its owner moves it).
  void setTouchEnabled(bool e);
  bool isTouchEnabled() const;

  // The view's own touch handling (public so an owner can forward touches).
  virtual bool onTouchBegan(Touch& t);
  virtual void onTouchMoved(Touch& t);
  virtual void onTouchEnded(Touch& t);
  virtual void onTouchCancelled(Touch& t);

  void visit(Renderer& r, const Affine& parentToWorld) override;
  bool containsWorldPoint(Vec2 world) const;

 protected:
  virtual void didScroll();
  void relocateContainer(bool animated);
  Ptr<Node> container_;
  Size viewSize_;
  Direction direction_ = Direction::Both;
  bool bounceable_ = true, clipping_ = true;
  bool dragging_ = false, touchMoved_ = false;
  Vec2 touchPoint_;
  ScrollViewDelegate* delegate_ = nullptr;
  Ptr<TouchListener> listener_;
  bool notifying_ = false;  // inside the delegate's scrollViewDidScroll
};

}  // namespace eng
