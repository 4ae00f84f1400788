// The crossword result's list of idioms: every idiom with its meaning, and a long list scrolls.
#include "menus/wScrollLabel.h"
#include "tests/game/menus/MenuTestSupport.h"
#include "tz/CrosswordIdiomsPanel.h"

using namespace eng;

namespace {

// Launches the game, shows the idiom panel on a layer of its own, then compares the text in its
// scrolling label with what the panel's text function gives for the same idioms, and drags the
// list to see it move.
class CrosswordIdiomsPanelTest : public testsupport::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    launchGame();
    run().wait(2.5);
  }
};

TEST_F(CrosswordIdiomsPanelTest, ListsEveryIdiomWithItsMeaningAndALongListScrolls) {
  CrosswordIdiomsPanel::Idioms idioms;
  for (int i = 0; i < 16; ++i)
    idioms.push_back(
        {"守株待兔", "比喻死守狭隘的经验，不知变通，也比喻妄想不劳而获。" + std::to_string(i)});
  auto panel = makeNode<CrosswordIdiomsPanel>(idioms);
  ASSERT_NE(panel, nullptr);
  panel->setPosition(360, 340);
  auto layer = Layer::create();
  layer->addChild(panel);
  menutest::show(*this, dir(), run(), layer);

  auto* list = panel->getChildByTag<wScrollLabel>(CrosswordIdiomsPanel::kListTag);
  ASSERT_NE(list, nullptr);
  const std::string text = list->getLabel()->getString();
  EXPECT_EQ(text, CrosswordIdiomsPanel::text(idioms));
  for (int i = 0; i < 16; ++i) EXPECT_NE(text.find("获。" + std::to_string(i)), std::string::npos);
  // The text has to be taller than the list's window, or the drag below would have nothing to
  // scroll.
  ASSERT_GT(list->getLabel()->getContentSize().height, CrosswordIdiomsPanel::kListSize.height);

  const float before = list->getScrollView()->getContentOffset().y;
  run().drag({360, 120}, {360, 300}, 0.3);
  run().wait(0.5);
  // Only a change of offset is asked for, not its direction or distance.
  EXPECT_NE(list->getScrollView()->getContentOffset().y, before);
}

}  // namespace
