// A verse played from the keyboard alone, from its tutorial to its result: Enter turns the
// tutorial's pages, the arrows walk the focus frame over the board, Enter or Space selects a tile
// and a second one on another tile swaps them, Tab goes through the control bar, and the result
// dialog's Enter is 下一首 while Escape is back.
#include "menus/ListLayer.h"
#include "shell/KeyFocus.h"
#include "tests/game/ppl/PplTestSupport.h"
#include "tests/game/shell/KeyWalk.h"

using namespace eng;

namespace {

class PplKeysTest : public ppltest::PplTest {
 protected:
  KeyFocus* frame() const { return keywalk::frameOf(layer_); }
  // Exchanges two tiles by keys: walk, select, walk, select.
  void exchangeByKeys(Box* a, Box* b) {
    ASSERT_TRUE(keywalk::keyTo(run(), layer_, a)) << a->zi;
    run().key(KeyCode::Enter);
    ASSERT_TRUE(keywalk::keyTo(run(), layer_, b)) << b->zi;
    run().key(KeyCode::Space);
    run().wait(0.7);  // the exchange's animation
  }
};

TEST_F(PplKeysTest, TheFirstVerseIsWonFromItsTutorialOnByKeysAlone) {
  useVerses({ppltest::kShortVerse, ppltest::kShortVerse});
  useSequence(ppltest::kTwoPairs);
  ASSERT_NE(start(1, 1), nullptr);
  ASSERT_NE(layer_->getChildByTag(GameLayer::kTutorialTag), nullptr);
  for (int page = 0; page < 4; ++page) run().key(KeyCode::Enter);
  EXPECT_EQ(layer_->getChildByTag(GameLayer::kTutorialTag), nullptr);
  run().wait(ppltest::kLanded);

  const int before = layer_->leftSteps();
  for (auto [a, b] = useful(); a && b; std::tie(a, b) = useful()) exchangeByKeys(a, b);
  EXPECT_LT(layer_->leftSteps(), before);
  run().wait(3);
  ASSERT_NE(dialog(), nullptr) << "solved by keys";
  run().wait(2);
  run().key(KeyCode::Enter);
  run().wait(1);
  EXPECT_EQ(dialog(), nullptr);
  EXPECT_EQ(layer_->passPara().pass, 2) << "Enter on the result is 下一首";
}

TEST_F(PplKeysTest, ASecondPressOnTheSameTileDeselectsTabReachesTheBarAndEscapeLeaves) {
  useVerses({ppltest::kShortVerse});
  useSequence(ppltest::kTwoPairs);
  ASSERT_NE(start(2, 1), nullptr);
  run().wait(ppltest::kLanded);
  Box* yi = box("乙");
  ASSERT_TRUE(keywalk::keyTo(run(), layer_, yi));
  run().key(KeyCode::Enter);
  EXPECT_TRUE(yi->isSelectedTile());
  run().key(KeyCode::Enter);
  EXPECT_FALSE(yi->isSelectedTile()) << "as a second tap does";
  EXPECT_EQ(layer_->leftSteps(), 4);

  // Tab: from the board to each button of the control bar and round again.
  std::vector<const Node*> seen;
  for (int i = 0; i < 6; ++i) {
    run().key(KeyCode::Tab);
    seen.push_back(frame()->target());
  }
  EXPECT_EQ(seen[0], static_cast<const Node*>(layer_->meanTipItem()));
  EXPECT_EQ(seen[5], static_cast<const Node*>(yi)) << "back to the board where it was";
  run().key(KeyCode::Backspace);
  run().wait(0.6);
  EXPECT_NE(find("GameLayer"), nullptr) << "Backspace does not throw the verse away";
  run().key(KeyCode::Back);
  run().wait(0.6);
  EXPECT_NE(find("ListLayer"), nullptr);
}

}  // namespace
