// An idiom level played from the keyboard alone: arrows walk the focus frame over the tiles
// (skipping the empty cells), Enter taps, Tab reaches the hint and return buttons, and the result
// dialog's Enter is 下一关. The frame appears with the first key and goes at the next touch.
#include "shell/KeyFocus.h"
#include "tests/game/shell/KeyWalk.h"
#include "tests/game/xxl/XxlTestSupport.h"

using namespace eng;

namespace {

class XxlKeysTest : public xxltest::XxlTest {
 protected:
  void SetUp() override {
    XxlTest::SetUp();
    ASSERT_NE(start(1, 1), nullptr);
    run().wait(xxltest::kFlyIn);
  }
  KeyFocus* frame() const { return keywalk::frameOf(layer_); }
  XXL_FinishDlgLayer* dialog() const {
    return dynamic_cast<XXL_FinishDlgLayer*>(layer_->getChildByTag(XXL_GameLayer::kDialogTag));
  }
};

TEST_F(XxlKeysTest, ALevelIsWonAndTheNextOneStartedByKeysAlone) {
  ASSERT_NE(frame(), nullptr);
  EXPECT_FALSE(frame()->shown()) << "no frame before a key";
  run().key(KeyCode::Down);
  EXPECT_TRUE(frame()->shown());
  EXPECT_TRUE(layer_->selection().empty()) << "the first key only shows the frame";

  for (size_t i = 0; i < layer_->idioms().size(); ++i) {
    const std::string idiom = layer_->idioms()[i].chengyu;
    SCOPED_TRACE(idiom);
    for (XXL_Block* t : tilesFor(idiom)) {
      ASSERT_TRUE(keywalk::keyTo(run(), layer_, t)) << t->character();
      run().key(i % 2 ? KeyCode::Space : KeyCode::Enter);
    }
    EXPECT_TRUE(layer_->idioms()[i].found);
    run().wait(1.7);  // the matched tiles fade and leave the board
  }
  run().wait(1);
  ASSERT_NE(dialog(), nullptr);
  EXPECT_EQ(g_userData.xxlPassNum, 2);
  run().wait(5);  // the panel has landed
  run().key(KeyCode::Enter);
  run().wait(1);
  EXPECT_EQ(dialog(), nullptr);
  EXPECT_EQ(layer_->level(), 2) << "Enter on the result is 下一关";
}

TEST_F(XxlKeysTest, ArrowsSkipEmptyCellsTabReachesTheButtonsAndATouchHidesTheFrame) {
  run().key(KeyCode::Right);
  ASSERT_NE(frame()->target(), nullptr);
  // Left all the way back, then Right visits every tile in play once, row by row in reading
  // order, and never an empty cell.
  const size_t inPlay = tiles().size();
  for (size_t i = 0; i < inPlay; ++i) run().key(KeyCode::Left);
  std::vector<const Node*> seen = {frame()->target()};
  for (size_t i = 1; i < inPlay + 2; ++i) {
    run().key(KeyCode::Right);
    if (frame()->target() != seen.back()) seen.push_back(frame()->target());
  }
  EXPECT_EQ(seen.size(), inPlay);
  for (size_t i = 1; i < seen.size(); ++i) {
    const Vec2 a = keywalk::centre(seen[i - 1]), b = keywalk::centre(seen[i]);
    EXPECT_TRUE(b.y < a.y - 1 || (std::fabs(b.y - a.y) < 1 && b.x > a.x)) << "reading order";
    EXPECT_NE(dynamic_cast<const XXL_Block*>(seen[i]), nullptr);
  }

  // Tab: the hint, then the return button, then back to the board.
  g_userData.allScore = 20;
  run().key(KeyCode::Tab);
  EXPECT_EQ(frame()->target(), layer_->getChildByTag(XXL_GameLayer::kTipButtonTag));
  run().key(KeyCode::Enter);
  EXPECT_EQ(g_userData.allScore, 15) << "Enter pressed the hint";
  run().key(KeyCode::Tab);
  run().key(KeyCode::Tab);
  EXPECT_NE(dynamic_cast<XXL_Block*>(frame()->target()), nullptr);

  // A touch anywhere hides the frame; the next key shows it where it was.
  const Node* at = frame()->target();
  run().tap({360, 1100});
  EXPECT_FALSE(frame()->shown());
  run().key(KeyCode::Left);
  EXPECT_TRUE(frame()->shown());
  EXPECT_EQ(frame()->target(), at);
}

// Without coins the hint brings the notice with its 好评 button, which Tab then reaches too.
TEST_F(XxlKeysTest, TheNoCoinsNoticesRatingButtonIsReachedByTab) {
  g_userData.allScore = 0;
  run().key(KeyCode::Right);
  run().key(KeyCode::Tab);
  ASSERT_EQ(frame()->target(), layer_->getChildByTag(XXL_GameLayer::kTipButtonTag));
  run().key(KeyCode::Enter);  // the notice grows in
  run().wait(1);
  run().key(KeyCode::Tab);  // return
  run().key(KeyCode::Tab);  // the notice's 好评
  run().key(KeyCode::Enter);
  EXPECT_EQ(g_userData.allScore, 50);
  EXPECT_EQ(find("Label", XXL_GameLayer::kCoinLabelTag)->describe(), "50");
}

}  // namespace
