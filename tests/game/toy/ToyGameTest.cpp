// A fourth game added by its row alone: its start button, its chapters and levels by its own
// progress, its play layer through the loading scene, its finish and its save on the way out.
#include <gtest/gtest.h>

#include "engine/core/Menu.h"
#include "menus/LevelView.h"
#include "menus/SelectPassLayer.h"
#include "shell/LoadingScene.h"
#include "shell/Progress.h"
#include "tests/game/menus/MenuTestSupport.h"
#include "tests/game/toy/ToyGame.h"

using namespace eng;

namespace {

class ToyGameTest : public testsupport::HeadlessTest {
 protected:
  void SetUp() override {
    toy::state() = {};
    g_addGame(toy::game());
    HeadlessTest::SetUp();
    launchGame();
    run().wait(0.5);  // the start buttons have slid in
  }
  void TearDown() override {
    HeadlessTest::TearDown();
    g_removeGame(toy::kType);
  }
  Node* startButton() const {
    for (const auto& e : scene())
      if (dynamic_cast<MenuItem*>(e.node) && e.node->describe() == "next_btn.png") return e.node;
    return nullptr;
  }
  // The button of level `pass` (its tag counts from 0).
  static Node* level(LevelView* v, int pass) {
    auto* b = v->getScrollView()->getContainer()->getChildByTag<LsTouch>(pass - 1);
    return b ? b->getDisplay() : nullptr;
  }
};

TEST_F(ToyGameTest, ARowAloneTakesTheGameFromTheStartMenuIntoItsPlayScreen) {
  ASSERT_EQ(g_games().size(), 4u);
  EXPECT_EQ(&g_games().back().get(), &toy::game()) << "after the built-in games";

  ASSERT_NE(startButton(), nullptr);
  run().tap(centreOf(startButton()));
  run().wait(0.6);
  auto* select = dynamic_cast<SelectPassLayer*>(find("SelectPassLayer"));
  ASSERT_NE(select, nullptr);
  EXPECT_EQ(select->gameType(), toy::kType);
  EXPECT_EQ(select->openChapterCount(), 1);

  run().tap(menutest::rowCentre(select->tableView()->cellAtIndex(0), {610, 98}));
  run().wait(0.6);
  auto* view = dynamic_cast<LevelView*>(find("LevelView"));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->gameType(), toy::kType);
  EXPECT_EQ(view->levelCount(), 3);
  EXPECT_EQ(view->openLevelCount(), 2);

  ASSERT_NE(level(view, 3), nullptr);
  run().tap(centreOf(level(view, 3)));  // locked
  run().frames(2);
  ASSERT_EQ(find("LevelView"), view);
  run().tap(centreOf(level(view, 2)));
  run().frames(3);
  auto* play = dynamic_cast<toy::PlayLayer*>(find("toy::PlayLayer"));
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(play->para().type, toy::kType);
  EXPECT_EQ(play->para().chapter, 1);
  EXPECT_EQ(play->para().pass, 2);

  // Its finish goes through its own progress, with the coins, in one flush.
  const int coins = Progress::coins();
  const int flushes = settings().flushCount();
  EXPECT_TRUE(Progress::finishLevel({.type = toy::kType, .chapter = 1, .pass = 2, .coins = 3}));
  EXPECT_EQ(toy::state().openLevels, 3);
  EXPECT_EQ(Progress::coins(), coins + 3);
  EXPECT_EQ(settings().flushCount(), flushes + 1);

  enterBackground();
  EXPECT_EQ(toy::state().saves, 1) << "its save hook runs when the game is left";
}

}  // namespace
