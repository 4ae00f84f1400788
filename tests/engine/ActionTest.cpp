// Actions on the virtual clock: exact finishing frames, easing curves, instant actions firing
// once, state captured at run time, and actions that remove their own node.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Action.h"
#include "tests/engine/CoreRig.h"

namespace coretest {
namespace {

using namespace eng;

// Runs actions on nodes and checks the nodes' state after a counted number of frames. The counts
// rest on 60 frames to the second, so 1.5 s of actions end on frame 90. Most tests take a node
// already in the scene from staged(), start an action and step the clock with frames(); an action
// takes its first step on the frame after runAction. The parameterised fixture checks durations
// alone, the single tests positions, call-backs and node lifetime.
class ActionTest : public CoreTest {};

struct FinishCase {
  const char* name;
  // Called inside the test body, so the action is built with the fixture in place and not when the
  // case table is set up.
  std::function<Ptr<Action>()> make;
  int frames;  // the frame on which it is done, counted from the first tick after runAction
};

// Adds only the parameter interface, because ActionTest already brings the gtest base class;
// TestWithParam would bring a second one.
class ActionFinishTest : public ActionTest, public ::testing::WithParamInterface<FinishCase> {};

TEST_P(ActionFinishTest, IsDoneOnExactlyItsFrame) {
  auto n = staged();
  n->runAction(GetParam().make());
  // Stops one frame short, then steps once more, so that both an early and a late end are caught.
  // For a one-frame case this steps zero frames.
  frames(GetParam().frames - 1);
  EXPECT_EQ(n->getNumberOfRunningActions(), 1u) << "finished a frame early";
  frames(1);
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u) << "not finished on its frame";
}

// Each case name becomes part of a test name, so names must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ActionFinishTest,
    ::testing::Values(
        FinishCase{"delayThenMove",
                   [] {
                     return Sequence::create(DelayTime::create(0.5f), MoveTo::create(1, {9, 9}));
                   },
                   90},
        FinishCase{"spawnTakesTheLongest",
                   [] {
                     // The longer branch sets the length: 1 s against 0.5 s gives 60 frames.
                     return Spawn::create(MoveBy::create(1, {1, 0}), DelayTime::create(0.5f));
                   },
                   60},
        FinishCase{"repeatThrice",
                   [] {
                     return Repeat::create(MoveBy::create(0.5f, {1, 0}), 3);
                   },
                   90},
        FinishCase{"easedSequence",
                   [] {
                     // The ease reshapes progress within the inner second and does not stretch it,
                     // so the count stays at 60.
                     return EaseExponentialOut::create(
                         Sequence::create(MoveBy::create(0.25f, {1, 0}), DelayTime::create(0.75f)));
                   },
                   60},
        FinishCase{"inOut", [] { return EaseInOut::create(ScaleTo::create(0.2f, 2), 3); }, 12},
        FinishCase{"instantAlone", [] { return CallFunc::create([] {}); }, 1},
        FinishCase{"fadeTintRotate",
                   [] {
                     // Three parts of 0.1 s are 6 frames each; 18 holds only if no frame is lost
                     // where one part hands over to the next.
                     return Sequence::create(FadeOut::create(0.1f), TintTo::create(0.1f, 1, 2, 3),
                                             RotateBy::create(0.1f, 90));
                   },
                   18}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActionTest, SequenceOfDelayAndMoveLandsExactly) {
  auto n = staged();
  n->setPosition(0, 0);
  n->runAction(Sequence::create(DelayTime::create(0.5f), MoveTo::create(1, {120, 60})));
  // The delay ends on frame 30 with the move still at its start; frame 60 is half of the move and
  // frame 90 its end.
  frames(30);
  EXPECT_NEAR(n->getPositionX(), 0, 1e-3);
  frames(30);
  EXPECT_NEAR(n->getPositionX(), 60, 1e-3);
  EXPECT_NEAR(n->getPositionY(), 30, 1e-3);
  frames(30);
  EXPECT_EQ(n->getPosition(), Vec2(120, 60));
}

TEST_F(ActionTest, EasesFollowTheirCurvesAtTheMidpoint) {
  auto a = staged();
  auto b = staged();
  a->runAction(EaseExponentialOut::create(MoveTo::create(1, {100, 0})));
  b->runAction(EaseInOut::create(MoveTo::create(1, {100, 0}), 2));
  // A quarter of the way in, the exponential curve gives 1 - 2^-2.5, about 82.3 of 100, and the
  // in-out curve 0.5 * 0.5^2, which is 12.5.
  frames(15);
  EXPECT_NEAR(a->getPositionX(), 100 * (1 - std::pow(2.0, -2.5)), 1e-2);
  EXPECT_NEAR(b->getPositionX(), 100 * 0.5 * 0.25, 1e-2);
  frames(15);
  EXPECT_NEAR(a->getPositionX(), 96.875, 1e-2);
  EXPECT_NEAR(b->getPositionX(), 50, 1e-2);
  // At full time the bare exponential formula would give 1 - 2^-10, about 99.9, so the end value
  // has to be set to the target itself.
  frames(30);
  EXPECT_EQ(a->getPositionX(), 100);
  EXPECT_EQ(b->getPositionX(), 100);
}

TEST_F(ActionTest, RepeatForeverKeepsItsRhythmWithoutDrift) {
  auto n = staged();
  n->runAction(RepeatForever::create(
      Sequence::create(MoveBy::create(0.5f, {10, 0}), MoveBy::create(0.5f, {-10, 0}))));
  frames(30);
  EXPECT_NEAR(n->getPositionX(), 10, 1e-3);
  frames(30);
  EXPECT_NEAR(n->getPositionX(), 0, 1e-3);
  frames(15);
  EXPECT_NEAR(n->getPositionX(), 5, 1e-3);
  // Brings the clock to frame 6000. Time lost at the joins between rounds would have added up to a
  // visible offset by now.
  frames(6000 - 75);  // 100 rounds
  EXPECT_NEAR(n->getPositionX(), 0, 1e-3);
  EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, InstantActionsFireOnceWhenTheirTimeComes) {
  auto n = staged();
  std::vector<unsigned long> calls;
  n->runAction(Sequence::create(
      DelayTime::create(0.5f), CallFunc::create([&] { calls.push_back(dir().frameCount()); }),
      Hide::create(), Place::create({7, 8}), DelayTime::create(0.5f), Show::create()));
  frames(29);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(n->isVisible());
  // The delay ends on this frame, and the call-back, the hiding and the placing behind it all run
  // within it.
  frames(1);
  EXPECT_EQ(calls, (std::vector<unsigned long>{30}));
  EXPECT_FALSE(n->isVisible());
  EXPECT_EQ(n->getPosition(), Vec2(7, 8));
  // Runs past the Show at the end of the second delay, to prove that the call-back does not fire
  // again.
  frames(60);
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_TRUE(n->isVisible());

  // A repeated call-back runs once per round, on the round's frame.
  calls.clear();
  n->runAction(Repeat::create(Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] {
                                                 calls.push_back(dir().frameCount());
                                               })),
                              3));
  // Read before the first tick of the new action, so base + 15 is its fifteenth frame.
  unsigned long base = dir().frameCount();
  frames(100);
  EXPECT_EQ(calls, (std::vector<unsigned long>{base + 15, base + 30, base + 45}));
}

TEST_F(ActionTest, RelativeActionsStartFromTheStateAtRunTime) {
  auto n = staged();
  n->setPosition(100, 0);
  auto move = MoveBy::create(1, {50, 0});
  // Moved after the action was made but before it runs: an end at 250 and not 150 shows that the
  // start is not taken in create().
  n->setPosition(200, 0);
  n->runAction(move);
  n->setRotation(10);
  n->runAction(RotateTo::create(0.5f, 350));  // the short way: 10 -> -10
  frames(60);
  EXPECT_EQ(n->getPositionX(), 250);
  EXPECT_NEAR(n->getRotation(), -10, 1e-3);

  // Repeated relative moves add up.
  n->runAction(Repeat::create(MoveBy::create(0.1f, {1, 0}), 5));
  // Five rounds of 6 frames each add 1 to the 250 reached above.
  frames(30);
  EXPECT_NEAR(n->getPositionX(), 255, 1e-3);
}

TEST_F(ActionTest, ActionsWaitWhileTheNodeIsOffStage) {
  auto n = Node::create();
  n->runAction(MoveBy::create(1, {60, 0}));
  // These frames must use up none of the action's second; once the node is in the scene, 30 frames
  // bring it half way.
  frames(30);
  EXPECT_EQ(n->getPositionX(), 0);
  scene().addChild(n);
  frames(30);
  EXPECT_NEAR(n->getPositionX(), 30, 1e-3);
}

TEST_F(ActionTest, ActionsStartedDuringAFrameFirstStepOnTheNext) {
  auto early = staged();
  auto late = staged();  // after `early` in drawing order
  early->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] {
                                      late->runAction(MoveBy::create(0.5f, {30, 0}));
                                    })));
  frames(30);
  EXPECT_EQ(late->getPositionX(), 0);
  // Had `late` already stepped on frame 30, its 30-frame move would be over by frame 59.
  frames(29);
  EXPECT_EQ(late->getNumberOfRunningActions(), 1u);
  frames(1);
  EXPECT_EQ(late->getPositionX(), 30);
}

TEST_F(ActionTest, StopByTagAndStopAll) {
  auto n = staged();
  auto a = MoveBy::create(1, {60, 0});
  a->setTag(5);
  n->runAction(a);
  n->runAction(ScaleTo::create(1, 2));
  EXPECT_EQ(n->getActionByTag(5), a.get());
  frames(30);
  // Stopped half way, the move leaves the node at 30, while the untagged scaling runs on to 2.
  n->stopActionByTag(5);
  EXPECT_EQ(n->getActionByTag(5), nullptr);
  frames(30);
  EXPECT_NEAR(n->getPositionX(), 30, 1e-3);
  EXPECT_EQ(n->getScale(), 2);
  n->runAction(MoveBy::create(1, {60, 0}));
  // No frame passes between start and stop, so the new move must leave no trace.
  n->stopAllActions();
  frames(10);
  EXPECT_NEAR(n->getPositionX(), 30, 1e-3);
}

// Only the parent holds the node: removing it from its own action must not free it mid-call.
TEST_F(ActionTest, ANodeMayRemoveItselfFromItsOwnActions) {
  std::weak_ptr<Node> gone;
  {
    auto n = staged();
    gone = n;
    // The removal falls on frame 6. The long move behind it must not run, and nothing in the
    // sequence may keep the node alive.
    n->runAction(Sequence::create(MoveBy::create(0.1f, {1, 0}), RemoveSelf::create(),
                                  MoveBy::create(1, {100, 0})));
  }
  int calls = 0;
  {
    auto m = staged();
    // The raw pointer avoids a cycle: a shared one would let the node own an action that owns the
    // node. After the removal the second call-back must not run, so `calls` stays at 1.
    m->runAction(Sequence::create(CallFunc::create([&, raw = m.get()] {
                                    ++calls;
                                    raw->removeFromParent();
                                  }),
                                  CallFunc::create([&] { ++calls; })));
  }
  frames(6);
  EXPECT_TRUE(gone.expired());
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(scene().getChildrenCount(), 0u);
}

TEST_F(ActionTest, AnActionMayReplaceTheRunningScene) {
  auto n = staged();
  auto next = Scene::create();
  n->runAction(Sequence::create(DelayTime::create(0.1f),
                                CallFunc::create([&] { dir().replaceScene(next); })));
  scene_.reset();  // the director is now the only owner of the old scene
  // The call-back asks for the new scene on frame 6, yet the old one stays the running scene until
  // the next frame, so it is not swapped out beneath its own action.
  frames(6);
  EXPECT_NE(dir().getRunningScene(), next.get());
  frames(1);
  EXPECT_EQ(dir().getRunningScene(), next.get());
  // The test's own pointer keeps the node alive, so it can still be asked after its scene is gone.
  EXPECT_FALSE(n->isRunning());
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace coretest
