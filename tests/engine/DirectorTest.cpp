// The director: scene replacement with and without a fade, what it draws, stopping the frame
// loop, tearing down, and the current-director registry.
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Action.h"
#include "tests/engine/CoreRig.h"

namespace coretest {
namespace {

using namespace eng;

// Notes where its target is at each of its updates.
class Follower : public Node {
 public:
  static Ptr<Follower> create(const Node& target, std::vector<float>& seen) {
    auto n = std::make_shared<Follower>(target, seen);
    n->init();
    return n;
  }
  Follower(const Node& target, std::vector<float>& seen) : target_(target), seen_(seen) {}
  void update(float) override { seen_.push_back(target_.getPositionX()); }

 private:
  const Node& target_;
  std::vector<float>& seen_;
};

// Drives a director by hand, frame by frame, and reads its behaviour from two records: the shared
// log, where nodes note enter, exit and draw, and the renderer's list of calls. Tests clear a
// record just before the step they judge, so that it holds that step alone. Scene changes are
// requests which the next tick carries out, which is why a frames() call follows each
// replaceScene().
class DirectorTest : public CoreTest {
 protected:
  // A scene whose root logs its life under `name`.
  Ptr<Scene> loggedScene(const std::string& name) {
    auto s = Scene::create();
    s->addChild(LogNode::make(name, &log));
    return s;
  }
};

TEST_F(DirectorTest, ReplaceSceneTakesEffectOnTheNextFrame) {
  auto first = loggedScene("first");
  dir().replaceScene(first);
  frames(1);
  auto* mover = first->getChildren().front().get();
  // The move lasts 60 frames and only 10 are run, so its absence later is due to clean-up and not
  // to its having finished.
  mover->runAction(MoveBy::create(1, {60, 0}));
  frames(10);
  log.clear();

  dir().replaceScene(loggedScene("second"));
  EXPECT_EQ(dir().getRunningScene(), first.get());
  EXPECT_TRUE(log.empty());
  frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"exit first", "enter second"}));
  // The old scene is cleaned up: its actions are gone even though we still hold it.
  EXPECT_EQ(mover->getNumberOfRunningActions(), 0u);
  EXPECT_FALSE(first->isRunning());
}

TEST_F(DirectorTest, FadeEntersTheNewSceneAtOnceAndExitsTheOldWhenItEnds) {
  dir().replaceScene(loggedScene("old"));
  frames(1);
  log.clear();
  // The fade lasts 30 frames, 15 to darken and 15 to lighten.
  dir().replaceScene(loggedScene("new"), 0.5f);
  frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"enter new"}));
  EXPECT_TRUE(dir().isInTransition());

  // Black over the old scene, darkening; then over the new one, lightening.
  RecordingRenderer r;
  log.clear();
  dir().render(r);
  EXPECT_EQ(log, (std::vector<std::string>{"draw old"}));
  // With the frame above this makes 9 frames, or 0.15 s of the 0.25 s half: 0.6 of 255 is 153.
  frames(8);  // 0.15 s in: 60 % dark
  r.calls.clear();
  dir().render(r);
  EXPECT_EQ(r.calls, (std::vector<std::string>{"fill:153"}));
  // 21 frames in, 0.15 s of the second half remain, which gives 153 again.
  frames(12);  // 0.35 s in: back to 60 %
  log.clear();
  r.calls.clear();
  dir().render(r);
  EXPECT_EQ(log, (std::vector<std::string>{"draw new"}));
  EXPECT_EQ(r.calls, (std::vector<std::string>{"fill:153"}));

  log.clear();
  // Frame 29 is at 0.483 s, still inside the fade; the next one reaches 0.5 s and ends it.
  frames(8);
  EXPECT_TRUE(dir().isInTransition());
  frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"exit old"}));
  EXPECT_FALSE(dir().isInTransition());
  r.calls.clear();
  dir().render(r);
  EXPECT_TRUE(r.calls.empty());
}

TEST_F(DirectorTest, BothScenesKeepRunningDuringAFade) {
  auto old = Scene::create();
  auto a = Node::create();
  old->addChild(a);
  dir().replaceScene(old);
  frames(1);
  a->runAction(MoveBy::create(1, {60, 0}));
  auto next = Scene::create();
  auto b = Node::create();
  next->addChild(b);
  b->runAction(MoveBy::create(1, {60, 0}));
  dir().replaceScene(next, 0.5f);
  // Half of a one-second move by 60 is 30. The same 30 frames complete the fade, so the old node
  // has moved all the way and is then off stage.
  frames(30);
  EXPECT_NEAR(a->getPositionX(), 30, 1e-3);
  EXPECT_NEAR(b->getPositionX(), 30, 1e-3);
  EXPECT_FALSE(a->isRunning());
}

TEST_F(DirectorTest, AReplaceDuringAFadeFinishesTheFadeFirst) {
  dir().replaceScene(loggedScene("a"));
  frames(1);
  dir().replaceScene(loggedScene("b"), 0.5f);
  frames(5);
  log.clear();
  dir().replaceScene(loggedScene("c"));
  frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"exit a", "exit b", "enter c"}));
  EXPECT_FALSE(dir().isInTransition());
}

TEST_F(DirectorTest, StoppedLoopDoesNothingAndRestartsWhereItWas) {
  auto n = staged();
  n->runAction(MoveBy::create(1, {60, 0}));
  frames(30);
  dir().stopAnimation();
  dir().replaceScene(Scene::create());
  // None of these 100 ticks may count: the frame total stays at 30 and the requested scene keeps
  // waiting until the loop starts again.
  frames(100);
  EXPECT_EQ(dir().frameCount(), 30u);
  EXPECT_NEAR(n->getPositionX(), 30, 1e-3);
  EXPECT_EQ(dir().getRunningScene(), &scene());
  dir().startAnimation();
  frames(1);
  EXPECT_NE(dir().getRunningScene(), &scene());
  EXPECT_NEAR(dir().gameTime(), 31.0 / 60, 1e-9);
}

TEST_F(DirectorTest, EndExitsTheSceneAndReleasesIt) {
  auto s = loggedScene("s");
  std::weak_ptr<Scene> weak = s;
  dir().replaceScene(s);
  frames(1);
  // A call-back that holds its own node would keep the graph alive without clean-up.
  auto* root = s->getChildren().front().get();
  root->runAction(RepeatForever::create(
      Sequence::create(DelayTime::create(1), CallFunc::create([keep = s] {}))));
  // Drops the test's own reference, so that only the director and the call-back still hold the
  // scene; weak can expire only if end() frees both.
  s.reset();
  log.clear();
  dir().end();
  EXPECT_EQ(log, (std::vector<std::string>{"exit s"}));
  EXPECT_EQ(dir().getRunningScene(), nullptr);
  EXPECT_TRUE(weak.expired());
}

// A screen that starts its entrance when it goes on stage.
class EnteringScene : public Scene {
 public:
  void onEnter() override {
    Scene::onEnter();
    runAction(MoveBy::create(0.5f, {30, 0}));
  }
};

TEST_F(DirectorTest, WorkStartedWhileEnteringASceneStepsFromThatFrame) {
  auto s = makeNode<EnteringScene>();
  dir().replaceScene(s);
  // The entering frame already steps the move, so 29 frames leave it one short and the 30th lands
  // on exactly 30.
  frames(29);
  EXPECT_EQ(s->getNumberOfRunningActions(), 1u);
  frames(1);
  EXPECT_EQ(s->getPositionX(), 30);
  EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
}

TEST_F(DirectorTest, IdleTimeIsTheNearestTimerOrNothing) {
  auto s = Scene::create();
  dir().replaceScene(s);
  frames(1);
  const double never = std::numeric_limits<double>::infinity();
  EXPECT_EQ(dir().secondsToNextWork(), never);
  auto clock = Node::create();
  s->addChild(clock);
  clock->schedule([](float) {}, 1.0f, "tick");
  clock->scheduleOnce([](float) {}, 0.25f, "once");
  frames(6);  // 0.1 s
  EXPECT_NEAR(dir().secondsToNextWork(), 0.15, 1e-4);
  frames(12);  // the one-shot is gone
  EXPECT_NEAR(dir().secondsToNextWork(), 0.7, 1e-4);
  // Anything that steps every frame: an action, a per-frame update, a scene change, a stopped
  // loop (nothing at all until it restarts).
  clock->runAction(MoveBy::create(0.1f, {1, 0}));
  EXPECT_EQ(dir().secondsToNextWork(), 0);
  frames(7);
  EXPECT_GT(dir().secondsToNextWork(), 0);
  clock->scheduleUpdate();
  EXPECT_EQ(dir().secondsToNextWork(), 0);
  clock->unscheduleUpdate();
  // An update that only follows others waits with them, yet runs on every tick, after the
  // others' timers: it sees where the frame left what it follows, though it comes first.
  std::vector<float> seen;
  auto target = Node::create();
  auto follower = Follower::create(*target, seen);
  s->addChild(follower);
  s->addChild(target);
  follower->scheduleFollowingUpdate();
  EXPECT_GT(dir().secondsToNextWork(), 0);
  target->scheduleOnce([&target = *target](float) { target.setPositionX(40); }, 0.02f, "jump");
  frames(3);
  EXPECT_EQ(seen, (std::vector<float>{0, 40, 40}));
  follower->removeFromParent();
  target->removeFromParent();
  // Motion that never ends steps every frame too, but besides it only the timer waits.
  clock->runAction(RepeatForever::create(RotateBy::create(1, 90)));
  EXPECT_EQ(dir().secondsToNextWork(), 0);
  EXPECT_GT(dir().secondsToNextWork(true), 0);
  EXPECT_LT(dir().secondsToNextWork(true), 1);
  clock->runAction(MoveBy::create(0.5f, {1, 0}));
  EXPECT_EQ(dir().secondsToNextWork(true), 0);
  clock->stopAllActions();
  dir().replaceScene(Scene::create());
  EXPECT_EQ(dir().secondsToNextWork(), 0);
  dir().stopAnimation();
  EXPECT_EQ(dir().secondsToNextWork(), never);
}

// Uses no fixture, since CoreTest builds a director of its own and the first check needs there to
// be none.
TEST(DirectorRegistry, TheLastConstructedDirectorIsCurrentUntilDestroyed) {
  EXPECT_FALSE(hasDirector());
  {
    Director d{Services{}};
    EXPECT_TRUE(hasDirector());
    EXPECT_EQ(&director(), &d);
    EXPECT_EQ(d.getWinSize(), Size(720, 1280));
    // Given no size, the layer takes the current director's window size, so a director must exist
    // here.
    auto layer = LayerColor::create(Color4B{1, 2, 3, 4});
    EXPECT_EQ(layer->getContentSize(), Size(720, 1280));
    EXPECT_EQ(layer->getOpacity(), 4);
  }
  EXPECT_FALSE(hasDirector());
}

TEST_F(DirectorTest, ColourLayersFillTheirRectangle) {
  auto layer = LayerColor::create(Color4B{10, 20, 30, 200}, 100, 50);
  layer->setPosition(5, 6);
  scene().addChild(layer);
  scene().addChild(LayerColor::create(Color4B{0, 0, 0, 0}));  // transparent: nothing drawn
  RecordingRenderer r;
  dir().render(r);
  EXPECT_EQ(r.calls, (std::vector<std::string>{"fill:200"}));
  EXPECT_EQ(r.fillOrigins.front(), Vec2(5, 6));
}

}  // namespace
}  // namespace coretest
