// Frame animations on sprites: which frame shows on which frame of the clock, loops, and
// restoring the sprite's own frame.
#include <gtest/gtest.h>

#include "engine/core/Action.h"
#include "engine/core/Sprite.h"
#include "tests/engine/CoreRig.h"

namespace coretest {
namespace {

using namespace eng;

// Plays short animations and compares the name of the picture on show with the one expected for
// that frame of the clock. Pictures from frame() differ only by name, and shown() reads that name
// back from the sprite.
class AnimateTest : public CoreTest {
 protected:
  static Ptr<SpriteFrame> frame(const std::string& name) {
    return SpriteFrame::create(nullptr, Rect(0, 0, 10, 10), name);
  }
  std::string shown(const Sprite& s) {
    return s.getSpriteFrame() ? s.getSpriteFrame()->name() : "none";
  }
};

TEST_F(AnimateTest, ShowsEachFrameForItsDelayAndLoops) {
  for (bool restore : {true, false}) {
    SCOPED_TRACE(restore ? "restore" : "keep last");
    auto s = Sprite::create();
    s->setSpriteFrame(frame("own"));
    scene().addChild(s);
    auto anim = Animation::create();
    for (const char* n : {"f1", "f2", "f3"}) anim->addSpriteFrame(frame(n));
    anim->delayPerUnit = 0.1f;
    anim->loops = 2;
    anim->restoreOriginalFrame = restore;
    s->runAction(Animate::create(anim));
    // At 0.1 s a picture lasts 6 frames and the next one shows on the frame that reaches the
    // boundary: frame 5 is still f1, frame 6 is f2, and frame 18 opens the second loop.
    std::vector<std::pair<int, std::string>> expected = {{1, "f1"},  {5, "f1"},  {6, "f2"},
                                                         {12, "f3"}, {18, "f1"}, {35, "f3"}};
    int at = 0;
    for (auto& [frameNo, name] : expected) {
      // Steps only the difference to the last check, so the list must be in rising order.
      frames(frameNo - at);
      at = frameNo;
      EXPECT_EQ(shown(*s), name) << "on frame " << frameNo;
    }
    frames(1);  // 0.6 s: done
    EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(shown(*s), restore ? "own" : "f3");
    // Leaves the scene empty for the second pass.
    s->removeFromParent();
  }
}

TEST_F(AnimateTest, OnANodeThatIsNoSpriteItOnlyTakesItsTime) {
  auto n = staged();
  auto anim = Animation::create();
  anim->addSpriteFrame(frame("f1"));
  anim->delayPerUnit = 0.5f;
  n->runAction(Animate::create(anim));
  frames(29);
  EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
  frames(1);
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace coretest
