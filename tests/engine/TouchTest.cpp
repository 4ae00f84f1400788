// Touch and key dispatch: top-most first, claiming and swallowing, follow-up events to claimers,
// and handlers that remove their node or replace the scene.
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "tests/engine/CoreRig.h"

namespace coretest {
namespace {

using namespace eng;

// Drives a director's touch and key entry points by hand and compares the ordered strings that the
// listeners write, so a missing, extra or misplaced call fails a test. Most touch tests build
// their nodes with probe(), send began, moved, ended or cancelled, then check the whole log at
// once. Tests about scene changes also step frames, since a requested change waits for the next
// frame and a fade spans several. Key tests attach their own listeners, and the save test builds
// its own director around a store that logs.
class TouchTest : public CoreTest {
 protected:
  // Holding a Probe keeps its node alive after it leaves the stage. A test that drops the result
  // leaves ownership to the parent.
  struct Probe {
    Ptr<Node> node;
    Ptr<TouchListener> listener;
  };
  // A node at drawing order `z` whose listener logs "<name>:<event>" and claims when `claims`.
  Probe probe(const std::string& name, int z, bool claims, bool swallows, Node* parent = nullptr) {
    auto n = Node::create();
    (parent ? parent : &scene())->addChild(n, z);
    auto l = TouchListener::create();
    l->swallowTouches = swallows;
    // Name and claims are captured by value because the listener outlives this call.
    l->onBegan = [this, name, claims](Touch&) {
      log.push_back(name + ":began");
      return claims;
    };
    // Logs the step since the previous event, not the position: a move from x 10 to x 13 gives
    // "moved 3".
    l->onMoved = [this, name](Touch& t) {
      log.push_back(name + ":moved " + std::to_string(int(t.getDelta().x)));
    };
    l->onEnded = [this, name](Touch&) { log.push_back(name + ":ended"); };
    l->onCancelled = [this, name](Touch&) { log.push_back(name + ":cancelled"); };
    n->addTouchListener(l);
    return {n, l};
  }
};

// Both arrays and the names in the test body run top, mid, bottom, which is not the order in which
// the nodes are added. The expected list is the complete log of one began, moved, ended sequence.
struct DispatchCase {
  const char* name;
  // top, middle, bottom: {claims, swallows}
  bool claims[3], swallows[3];
  std::vector<std::string> expected;
};

class TouchDispatchTest : public TouchTest, public ::testing::WithParamInterface<DispatchCase> {};

TEST_P(TouchDispatchTest, AsksTopMostFirstAndStopsAtASwallowingClaim) {
  const auto& c = GetParam();
  const char* names[] = {"top", "mid", "bottom"};
  // Built bottom-up so that arrival order alone would put them the wrong way round for z.
  probe(names[2], -1, c.claims[2], c.swallows[2]);
  probe(names[0], 5, c.claims[0], c.swallows[0]);
  probe(names[1], 0, c.claims[1], c.swallows[1]);
  dir().touchBegan({10, 10});
  dir().touchMoved({13, 10});
  dir().touchEnded({13, 10});
  EXPECT_EQ(log, c.expected);
}

// Swallowing counts only together with a claim: in declinedPassesDown the top has swallows set but
// declines, so mid is still asked. In severalClaimWithoutSwallowing all three are asked, and the
// move and the end then go to top and bottom, skipping mid, which declined. The lambda turns each
// case name into the test's suffix, so names must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, TouchDispatchTest,
    ::testing::Values(DispatchCase{"topSwallows",
                                   {true, true, true},
                                   {true, true, true},
                                   {"top:began", "top:moved 3", "top:ended"}},
                      DispatchCase{"declinedPassesDown",
                                   {false, true, true},
                                   {true, true, true},
                                   {"top:began", "mid:began", "mid:moved 3", "mid:ended"}},
                      DispatchCase{"severalClaimWithoutSwallowing",
                                   {true, false, true},
                                   {false, false, false},
                                   {"top:began", "mid:began", "bottom:began", "top:moved 3",
                                    "bottom:moved 3", "top:ended", "bottom:ended"}},
                      DispatchCase{"nobodyClaims",
                                   {false, false, false},
                                   {true, true, true},
                                   {"top:began", "mid:began", "bottom:began"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Nobody claims, so all three are asked and the log shows the full order. The parent sits between
// its children: z 0 comes before it, z -1 after it.
TEST_F(TouchTest, ChildrenAreAboveTheirParentAndNegativeChildrenBelow) {
  auto parent = probe("parent", 0, false, false);
  probe("above", 0, false, false, parent.node.get());
  probe("below", -1, false, false, parent.node.get());
  dir().touchBegan({0, 0});
  EXPECT_EQ(log, (std::vector<std::string>{"above:began", "parent:began", "below:began"}));
}

TEST_F(TouchTest, DisabledAndOffStageListenersAreSkipped) {
  // Both skipped probes lie above "live" and would claim and swallow, so if either were asked,
  // "live" would log nothing.
  auto off = probe("off", 9, true, true);
  off.node->removeFromParent(false);  // keeps its listener but is not on stage
  auto disabled = probe("disabled", 5, true, true);
  disabled.listener->enabled = false;
  probe("live", 0, true, true);
  dir().touchBegan({0, 0});
  dir().touchEnded({0, 0});
  EXPECT_EQ(log, (std::vector<std::string>{"live:began", "live:ended"}));
}

TEST_F(TouchTest, AClaimerRemovedMidTouchGetsNoMoreEvents) {
  auto a = probe("a", 0, true, false);
  dir().touchBegan({0, 0});
  // The probe still holds the node, so it is leaving the stage that ends the events, not
  // destruction. No cancelled event is logged either.
  a.node->removeFromParent();
  dir().touchMoved({5, 0});
  dir().touchEnded({5, 0});
  EXPECT_EQ(log, (std::vector<std::string>{"a:began"}));
}

TEST_F(TouchTest, ANewTouchCancelsAStuckOne) {
  probe("a", 0, true, true);
  dir().touchBegan({0, 0});
  // No end came for the first touch, so its claimer is cancelled before the second began is handed
  // out. The explicit cancel below then accounts for the fourth entry.
  dir().touchBegan({1, 1});
  dir().touchCancelled();
  EXPECT_EQ(log, (std::vector<std::string>{"a:began", "a:cancelled", "a:began", "a:cancelled"}));
}

// Only the parent holds the nodes; handlers tear them down while being called.
TEST_F(TouchTest, HandlersMayRemoveTheirNodeOrReplaceTheScene) {
  std::weak_ptr<Node> gone;
  {
    auto top = probe("top", 1, true, false);
    gone = top.node;
    // A raw pointer, because an owning one inside the node's own listener would form a cycle and
    // the weak pointer could not expire. The handler claims after removing its node, yet
    // "top:ended" must not appear.
    top.listener->onBegan = [this, raw = top.node.get()](Touch&) {
      log.push_back("top:began");
      raw->removeFromParent();
      return true;
    };
    auto below = probe("below", 0, true, true);
    below.listener->onEnded = [this](Touch&) {
      log.push_back("below:ended");
      dir().replaceScene(Scene::create());
    };
  }
  dir().touchBegan({0, 0});
  dir().touchEnded({0, 0});
  EXPECT_TRUE(gone.expired());
  Scene* old = &scene();
  // Drops the fixture's hold so the old scene can go when the change is carried out. Its address
  // is still fit for comparison: the new scene was allocated while the old one was alive, so the
  // two can't share one.
  scene_.reset();
  frames(1);
  EXPECT_NE(dir().getRunningScene(), old);
  EXPECT_EQ(log, (std::vector<std::string>{"top:began", "below:began", "below:ended"}));
}

TEST_F(TouchTest, TouchesAreIgnoredDuringAFade) {
  probe("old", 0, true, true);
  dir().touchBegan({0, 0});
  auto next = Scene::create();
  auto l = TouchListener::create();
  l->onBegan = [this](Touch&) {
    log.push_back("new:began");
    return true;
  };
  auto n = Node::create();
  n->addTouchListener(l);
  next->addChild(n);
  // The 0.5 s fade is over after 30 frames: 1 here and 29 below. The touch the old scene had
  // claimed is cancelled by the change, so the end sent during the fade reaches nobody.
  dir().replaceScene(next, 0.5f);
  frames(1);
  EXPECT_TRUE(dir().isInTransition());
  dir().touchEnded({0, 0});
  dir().touchBegan({0, 0});
  dir().touchEnded({0, 0});
  frames(29);
  EXPECT_FALSE(dir().isInTransition());
  dir().touchBegan({0, 0});
  EXPECT_EQ(log, (std::vector<std::string>{"old:began", "old:cancelled", "new:began"}));
}

// Two quick back presses must not skip a screen: from the press that starts a change until its
// fade has ended, neither the leaving screen nor the arriving one hears a key or a new touch.
TEST_F(TouchTest, InputWaitsUntilASceneChangeHasFinished) {
  auto listen = [this](Node& parent, const std::string& name, std::function<void()> onBack) {
    auto n = Node::create();
    parent.addChild(n);
    auto k = KeyListener::create();
    k->onKeyReleased = [this, name, onBack](KeyCode) {
      log.push_back(name + ":key");
      if (onBack) onBack();
    };
    n->addKeyListener(k);
    auto t = TouchListener::create();
    t->onBegan = [this, name](Touch&) {
      log.push_back(name + ":touch");
      return true;
    };
    n->addTouchListener(t);
  };
  auto next = Scene::create();
  listen(*next, "next", [this] { dir().replaceScene(Scene::create(), 0.5f); });
  listen(scene(), "first", [this, next] { dir().replaceScene(next, 0.5f); });

  // Tries a key and a full touch at each stage of the change. Anything that got through would add
  // an entry after "first:key".
  auto poke = [this] {
    dir().keyReleased(KeyCode::Back);
    dir().touchBegan({0, 0});
    dir().touchEnded({0, 0});
  };
  dir().keyReleased(KeyCode::Back);  // starts the change
  poke();                            // the change is pending: the first screen is leaving
  frames(1);
  poke();  // fading
  // Frame 29 of 30, the last one at which input must still be held back.
  frames(28);
  poke();
  EXPECT_EQ(log, (std::vector<std::string>{"first:key"}));
  frames(1);
  EXPECT_FALSE(dir().isInTransition());
  // The touch goes first because the key starts another change, after which a touch would be
  // ignored.
  dir().touchBegan({0, 0});
  dir().touchEnded({0, 0});
  dir().keyReleased(KeyCode::Back);
  EXPECT_EQ(log, (std::vector<std::string>{"first:key", "next:touch", "next:key"}));
}

TEST_F(TouchTest, KeyReleaseReachesEveryEnabledKeyListenerTopMostFirst) {
  std::vector<std::string> got;
  auto addKey = [&](const std::string& name, int z, bool enabled) {
    auto n = Node::create();
    scene().addChild(n, z);
    auto k = KeyListener::create();
    k->enabled = enabled;
    k->onKeyReleased = [&got, name](KeyCode code) {
      got.push_back(name + (code == KeyCode::Back ? ":back" : ":other"));
    };
    n->addKeyListener(k);
    return n;
  };
  addKey("low", 0, true);
  addKey("off", 2, false);
  auto high = addKey("high", 1, true);
  dir().keyReleased(KeyCode::Back);
  EXPECT_EQ(got, (std::vector<std::string>{"high:back", "low:back"}));

  // A handler that closes the screen beneath it stops that screen from hearing the key.
  got.clear();
  // Sits on the same node as the first listener and runs after it. Clearing the parent's children
  // also takes "low" off the stage, so "low" misses the key.
  auto closer = KeyListener::create();
  Node* highRaw = high.get();
  closer->onKeyReleased = [&got, highRaw](KeyCode) {
    got.push_back("closer");
    highRaw->getParent()->removeAllChildren();
  };
  high->addKeyListener(closer);
  // With this hold gone, the closer removes the node while that node's own listener is running.
  high.reset();
  dir().keyReleased(KeyCode::Menu);
  EXPECT_EQ(got, (std::vector<std::string>{"high:other", "closer"}));
}

TEST_F(TouchTest, KeysReachEveryScreenDownToAModalOneAndTheBackendTakesItsOwnFirst) {
  std::vector<std::string> got;
  auto add = [&](const std::string& name, int z, bool swallow) {
    auto n = Node::create();
    scene().addChild(n, z);
    auto k = KeyListener::create();
    // Key handlers return nothing, so this flag alone decides whether a key goes further down. The
    // toast at z 9 lets it pass, the dialog at z 5 stops it, and the board hears nothing.
    k->swallowKeys = swallow;
    k->onKeyReleased = [&got, name](KeyCode code) {
      got.push_back(name + (code == KeyCode::Backspace ? ":backspace" : ":other"));
    };
    n->addKeyListener(k);
  };
  add("board", 0, false);
  add("dialog", 5, true);
  add("toast", 9, false);
  // Backspace is a key of its own, never the back key.
  dir().keyReleased(KeyCode::Backspace);
  EXPECT_EQ(got, (std::vector<std::string>{"toast:backspace", "dialog:backspace"}));

  got.clear();
  // Asked before any listener, and returning true uses the key up: F11 logs just "hook", while
  // Enter logs "hook" and then reaches the toast and the dialog.
  dir().keyHook = [&got](KeyCode k) {
    got.push_back("hook");
    return k == KeyCode::F11;
  };
  dir().keyReleased(KeyCode::F11);
  dir().keyReleased(KeyCode::Enter);
  EXPECT_EQ(got, (std::vector<std::string>{"hook", "hook", "toast:other", "dialog:other"}));
  // The hook refers to a local vector, so it must be cleared before that vector goes.
  dir().keyHook = nullptr;

  EXPECT_EQ(letterOf(KeyCode::Y), 'Y');
  EXPECT_EQ(letterOf(KeyCode::Left), 0);
  EXPECT_EQ(letterOf(KeyCode::F11), 0);
  EXPECT_EQ(keyOfLetter('q'), KeyCode::Q);
  EXPECT_EQ(keyOfLetter('1'), KeyCode::Other);
}

// Saves are synced on a writer thread; a win must still be on disk before the next touch or key
// can act on it (back, close, the next level).
TEST(InputAfterASave, ATouchOrAKeyIsHandledOnlyOnceTheSaveBeforeItIsDurable) {
  std::vector<std::string> log;
  // Logs the wait instead of blocking, which shows its place in the order. It needs a pointer to
  // the log because a local struct can't use the enclosing function's variables.
  struct Store : MemorySettingsStore {
    std::vector<std::string>* log = nullptr;
    void waitUntilDurable() override { log->push_back("wait"); }
  } store;
  store.log = &log;
  HostBridge host;
  FixedClock clock;
  Services s;
  s.settings = &store;
  s.host = &host;
  s.clock = &clock;
  Director d(s);
  auto scene = Scene::create();
  d.runWithScene(scene);
  auto n = Node::create();
  scene->addChild(n);
  auto k = KeyListener::create();
  k->onKeyReleased = [&log](KeyCode) { log.push_back("key"); };
  n->addKeyListener(k);
  auto t = TouchListener::create();
  t->onBegan = [&log](Touch&) {
    log.push_back("touch");
    return true;
  };
  n->addTouchListener(t);
  d.keyReleased(KeyCode::Left);
  d.touchBegan({0, 0});
  d.touchEnded({0, 0});
  // One wait precedes the key and one precedes the began; the touch's end adds none.
  EXPECT_EQ(log, (std::vector<std::string>{"wait", "key", "wait", "touch"}));
  d.end();
}

}  // namespace
}  // namespace coretest
