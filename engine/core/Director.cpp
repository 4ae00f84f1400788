// The director: scene changes and fades, the per-frame step of timers and actions, drawing and
// input dispatch.
#include "engine/core/Director.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/core/Action.h"
#include "engine/core/Layer.h"
#include "engine/core/Sprite.h"
#include "engine/services/Graphics.h"
#include "engine/services/SettingsStore.h"

namespace eng {

namespace {

// Set by the constructor to the newest director. The destructor clears it only if it still points
// at the one being destroyed, so a newer director stays current.
Director* g_current = nullptr;

// Slack for summed frame times: thirty steps of 1/60 s may add up to slightly under 0.5, which
// would stretch a 0.5 s fade by one frame.
constexpr double kDoneEps = 1e-6;

// Listeners are gathered before any callback runs, and a callback may take a node out of the scene
// or drop a listener. This is asked again right before each call, comparing listeners by identity.
bool stillListening(Node* n, const Ptr<TouchListener>& l) {
  if (!n->isRunning()) return false;
  auto& ls = n->touchListeners();
  return std::find(ls.begin(), ls.end(), l) != ls.end();
}

bool stillListening(Node* n, const Ptr<KeyListener>& l) {
  if (!n->isRunning()) return false;
  auto& ls = n->keyListeners();
  return std::find(ls.begin(), ls.end(), l) != ls.end();
}

}  // namespace

Director& director() {
  if (!g_current) {
    std::fprintf(stderr, "eng: no director has been created\n");
    std::abort();
  }
  return *g_current;
}

bool hasDirector() { return g_current != nullptr; }

Director::Director(const Services& s) : services_(s), frameCache_(std::make_unique<FrameCache>()) {
  g_current = this;
}

// end() runs while g_current still points here, so exit hooks that call director() still find this
// one.
Director::~Director() {
  end();
  if (g_current == this) g_current = nullptr;
}

void Director::waitUntilSaved() const {
  if (services_.settings) services_.settings->waitUntilDurable();
}

void Director::runWithScene(const Ptr<Scene>& scene) {
  if (!scene) return;
  if (running_) {
    replaceScene(scene);
    return;
  }
  running_ = scene;
  running_->onEnter();
}

// Only records the request; the change happens at the start of the next tick. A second request
// before then replaces the first, whose scene is never entered. A null scene leaves an earlier
// request standing.
void Director::replaceScene(const Ptr<Scene>& scene, float fadeSeconds) {
  if (!scene) return;
  pending_ = scene;
  pendingFade_ = fadeSeconds;
  hasPending_ = true;
}

void Director::applyPendingScene() {
  if (!hasPending_) return;
  // The request is taken out before any hook runs, so a replaceScene() made from onEnter or onExit
  // survives and is applied on the following tick.
  hasPending_ = false;
  Ptr<Scene> next = std::move(pending_);
  float fade = pendingFade_;
  pending_.reset();
  if (!next || next == running_) return;

  // A change during a fade ends that fade first.
  if (transition_.active) {
    Ptr<Scene> out = std::move(transition_.outgoing);
    transition_ = {};
    // Going back to the scene that is fading out must not exit it. It keeps running, and the
    // isRunning() test below then keeps it from being entered twice.
    if (out && out != next && out->isRunning()) {
      out->onExit();
      out->cleanup();
    }
  }

  Ptr<Scene> old = std::move(running_);
  running_ = next;
  if (services_.graphics) services_.graphics->screenChanged();
  // With a fade both scenes run at once, and tick() exits the old one when the time is up. Without
  // a fade the old scene exits before the new one enters.
  if (old && fade > 0) {
    // The finger that was down belongs to the old screen; nothing is touchable during a fade.
    touchCancelled();
    transition_.active = true;
    transition_.duration = fade;
    transition_.elapsed = 0;
    transition_.outgoing = old;
    if (!running_->isRunning()) running_->onEnter();
    return;
  }
  if (old) {
    if (old->isRunning()) old->onExit();
    old->cleanup();
  }
  if (!running_->isRunning()) running_->onEnter();
}

// Jobs run in the order queued, at most one per tick, so a long queue is spread over several
// frames.
void Director::whenSettled(std::function<void()> work) {
  if (work) settledWork_.push_back(std::move(work));
}

void Director::preloadWhenSettled(const std::vector<std::string>& assetNames) {
  // The closure holds this, which is sound because end(), also called by the destructor, empties
  // the queue.
  whenSettled([this, assetNames] {
    if (services_.graphics) services_.graphics->preload(assetNames);
  });
}

void Director::prepareTextWhenSettled(const TextStyle& style, const std::string& utf8) {
  whenSettled([this, style, utf8] {
    if (services_.graphics) services_.graphics->prepareText(style, utf8);
  });
}

// Relies on the children being sorted by z-order. Children at -1, 0 and 2 give: the -1 child, the
// node itself, then 0 and 2. Input walks the same list backwards to ask the topmost node first.
void Director::collectDrawOrder(Node* n, std::vector<Node*>& out) const {
  const auto& kids = n->getChildren();
  size_t i = 0;
  for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i)
    collectDrawOrder(kids[i].get(), out);
  out.push_back(n);
  for (; i < kids.size(); ++i) collectDrawOrder(kids[i].get(), out);
}

void Director::tick(double dt) {
  if (!animating_ || ticking_) return;
  ++frames_;
  gameTime_ += dt;
  // Read before applyPendingScene() clears the flag, so the tick that makes the change counts as
  // unsettled below.
  const bool changing = hasPending_;
  // Enter hooks of a new scene count as set-up before this frame: what they start steps now.
  applyPendingScene();
  ticking_ = true;

  // Shared copies keep every node alive while its own callbacks run, even if it is removed or
  // the scene is replaced meanwhile.
  std::vector<Node*> order;
  if (transition_.active && transition_.outgoing)
    collectDrawOrder(transition_.outgoing.get(), order);
  if (running_) collectDrawOrder(running_.get(), order);
  std::vector<Ptr<Node>> busy;
  busy.reserve(order.size());
  // The list is fixed here: a node that first gets work from a callback in this tick is stepped
  // from the next one.
  for (Node* n : order)
    if (n->isRunning() && n->hasPendingWork()) busy.push_back(n->self());

  float step = static_cast<float>(dt);
  // Each pass finishes for the whole list before the next begins, so actions see what every timer
  // did. isRunning() is asked again because an earlier callback may have removed the node.
  for (auto& n : busy)
    if (n->isRunning()) n->stepTimers(step);
  for (auto& n : busy)
    if (n->isRunning()) n->stepActions(step);
  for (auto& n : busy)
    if (n->isRunning()) n->stepFollowing(step);

  if (transition_.active) {
    transition_.elapsed += dt;
    if (transition_.elapsed >= transition_.duration - kDoneEps) {
      Ptr<Scene> out = std::move(transition_.outgoing);
      transition_ = {};
      if (out) {
        if (out->isRunning()) out->onExit();
        out->cleanup();
      }
    }
  }
  ticking_ = false;
  // Counts quiet ticks in a row. The tick that changes scene gives 0, the next 1, and the one
  // after 2, when the first job runs.
  settledTicks_ = changing || hasPending_ || transition_.active ? 0 : settledTicks_ + 1;
  if (settledTicks_ >= 2 && !settledWork_.empty()) {
    std::function<void()> work = std::move(settledWork_.front());
    // Popped before it runs, so a job may queue further work.
    settledWork_.pop_front();
    work();
  }
}

Node::Wait Director::nextWork() const {
  constexpr double kNever = std::numeric_limits<double>::infinity();
  if (!animating_) return {kNever, kNever};
  // Zero means a tick is needed at once; queued jobs count too, since only ticks bring them
  // closer.
  if (hasPending_ || transition_.active || !settledWork_.empty()) return {0, 0};
  Node::Wait next{kNever, kNever};
  std::vector<Node*> order;
  if (running_) collectDrawOrder(running_.get(), order);
  for (Node* n : order) {
    if (!n->isRunning()) continue;
    const Node::Wait w = n->secondsToNextStep();
    next.seconds = std::min(next.seconds, w.seconds);
    next.besidesEndless = std::min(next.besidesEndless, w.besidesEndless);
    if (next.besidesEndless <= 0) return {0, 0};
  }
  return next;
}

void Director::render(Renderer& r) {
  Affine identity;
  if (!transition_.active) {
    if (running_) running_->visit(r, identity);
    return;
  }
  // Fade through black: darken the old screen over the first half, lighten the new one after.
  double half = transition_.duration / 2;
  double e = transition_.elapsed;
  double alpha;
  // For a 1 s fade, e = 0.25 draws the old scene under alpha 0.5, e = 0.5 the new one under full
  // black, and e = 0.75 the new one under 0.5.
  if (e < half && transition_.outgoing) {
    transition_.outgoing->visit(r, identity);
    alpha = half > 0 ? e / half : 1;
  } else {
    if (running_) running_->visit(r, identity);
    alpha = half > 0 ? 1 - (e - half) / half : 0;
  }
  alpha = std::clamp(alpha, 0.0, 1.0);
  r.fillRect(identity, design_, Color4B{0, 0, 0, static_cast<uint8_t>(alpha * 255 + 0.5)});
}

// --- input -------------------------------------------------------------------

void Director::touchBegan(Vec2 p) {
  if (touchActive_) touchCancelled();  // one finger at a time; a lost lift must not block input
  if (!acceptsInput()) return;
  waitUntilSaved();  // what the last input won is on disk before the next one can act
  touch_ = Touch{};
  touch_.location = touch_.startLocation = touch_.previousLocation = p;
  touchActive_ = true;

  // Holds the scene while handlers run, as one of them may end the director or replace what is
  // running.
  Ptr<Scene> scene = running_;
  std::vector<Node*> order;
  collectDrawOrder(scene.get(), order);
  std::vector<Claim> asked;
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    Node* n = *it;
    if (!n->isRunning()) continue;
    for (auto& l : n->touchListeners()) asked.push_back({n->self(), l});
  }
  for (auto& c : asked) {
    if (!c.listener->enabled || !c.listener->onBegan || !stillListening(c.node.get(), c.listener))
      continue;
    // Returning true claims the touch, and later moves and the lift go only to claimants. A
    // claimant that does not swallow lets listeners below claim it as well.
    if (!c.listener->onBegan(touch_)) continue;
    claims_.push_back(c);
    if (c.listener->swallowTouches) break;
  }
}

void Director::touchMoved(Vec2 p) {
  if (!touchActive_) return;
  touch_.previousLocation = touch_.location;
  touch_.location = p;
  // Works on a copy, since a handler may cancel or restart the touch and so change claims_.
  std::vector<Claim> claims = claims_;
  for (auto& c : claims)
    if (c.listener->onMoved && stillListening(c.node.get(), c.listener))
      c.listener->onMoved(touch_);
}

void Director::touchEnded(Vec2 p) {
  if (!touchActive_) return;
  touch_.previousLocation = touch_.location;
  touch_.location = p;
  // The touch is closed and its claims taken before handlers run, so a nested cancel does nothing
  // and a nested touchBegan() starts with an empty list.
  touchActive_ = false;
  std::vector<Claim> claims;
  claims.swap(claims_);
  for (auto& c : claims)
    if (c.listener->onEnded && stillListening(c.node.get(), c.listener))
      c.listener->onEnded(touch_);
}

void Director::touchCancelled() {
  if (!touchActive_) return;
  touchActive_ = false;
  std::vector<Claim> claims;
  claims.swap(claims_);
  for (auto& c : claims)
    if (c.listener->onCancelled && stillListening(c.node.get(), c.listener))
      c.listener->onCancelled(touch_);
}

void Director::keyReleased(KeyCode k) {
  // The hook comes before acceptsInput(), so it gets keys even while the scenes take none.
  if (keyHook && keyHook(k)) return;
  if (!acceptsInput()) return;
  waitUntilSaved();
  Ptr<Scene> scene = running_;
  std::vector<Node*> order;
  collectDrawOrder(scene.get(), order);
  std::vector<std::pair<Ptr<Node>, Ptr<KeyListener>>> asked;
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    Node* n = *it;
    if (!n->isRunning()) continue;
    for (auto& l : n->keyListeners()) asked.emplace_back(n->self(), l);
  }
  for (auto& [node, l] : asked) {
    if (!l->enabled || !l->onKeyReleased || !stillListening(node.get(), l)) continue;
    // Keys have no claim: each listener in turn gets the release until one swallows it.
    l->onKeyReleased(k);
    if (l->swallowKeys) break;
  }
}

// Requests and queued jobs are dropped first, then the fading scene exits before the running one.
// A repeated call finds no scenes left to exit.
void Director::end() {
  touchActive_ = false;
  claims_.clear();
  hasPending_ = false;
  pending_.reset();
  settledWork_.clear();
  Ptr<Scene> out = std::move(transition_.outgoing);
  transition_ = {};
  if (out) {
    if (out->isRunning()) out->onExit();
    out->cleanup();
  }
  Ptr<Scene> scene = std::move(running_);
  if (scene) {
    if (scene->isRunning()) scene->onExit();
    scene->cleanup();
  }
  if (frameCache_) frameCache_->clear();
}

}  // namespace eng
