// The scene-graph node: hierarchy, transform, tags, z-order, actions, timers and input listeners.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Types.h"

namespace eng {

class Action;
class Renderer;
class TouchListener;
class KeyListener;

class Node : public std::enable_shared_from_this<Node> {
 public:
  Node();
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  static Ptr<Node> create();
  // Set-up run by the factories right after construction; false means the node is unusable.
  virtual bool init() { return true; }

  // --- hierarchy -------------------------------------------------------
  void addChild(const Ptr<Node>& child);
  void addChild(const Ptr<Node>& child, int localZOrder);
  void addChild(const Ptr<Node>& child, int localZOrder, int tag);
  Node* getChildByTag(int tag) const;  // first child with that tag, or null
  template <class T>
  T* getChildByTag(int tag) const { return dynamic_cast<T*>(getChildByTag(tag)); }
  // cleanup stops the subtree's actions and timers and drops its listeners.
  void removeChild(Node* child, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  void removeAllChildren(bool cleanup = true);
  void removeFromParent(bool cleanup = true);
  Node* getParent() const { return parent_; }
  // Children in drawing order (local z, then arrival order).
  const std::vector<Ptr<Node>>& getChildren() const;
  size_t getChildrenCount() const { return children_.size(); }
  Ptr<Node> self() { return shared_from_this(); }

  int getTag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }
  const std::string& getName() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  int getLocalZOrder() const { return z_; }
  void setLocalZOrder(int z);

  // --- transform (parent coordinates, origin bottom left, y up) --------
  void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
  virtual void setPosition(Vec2 p);
  Vec2 getPosition() const { return position_; }
  float getPositionX() const { return position_.x; }
  float getPositionY() const { return position_.y; }
  void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
  void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
  void setAnchorPoint(Vec2 a) { anchor_ = a; }
  Vec2 getAnchorPoint() const { return anchor_; }
  Vec2 getAnchorPointInPoints() const {
    return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
  }
  // When set (scenes and layers), the position is the lower-left corner whatever the anchor;
  // the anchor remains the pivot of scale and rotation.
  void setIgnoreAnchorPointForPosition(bool i) { ignoreAnchor_ = i; }
  bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
  void setScale(float s) { scaleX_ = scaleY_ = s; }
  void setScale(float sx, float sy) { scaleX_ = sx; scaleY_ = sy; }
  void setScaleX(float s) { scaleX_ = s; }
  void setScaleY(float s) { scaleY_ = s; }
  float getScale() const { return scaleX_; }
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }
  // Degrees, clockwise.
  void setRotation(float deg) { rotation_ = deg; }
  float getRotation() const { return rotation_; }
  virtual void setContentSize(Size s) { contentSize_ = s; }
  Size getContentSize() const { return contentSize_; }
  // Axis-aligned box of the content rectangle in the parent's coordinates.
  Rect getBoundingBox() const;

  Affine nodeToParentTransform() const;
  Affine nodeToWorldTransform() const;
  Vec2 convertToNodeSpace(Vec2 world) const;
  // Same, relative to the anchor point instead of the lower-left corner.
  Vec2 convertToNodeSpaceAR(Vec2 world) const;
  Vec2 convertToWorldSpace(Vec2 local) const;

  // --- look ------------------------------------------------------------
  virtual void setVisible(bool v) { visible_ = v; }
  bool isVisible() const { return visible_; }
  // Visible together with every ancestor: what a touch can reach.
  bool isShownWithAncestors() const {
    for (const Node* n = this; n; n = n->getParent())
      if (!n->isVisible()) return false;
    return true;
  }
  // Tint multiplied into what the node draws (not into its children).
  virtual void setColor(Color3B c) { color_ = c; }
  Color3B getColor() const { return color_; }
  virtual void setOpacity(uint8_t o) { opacity_ = o; }
  uint8_t getOpacity() const { return opacity_; }

  // --- life on stage ---------------------------------------------------
  // Called when the node (or an ancestor) joins / leaves the running scene.
  virtual void onEnter();
  virtual void onExit();
  bool isRunning() const { return running_; }
  // Stops actions and timers, drops listeners of this subtree.
  virtual void cleanup();

  // --- actions ---------------------------------------------------------
  // Starts at once; steps on every frame while the node is on stage.
  Action* runAction(const Ptr<Action>& action);
  void stopAllActions();
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  Action* getActionByTag(int tag) const;
  size_t getNumberOfRunningActions() const;

  // --- timers (stepped only while on stage) ----------------------------
  using TimerFn = std::function<void(float dt)>;
  // update(dt) is called on every frame.
  void scheduleUpdate();
  // A per-frame update that only follows what other nodes do (a frame kept around a moving
  // button): it runs on every tick after every node's timers and actions, so it sees where the
  // frame left them, but alone it never keeps a window's loop awake.
  void scheduleFollowingUpdate();
  void unscheduleUpdate();
  virtual void update(float /*dt*/) {}
  // fn runs every `interval` seconds (0 = every frame); key names the timer.
  void schedule(TimerFn fn, float interval, const std::string& key);
  // Runs `repeat` + 1 times after `delay`, then every `interval`.
  void schedule(TimerFn fn, float interval, unsigned repeat, float delay, const std::string& key);
  void scheduleOnce(TimerFn fn, float delay, const std::string& key);
  void unschedule(const std::string& key);
  bool isScheduled(const std::string& key) const;
  void unscheduleAllCallbacks();  // timers and update

  // --- input -------------------------------------------------------------
  // Listeners live as long as the node and are asked only while it is on stage.
  void addTouchListener(const Ptr<TouchListener>& l);
  void addKeyListener(const Ptr<KeyListener>& l);
  void removeAllListeners();
  const std::vector<Ptr<TouchListener>>& touchListeners() const { return touchListeners_; }
  const std::vector<Ptr<KeyListener>>& keyListeners() const { return keyListeners_; }

  // --- drawing -----------------------------------------------------------
  // Draws the subtree: children with z < 0, then this node, then the rest.
  virtual void visit(Renderer& r, const Affine& parentToWorld);
  // Draws only this node, `toWorld` maps its local space to design points.
  virtual void draw(Renderer& /*r*/, const Affine& /*toWorld*/) {}

  // Extra fields for the scene dump (sprite picture, label text); empty by default.
  virtual std::string describe() const { return {}; }
  // True when describe() gives the node's text rather than a picture or frame name.
  virtual bool describesText() const { return false; }

  // Engine internals: advanced once a frame by the director.
  void stepTimers(float dt);
  void stepActions(float dt);
  // The update that follows others, after every node's timers and actions of the frame.
  void stepFollowing(float dt);
  bool hasPendingWork() const;
  // Game seconds until this node's next step does anything: 0 while it has actions or a
  // per-frame update, the nearest timer's remaining time otherwise, infinity with none; and the
  // same leaving out the actions that never end.
  struct Wait {
    double seconds;
    double besidesEndless;
  };
  Wait secondsToNextStep() const;
  unsigned long arrivalOrder() const { return arrival_; }

 protected:
  void sortChildrenIfNeeded() const;

  Vec2 position_;
  Vec2 anchor_;
  Size contentSize_;
  float scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
  bool visible_ = true;
  Color3B color_;
  uint8_t opacity_ = 255;
  bool ignoreAnchor_ = false;

 private:
  struct Timer {
    std::string key;
    TimerFn fn;
    double interval = 0;
    double firstAt = 0;  // time of the first call: the delay, or one interval without delay
    double elapsed = 0;
    unsigned remaining = 0;  // calls left when bounded
    bool bounded = false;
    bool started = false;  // first call made
    bool dead = false;
    unsigned long since = 0;  // frame it was scheduled in; it first runs on a later frame
  };
  void addTimer(std::shared_ptr<Timer> t);

  Node* parent_ = nullptr;
  mutable std::vector<Ptr<Node>> children_;
  mutable bool childrenDirty_ = false;
  int tag_ = -1;
  int z_ = 0;
  unsigned long arrival_ = 0;
  std::string name_;
  bool running_ = false;
  bool updateScheduled_ = false;
  bool updateFollows_ = false;  // the update only follows others
  unsigned long updateSince_ = 0;
  // Shared so a callback that unschedules or reschedules itself keeps running on a live object.
  std::vector<std::shared_ptr<Timer>> timers_;
  std::vector<Ptr<Action>> actions_;
  std::vector<Ptr<TouchListener>> touchListeners_;
  std::vector<Ptr<KeyListener>> keyListeners_;
};

// Factory helper: constructs T, runs init(); null when init() fails.
template <class T, class... Args>
Ptr<T> makeNode(Args&&... args) {
  auto n = std::make_shared<T>(std::forward<Args>(args)...);
  if (!n->init()) return nullptr;
  return n;
}

}  // namespace eng
