// Per-frame, interval and one-shot callbacks on the virtual clock: the frames they fire on,
// keys, re-scheduling, and callbacks that change their own timers or node.
#include <gtest/gtest.h>

#include <functional>

#include "tests/engine/CoreRig.h"

namespace coretest {
namespace {

using namespace eng;

// Turns a timer into a list of frame numbers: a case arms a fresh node with a recording callback,
// the virtual clock is stepped, and the frames that fired are compared with the expected ones.
class TimerTest : public CoreTest {
 protected:
  // Frames (counted from 1) on which the timer fired during the first `n` frames.
  std::vector<unsigned long> firingFrames(const std::function<void(Node&, Node::TimerFn)>& arm,
                                          int n) {
    auto node = staged();
    std::vector<unsigned long> fired;
    // Frames already run are subtracted, so the first frame after arming counts as 1.
    unsigned long base = dir().frameCount();
    arm(*node, [&, base](float) { fired.push_back(dir().frameCount() - base); });
    frames(n);
    // The callback refers to this function's local list, so the node leaves the stage before that
    // list goes away.
    node->removeFromParent();
    return fired;
  }
};

// The arm function receives the recording callback and chooses how to schedule it. The name
// becomes part of the test's name, so it must be unique and hold just letters and digits.
struct ScheduleCase {
  const char* name;
  std::function<void(Node&, Node::TimerFn)> arm;
  int frames;
  std::vector<unsigned long> expected;
};

class TimerScheduleTest : public TimerTest, public ::testing::WithParamInterface<ScheduleCase> {};

TEST_P(TimerScheduleTest, FiresOnItsFrames) {
  EXPECT_EQ(firingFrames(GetParam().arm, GetParam().frames), GetParam().expected);
}

// The clock runs at 60 frames a second, so an interval of 1 fires on frame 60 and one of 1/3 on
// frame 20. A repeat count excludes the first call: 0.25 s repeated twice after a 0.5 s delay
// fires on frame 30, then 15 frames apart on 45 and 60. With no delay the first call still waits
// one interval, so 0.5 s repeated once gives 30 and 60.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimerScheduleTest,
    ::testing::Values(
        ScheduleCase{"everySecond",
                     [](Node& n, Node::TimerFn f) { n.schedule(f, 1, "k"); },
                     200,
                     {60, 120, 180}},
        ScheduleCase{
            "everyFrame", [](Node& n, Node::TimerFn f) { n.schedule(f, 0, "k"); }, 3, {1, 2, 3}},
        ScheduleCase{"thirdOfASecond",
                     [](Node& n, Node::TimerFn f) { n.schedule(f, 1.0f / 3, "k"); },
                     100,
                     {20, 40, 60, 80, 100}},
        ScheduleCase{"repeatAfterDelay",
                     [](Node& n, Node::TimerFn f) { n.schedule(f, 0.25f, 2, 0.5f, "k"); },
                     200,
                     {30, 45, 60}},
        ScheduleCase{"repeatWithoutDelay",
                     [](Node& n, Node::TimerFn f) { n.schedule(f, 0.5f, 1, 0, "k"); },
                     200,
                     {30, 60}},
        ScheduleCase{
            "once", [](Node& n, Node::TimerFn f) { n.scheduleOnce(f, 0.5f, "k"); }, 200, {30}},
        ScheduleCase{
            "onceNextFrame", [](Node& n, Node::TimerFn f) { n.scheduleOnce(f, 0, "k"); }, 10, {1}},
        ScheduleCase{"rescheduleReplaces",
                     [](Node& n, Node::TimerFn f) {
                       // Left in place, this would fire on frame 6, well inside the 60 frames run.
                       // The replacement under the same key fires on frame 12, as 0.2 x 60 = 12.
                       n.schedule([](float) { ADD_FAILURE() << "old callback ran"; }, 0.1f, "k");
                       n.scheduleOnce(f, 0.2f, "k");
                     },
                     60,
                     {12}},
        ScheduleCase{"unscheduled",
                     [](Node& n, Node::TimerFn f) {
                       // An interval of 0 would fire on the very next frame, so an empty list
                       // shows that unscheduling took effect at once.
                       n.schedule(f, 0, "k");
                       n.unschedule("k");
                     },
                     10,
                     {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimerTest, IntervalCallbacksGetTheTimeSinceTheirLastCall) {
  auto n = staged();
  std::vector<float> got;
  n->schedule([&](float dt) { got.push_back(dt); }, 0.5f, "k");
  frames(60);
  ASSERT_EQ(got.size(), 2u);
  // The callback gets the whole half second since its last call, not the 1/60 s of the current
  // frame. The tolerance allows for rounding in the summed steps.
  EXPECT_NEAR(got[0], 0.5, 1e-4);
  EXPECT_NEAR(got[1], 0.5, 1e-4);
}

class Counter : public Node {
 public:
  void update(float dt) override {
    ++updates;
    total += dt;
  }
  int updates = 0;
  double total = 0;
};

TEST_F(TimerTest, UpdateRunsEveryFrameUntilUnscheduled) {
  auto c = makeNode<Counter>();
  scene().addChild(c);
  c->scheduleUpdate();
  c->scheduleUpdate();  // twice is still once a frame
  frames(60);
  EXPECT_EQ(c->updates, 60);
  // Sixty steps of 1/60 s add up to one second; a doubled update would give two.
  EXPECT_NEAR(c->total, 1.0, 1e-4);
  c->unscheduleUpdate();
  frames(5);
  EXPECT_EQ(c->updates, 60);
}

TEST_F(TimerTest, CallbacksMayUnscheduleOrRescheduleThemselves) {
  auto n = staged();
  int a = 0, b = 0, c = 0;
  n->schedule(
      [&](float) {
        if (++a == 3) n->unschedule("a");
      },
      0, "a");
  // Re-arming its own key from inside the call replaces the running callback.
  std::function<void(float)> arm = [&](float) {
    ++b;
    // The function captures itself by reference, so it must outlive the frames that call it.
    // Counting before the test stops it after four calls, about 0.4 s in.
    if (b < 4) n->scheduleOnce(arm, 0.1f, "b");
  };
  n->scheduleOnce(arm, 0.1f, "b");
  n->schedule(
      [&](float) {
        ++c;
        // Clears the timers of "a" and "b" as well as the one now running. "b" is still waiting
        // for its 0.1 s, so it never gets a call in this half.
        n->unscheduleAllCallbacks();
      },
      0, "c");
  frames(60);
  EXPECT_EQ(a, 1);  // "c" cleared everything on the first frame, after "a" ran once
  EXPECT_EQ(b, 0);
  EXPECT_EQ(c, 1);
  EXPECT_FALSE(n->hasPendingWork());

  n->schedule(
      [&](float) {
        // The count carries over from the first half at 1, so two more calls bring it to 3 and end
        // the timer from inside its own callback.
        if (++a == 3) n->unschedule("a");
      },
      0, "a");
  n->scheduleOnce(arm, 0.1f, "b");
  frames(60);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 4);
  EXPECT_FALSE(n->isScheduled("a"));
  EXPECT_FALSE(n->isScheduled("b"));
}

TEST_F(TimerTest, ATimerMayRemoveItsNodeAndTheNodeBelowIt) {
  std::weak_ptr<Node> gone;
  int later = 0;
  {
    auto a = staged();
    auto b = staged();  // stepped after a in the same frame
    gone = a;
    b->schedule([&](float) { ++later; }, 0, "b");
    // Raw pointers are captured because a shared pointer to the node, kept in the node's own
    // timer, would form a cycle and the node would never expire.
    a->scheduleOnce(
        [&, raw = a.get(), braw = b.get()](float) {
          // The later node goes first, while its own timer is still due in this frame; that timer
          // must be skipped, so the count stays 0.
          braw->removeFromParent();
          raw->removeFromParent();
        },
        0, "a");
  }
  frames(3);
  EXPECT_TRUE(gone.expired());
  EXPECT_EQ(later, 0);
  EXPECT_EQ(scene().getChildrenCount(), 0u);
}

TEST_F(TimerTest, TimersArmedDuringAFrameWaitForTheNext) {
  auto a = staged();
  auto b = staged();
  std::vector<unsigned long> fired;
  // The second node is stepped after the first in the same frame, so its new timer could fire on
  // frame 1 at once. It must wait, giving frames 2 and 3.
  a->scheduleOnce(
      [&](float) { b->schedule([&](float) { fired.push_back(dir().frameCount()); }, 0, "b"); }, 0,
      "a");
  frames(3);
  EXPECT_EQ(fired, (std::vector<unsigned long>{2, 3}));
}

TEST_F(TimerTest, NothingFiresWhileTheFrameLoopIsStopped) {
  auto n = staged();
  int calls = 0;
  n->schedule([&](float) { ++calls; }, 0, "k");
  dir().stopAnimation();
  frames(10);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(dir().frameCount(), 0u);
  // Frames asked for while stopped are not made up later: ten calls follow, not twenty.
  dir().startAnimation();
  frames(10);
  EXPECT_EQ(calls, 10);
}

}  // namespace
}  // namespace coretest
