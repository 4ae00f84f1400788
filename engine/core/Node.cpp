// The scene-graph node: hierarchy and z-order, transforms, life on stage, actions, timers,
// listeners.
#include "engine/core/Node.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>

#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Input.h"
#include "engine/services/Graphics.h"

namespace eng {

namespace {

// Keeps a tree of drawable nodes and advances the work hung on them. A parent owns its children
// through shared pointers, while the child's pointer back is raw and is cleared when the link
// ends. Stage entry and exit, clean-up and drawing go down from parent to child; world transforms
// are gathered upwards. Actions and timers note the frame they were started in, so work started
// during a tick waits for a later one. Hooks and callbacks may change the tree and the lists, so
// the stepping loops walk copies and check each entry before acting on it.
constexpr double kTimeEps = 1e-6;

// Arrival numbers break ties between siblings of equal z, so what matters is that a later call
// gives a larger number.
unsigned long nextArrivalOrder() {
  static unsigned long fallback = 0;  // nodes built before any director exists
  return hasDirector() ? director().nextArrival() : ++fallback;
}

// Frame number work started now must wait past; 0 when nothing is ticking.
unsigned long startFrame() {
  // The 0 given outside a tick is a mark that startedThisFrame() never matches, so such work may
  // step on the very next tick.
  return hasDirector() && director().isTicking() ? director().frameCount() : 0;
}

// Holds only during the tick that `since` names: work started while frame 41 ticks is passed over
// in frame 41 and steps in frame 42.
bool startedThisFrame(unsigned long since) {
  return since != 0 && hasDirector() && director().isTicking() && director().frameCount() == since;
}

// Orders by z first, then by arrival: z 0 with arrival 7 comes before z 1 with arrival 3.
// Insertion and sorting must share this rule, or the binary search in addChild() would look in a
// differently ordered list.
bool drawsBefore(const Ptr<Node>& a, const Ptr<Node>& b) {
  if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
  return a->arrivalOrder() < b->arrivalOrder();
}

}  // namespace

Node::Node() = default;

Node::~Node() {
  // A child may outlive this node through another Ptr, and its raw parent pointer would then
  // dangle.
  for (auto& c : children_) c->parent_ = nullptr;
}

Ptr<Node> Node::create() { return makeNode<Node>(); }

// --- hierarchy -------------------------------------------------------------

void Node::addChild(const Ptr<Node>& child) {
  // The null test has to come first, because the arguments read the child's own z and tag, which
  // this overload keeps.
  if (child) addChild(child, child->z_, child->tag_);
}

void Node::addChild(const Ptr<Node>& child, int localZOrder) {
  if (child) addChild(child, localZOrder, child->tag_);
}

void Node::addChild(const Ptr<Node>& child, int localZOrder, int tag) {
  if (!child || child.get() == this) return;
  if (child->parent_) {
    std::fprintf(stderr, "eng: addChild ignored, the node already has a parent\n");
    return;
  }
  child->z_ = localZOrder;
  child->tag_ = tag;
  child->arrival_ = nextArrivalOrder();
  child->parent_ = this;
  // The binary search below needs a sorted list. While a sort is still owed, the child is just
  // appended and sortChildrenIfNeeded() places it later by z and arrival.
  if (childrenDirty_) {
    children_.push_back(child);
  } else {
    // The newest arrival goes after every sibling of the same z.
    auto at = std::upper_bound(children_.begin(), children_.end(), child, drawsBefore);
    children_.insert(at, child);
  }
  // Comes last, so the child's hook already finds its parent and its place among the siblings.
  if (running_ && !child->running_) child->onEnter();
}

// Sorting first makes "first" mean first in drawing order. Untagged nodes carry -1, so asking for
// -1 finds the first of those.
Node* Node::getChildByTag(int tag) const {
  sortChildrenIfNeeded();
  for (auto& c : children_)
    if (c->tag_ == tag) return c.get();
  return nullptr;
}

void Node::removeChild(Node* child, bool cleanup) {
  if (!child || child->parent_ != this) return;
  auto it = std::find_if(children_.begin(), children_.end(),
                         [child](const Ptr<Node>& c) { return c.get() == child; });
  if (it == children_.end()) return;
  Ptr<Node> keep = *it;  // exit hooks run on a live node even if we held the last reference
  // Exit and clean-up run while the parent link still stands, so a hook can still reach the
  // parent; the link is cut only at the end.
  if (keep->running_) keep->onExit();
  if (cleanup) keep->cleanup();
  // The exit hooks may have reshuffled the list; look again.
  it = std::find(children_.begin(), children_.end(), keep);
  if (it != children_.end()) children_.erase(it);
  keep->parent_ = nullptr;
}

void Node::removeChildByTag(int tag, bool cleanup) { removeChild(getChildByTag(tag), cleanup); }

void Node::removeAllChildren(bool cleanup) {
  // Children that an exit hook adds are not in this copy, so they stay attached.
  std::vector<Ptr<Node>> leaving = children_;
  for (auto& c : leaving) {
    if (c->running_) c->onExit();
    if (cleanup) c->cleanup();
  }
  for (auto& c : leaving) {
    auto it = std::find(children_.begin(), children_.end(), c);
    if (it != children_.end()) children_.erase(it);
    // A hook may have given the child a new parent already; only a link to this node is cleared.
    if (c->parent_ == this) c->parent_ = nullptr;
  }
}

// The parent may hold the last reference, in which case this node is destroyed before the call
// returns. A caller that goes on using it needs a Ptr of its own.
void Node::removeFromParent(bool cleanup) {
  if (parent_) parent_->removeChild(this, cleanup);
}

const std::vector<Ptr<Node>>& Node::getChildren() const {
  sortChildrenIfNeeded();
  return children_;
}

void Node::sortChildrenIfNeeded() const {
  if (!childrenDirty_) return;
  // Arrival numbers change here only through addChild() and setLocalZOrder(), so the sort gives
  // the same order however many changes were gathered before it.
  std::stable_sort(children_.begin(), children_.end(), drawsBefore);
  childrenDirty_ = false;
}

void Node::setLocalZOrder(int z) {
  z_ = z;
  if (parent_) {
    // A reordered node goes after the siblings already at that z.
    arrival_ = nextArrivalOrder();
    // Only marks the list; the sort waits until the order is next asked for, so changing many
    // siblings costs one sort.
    parent_->childrenDirty_ = true;
  }
}

// --- transform ---------------------------------------------------------------

void Node::setPosition(Vec2 p) { position_ = p; }

// Scales, then rotates about the anchor, then moves. A point maps to x' = a*x + c*y + tx and y' =
// b*x + d*y + ty.
Affine Node::nodeToParentTransform() const {
  Vec2 ap = getAnchorPointInPoints();
  float x = position_.x, y = position_.y;
  if (ignoreAnchor_) {
    // Cancels the anchor shift made below. A 100 by 40 node with a centred anchor at (10, 20)
    // becomes (60, 40) here, and tx and ty come out as 10 and 20 again when it is neither scaled
    // nor turned.
    x += ap.x;
    y += ap.y;
  }
  // Clockwise degrees in a y-up space.
  double rad = rotation_ * std::numbers::pi / 180.0;
  float cs = 1, sn = 0;
  if (rotation_ != 0) {
    cs = static_cast<float>(std::cos(rad));
    sn = static_cast<float>(std::sin(rad));
  }
  Affine m;
  m.a = cs * scaleX_;
  // The minus sign makes the turn clockwise: at 90 degrees and scale 1, the point (1, 0) goes to
  // (0, -1).
  m.b = -sn * scaleX_;
  m.c = sn * scaleY_;
  m.d = cs * scaleY_;
  // Chosen so that the anchor point itself lands exactly on (x, y), whatever the scale and
  // rotation.
  m.tx = x - (m.a * ap.x + m.c * ap.y);
  m.ty = y - (m.b * ap.x + m.d * ap.y);
  return m;
}

Affine Node::nodeToWorldTransform() const {
  Affine m = nodeToParentTransform();
  // Each ancestor is multiplied on the left, so the node's own transform is applied first and the
  // root's last.
  for (Node* p = parent_; p; p = p->parent_) m = p->nodeToParentTransform() * m;
  return m;
}

Vec2 Node::convertToNodeSpace(Vec2 world) const {
  return nodeToWorldTransform().inverse().apply(world);
}

Vec2 Node::convertToNodeSpaceAR(Vec2 world) const {
  return convertToNodeSpace(world) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }

Rect Node::getBoundingBox() const {
  Affine m = nodeToParentTransform();
  // Rotation or a negative scale can make any corner the extreme one, so all four are mapped.
  Vec2 corners[4] = {m.apply({0, 0}), m.apply({contentSize_.width, 0}),
                     m.apply({0, contentSize_.height}),
                     m.apply({contentSize_.width, contentSize_.height})};
  float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (auto& c : corners) {
    minX = std::min(minX, c.x);
    maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y);
    maxY = std::max(maxY, c.y);
  }
  return Rect(minX, minY, maxX - minX, maxY - minY);
}

// --- life on stage -------------------------------------------------------------

void Node::onEnter() {
  // Set before the walk: a child added by a hook is then entered by addChild() itself, and the
  // check below keeps it from entering twice.
  running_ = true;
  // A child's hook may add or remove siblings; walk a copy.
  std::vector<Ptr<Node>> kids = children_;
  for (auto& c : kids)
    if (c->parent_ == this && !c->running_) c->onEnter();
}

void Node::onExit() {
  // Cleared first, so a child added by an exit hook is not sent on stage under a leaving parent.
  running_ = false;
  std::vector<Ptr<Node>> kids = children_;
  for (auto& c : kids)
    if (c->parent_ == this && c->running_) c->onExit();
}

void Node::cleanup() {
  stopAllActions();
  unscheduleAllCallbacks();
  removeAllListeners();
  std::vector<Ptr<Node>> kids = children_;
  for (auto& c : kids) c->cleanup();
}

// --- actions -----------------------------------------------------------------

Action* Node::runAction(const Ptr<Action>& action) {
  if (!action) return nullptr;
  // Stamped before start(). The node keeps the action alive; the returned pointer is only a
  // borrowed one.
  action->since_ = startFrame();
  action->start(this);
  actions_.push_back(action);
  return action.get();
}

void Node::stopAllActions() {
  std::vector<Ptr<Action>> stopping;
  // Emptying the list before the stop() calls lets one of them start a new action, which then
  // survives.
  stopping.swap(actions_);
  for (auto& a : stopping) a->stop();
}

void Node::stopAction(Action* action) {
  auto it = std::find_if(actions_.begin(), actions_.end(),
                         [action](const Ptr<Action>& a) { return a.get() == action; });
  if (it == actions_.end()) return;
  Ptr<Action> keep = *it;
  actions_.erase(it);
  keep->stop();
}

void Node::stopActionByTag(int tag) {
  if (Action* a = getActionByTag(tag)) stopAction(a);
}

Action* Node::getActionByTag(int tag) const {
  for (auto& a : actions_)
    if (a->getTag() == tag) return a.get();
  return nullptr;
}

size_t Node::getNumberOfRunningActions() const { return actions_.size(); }

void Node::stepActions(float dt) {
  if (actions_.empty()) return;
  Ptr<Node> keep = weak_from_this().lock();  // an action may remove this node
  std::vector<Ptr<Action>> now = actions_;
  for (auto& a : now) {
    // Skips an action that no longer targets this node, and one started earlier in this same tick.
    if (a->getTarget() != this || startedThisFrame(a->since_)) continue;
    auto it = std::find(actions_.begin(), actions_.end(), a);
    if (it == actions_.end()) continue;  // stopped by an earlier one this frame
    a->step(dt);
    if (a->isDone()) {
      // The step may itself have stopped the action or changed the list, so it is looked up again;
      // stop() is called here only if it is still listed.
      it = std::find(actions_.begin(), actions_.end(), a);
      if (it != actions_.end()) {
        actions_.erase(it);
        a->stop();
      }
    }
  }
}

// --- timers ------------------------------------------------------------------

void Node::scheduleUpdate() {
  // Turns a following update back into an ordinary one even when already scheduled; the early
  // return then keeps the first start frame.
  updateFollows_ = false;
  if (updateScheduled_) return;
  updateScheduled_ = true;
  updateSince_ = startFrame();
}

void Node::scheduleFollowingUpdate() {
  scheduleUpdate();
  // Must follow scheduleUpdate(), which clears this flag.
  updateFollows_ = true;
}

void Node::unscheduleUpdate() {
  updateScheduled_ = false;
  updateFollows_ = false;
}

void Node::addTimer(std::shared_ptr<Timer> t) {
  t->since = startFrame();
  // A new timer replaces the old one of that key; the old object stays alive while it may be
  // running its own callback.
  for (auto& old : timers_) {
    // The dead mark reaches a copy that stepTimers() may be walking, so the replaced timer is not
    // called again there. The new one takes over its place in the order.
    if (!old->dead && old->key == t->key) {
      old->dead = true;
      old = std::move(t);
      return;
    }
  }
  timers_.push_back(std::move(t));
}

void Node::schedule(TimerFn fn, float interval, const std::string& key) {
  auto t = std::make_shared<Timer>();
  t->key = key;
  t->fn = std::move(fn);
  t->interval = std::max(0.0f, interval);
  t->firstAt = t->interval;
  addTimer(std::move(t));
}

void Node::schedule(TimerFn fn, float interval, unsigned repeat, float delay,
                    const std::string& key) {
  auto t = std::make_shared<Timer>();
  t->key = key;
  t->fn = std::move(fn);
  t->interval = std::max(0.0f, interval);
  // Without a positive delay the first call waits one interval, not zero seconds.
  t->firstAt = delay > 0 ? delay : t->interval;
  t->bounded = true;
  // `repeat` counts the calls after the first: 0 means one call, 2 means three.
  t->remaining = repeat + 1;
  addTimer(std::move(t));
}

void Node::scheduleOnce(TimerFn fn, float delay, const std::string& key) {
  schedule(std::move(fn), 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
  for (auto& t : timers_)
    if (t->key == key) t->dead = true;
  std::erase_if(timers_, [](const std::shared_ptr<Timer>& t) { return t->dead; });
}

bool Node::isScheduled(const std::string& key) const {
  for (auto& t : timers_)
    if (!t->dead && t->key == key) return true;
  return false;
}

void Node::unscheduleAllCallbacks() {
  updateScheduled_ = false;
  updateFollows_ = false;
  // Marked as well as cleared, since stepTimers() may still hold these timers in its copy.
  for (auto& t : timers_) t->dead = true;
  timers_.clear();
}

void Node::stepTimers(float dt) {
  if (!updateScheduled_ && timers_.empty()) return;
  Ptr<Node> keep = weak_from_this().lock();  // a callback may remove this node
  if (updateScheduled_ && !updateFollows_ && !startedThisFrame(updateSince_)) update(dt);
  if (timers_.empty()) return;
  std::vector<std::shared_ptr<Timer>> now = timers_;
  for (auto& t : now) {
    if (t->dead || startedThisFrame(t->since)) continue;
    t->elapsed += dt;
    double due = t->started ? t->interval : t->firstAt;
    // The small tolerance lets a timer fire on the frame meant for it when summed frame times fall
    // a hair short.
    if (t->elapsed < due - kTimeEps) continue;
    // The callback gets the gathered time, not the interval. With interval 0.5 and frames of 0.2,
    // it fires at 0.6, gets 0.6 and keeps 0.1.
    double passed = t->elapsed;
    // The remainder carries over so an interval timer keeps its rhythm; at most one call a frame.
    t->elapsed = std::max(0.0, t->elapsed - due);
    // After a long frame, whole missed intervals are dropped: 1.7 gathered with interval 0.5
    // leaves 1.2, cut to 0.2.
    if (t->interval > 0 && t->elapsed >= t->interval)
      t->elapsed = std::fmod(t->elapsed, t->interval);
    if (t->interval <= 0) t->elapsed = 0;
    t->started = true;
    if (t->bounded && --t->remaining == 0) {
      // Retired before its last call, so the callback sees the key as free and can schedule it
      // again.
      t->dead = true;
      std::erase(timers_, t);
    }
    t->fn(static_cast<float>(passed));
  }
  std::erase_if(timers_, [](const std::shared_ptr<Timer>& t) { return t->dead; });
}

void Node::stepFollowing(float dt) {
  if (updateScheduled_ && updateFollows_ && !startedThisFrame(updateSince_)) update(dt);
}

Node::Wait Node::secondsToNextStep() const {
  // A following update is left out on purpose of this answer: it does not shorten the wait.
  if (updateScheduled_ && !updateFollows_) return {0, 0};
  bool endless = false;
  for (const Ptr<Action>& a : actions_) {
    if (!a->isEndless()) return {0, 0};
    endless = true;
  }
  double next = std::numeric_limits<double>::infinity();
  for (const auto& t : timers_) {
    if (t->dead) continue;
    const double due = t->started ? t->interval : t->firstAt;
    next = std::min(next, std::max(0.0, due - t->elapsed));
  }
  // With one endless action and a timer 1.5 seconds from due, this gives {0, 1.5}; with no action
  // or timer, both are infinity.
  return {endless ? 0 : next, next};
}

// Counts a following update too, unlike secondsToNextStep().
bool Node::hasPendingWork() const {
  return updateScheduled_ || !timers_.empty() || !actions_.empty();
}

// --- input -------------------------------------------------------------------

void Node::addTouchListener(const Ptr<TouchListener>& l) {
  if (l && std::find(touchListeners_.begin(), touchListeners_.end(), l) == touchListeners_.end())
    touchListeners_.push_back(l);
}

void Node::addKeyListener(const Ptr<KeyListener>& l) {
  if (l && std::find(keyListeners_.begin(), keyListeners_.end(), l) == keyListeners_.end())
    keyListeners_.push_back(l);
}

void Node::removeAllListeners() {
  touchListeners_.clear();
  keyListeners_.clear();
}

// --- drawing -----------------------------------------------------------------

void Node::visit(Renderer& r, const Affine& parentToWorld) {
  if (!visible_) return;
  Affine toWorld = parentToWorld * nodeToParentTransform();
  sortChildrenIfNeeded();
  size_t i = 0;
  // The index carries on past draw(), so the second loop starts at the first child with z 0 or
  // more. Hiding a node hides its whole subtree.
  for (; i < children_.size() && children_[i]->z_ < 0; ++i) children_[i]->visit(r, toWorld);
  draw(r, toWorld);
  for (; i < children_.size(); ++i) children_[i]->visit(r, toWorld);
}

}  // namespace eng
