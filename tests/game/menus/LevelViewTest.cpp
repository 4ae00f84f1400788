// Level pages: page counts, open levels, the starting page, swipes and taps (the way back:
// BackNavigationTest).
#include "engine/core/Label.h"
#include "menus/LevelView.h"
#include "menus/LockedToast.h"
#include "menus/SelectPassLayer.h"
#include "shell/LoadingScene.h"
#include "shell/UserData.h"
#include "tests/game/menus/MenuTestSupport.h"
#include "tests/game/shell/ScreenChecks.h"

using namespace eng;

// Level pages are opened for a chosen progress and then read or touched as a player would. A test
// first sets the pass number, and any stored stars, then calls open(), which makes the LevelView
// the running scene. Levels are reached through the scroll view's container by a tag counted from
// 0 across all pages of the chapter, and their pictures and child marks tell their state. Taps and
// drags go through the headless run, with the recorded sounds and the running scene as the
// outcome. The last test needs no page and compares bare touch nodes.
class LevelViewTest : public testsupport::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    launchGame();
    run().frames(1);
  }
  // Each call replaces the scene, so use the pointer it returns and not one from an earlier call.
  // A missing view comes back as null.
  LevelView* open(int type, int chapter) {
    auto scene = LevelView::scene(type, chapter);
    EXPECT_NE(scene, nullptr);
    dir().replaceScene(scene);
    run().wait(0.1);
    return dynamic_cast<LevelView*>(find("LevelView"));
  }
  // Index i is level i + 1 of the chapter, and must be below levelCount(), as the callers use the
  // result unchecked.
  static LsTouch* level(LevelView* v, int i) {
    return v->getScrollView()->getContainer()->getChildByTag<LsTouch>(i);
  }
  static bool isOpen(LevelView* v, int i) {
    return level(v, i)->getDisplay()->describe() == "level/unlock_level.png";
  }
};

TEST_F(LevelViewTest, PagesAndOpenLevelsFollowProgress) {
  struct Case {
    int type, passNum, chapter, levels, pages, open, startPage;
  };
  // The pass number counts through all chapters. Idiom match chapters 1 and 2 hold 8 and 12
  // levels, so chapter 3 begins at 21 and pass number 30 opens 30 - 20 = 10 of its 16. The count
  // stops at 0 for a chapter not yet reached and at the chapter's size for one left behind. The
  // view starts on the page of the newest open level, 24 to a page: with 26 open that is the
  // second page, with 16 the first.
  const Case cases[] = {
      {1, 1, 1, 8, 1, 1, 0},      {1, 30, 3, 16, 1, 10, 0},   {1, 30, 2, 12, 1, 12, 0},
      {1, 30, 4, 20, 1, 0, 0},    {1, 197, 10, 24, 1, 24, 0}, {1, 197, 1, 8, 1, 8, 0},
      {3, 1, 10, 36, 2, 0, 0},    {3, 200, 10, 36, 2, 36, 1}, {3, 190, 10, 36, 2, 26, 1},
      {3, 180, 10, 36, 2, 16, 0}, {1, 100, 6, 24, 1, 24, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "type " << c.type << " passNum " << c.passNum << " chapter " << c.chapter);
    (c.type == 1 ? g_userData.xxlPassNum : g_userData.tzPassNum) = c.passNum;
    LevelView* v = open(c.type, c.chapter);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->levelCount(), c.levels);
    EXPECT_EQ(v->pageCount(), c.pages);
    EXPECT_EQ(v->currentPage(), c.startPage);
    EXPECT_NEAR(v->getScrollView()->getContentOffset().x, -720.0f * c.startPage, 0.01);
    // Open levels form one unbroken run from the first, so a gap fails as surely as a wrong count.
    for (int i = 0; i < c.levels; ++i) EXPECT_EQ(isOpen(v, i), i < c.open) << "level " << i;
    Node* dots = v->getChildByTag(LevelView::kBallLayerTag);
    ASSERT_NE(dots, nullptr);
    EXPECT_EQ(static_cast<int>(dots->getChildrenCount()), c.pages);
  }
}

TEST_F(LevelViewTest, GridFillsRowsFromTheTopLeft) {
  // All 36 levels are open, which makes the view start on its second page; the check of the shown
  // page relies on that.
  g_userData.tzPassNum = 200;
  LevelView* v = open(3, 10);
  struct Case {
    int index;
    float x, y;
  };
  // Four columns and six rows lie 150 apart, and each page is 720 further right. Level 23 is
  // column 3, row 5: x = 135 + 450 = 585, y = 1031 - 750 = 281. Level 35 is the twelfth on page
  // two, column 3, row 2: x = 720 + 585 = 1305, y = 1031 - 300 = 731.
  for (Case c : {Case{0, 135, 1031}, Case{3, 585, 1031}, Case{4, 135, 881}, Case{23, 585, 281},
                 Case{24, 855, 1031}, Case{35, 1305, 731}}) {
    EXPECT_EQ(level(v, c.index)->getPosition(), Vec2(c.x, c.y)) << "level " << c.index;
  }
  // The shown page's buttons as the player sees them: in the window, none covering another.
  run().wait(0.1);
  std::vector<const Node*> page;
  for (int i = 24 * v->currentPage(); i < std::min(24 * (v->currentPage() + 1), v->levelCount());
       ++i)
    page.push_back(level(v, i)->getDisplay());
  ASSERT_EQ(page.size(), 12u) << "the last page of 36";
  testsupport::expectInsideAndApart(page, {0, 0, 720, 1280}, "level button");
}

TEST_F(LevelViewTest, SwipesSnapByDistance) {
  // Nothing in chapter 10 is open yet, so the view starts on page 0, where the steps below begin.
  g_userData.tzPassNum = 1;
  LevelView* v = open(3, 10);  // two pages, opens on the first
  struct Step {
    float dx;
    int page;
  };
  // 60 points snaps back, 80 turns a page, past the last page stays on it, then back again.
  for (Step s : {Step{-60, 0}, Step{-80, 1}, Step{-200, 1}, Step{80, 0}, Step{90, 0}}) {
    SCOPED_TRACE(s.dx);
    // The steps build on each other, each starting from the page the one before left. Beginning at
    // x = 400 keeps even the 200 point swipe inside the 720 wide window.
    run().drag({400, 600}, {400 + s.dx, 600}, 0.2);
    run().wait(0.3);
    EXPECT_EQ(v->currentPage(), s.page);
    EXPECT_NEAR(v->getScrollView()->getContentOffset().x, -720.0f * s.page, 0.01);
  }
}

TEST_F(LevelViewTest, TapStartsAnOpenLevelThroughTheLoadingScene) {
  g_userData.xxlPassNum = 30;
  LevelView* v = open(1, 3);
  audio().clear();
  // Index 9 is the last of the ten open levels, right at the edge of what may be started.
  run().tap(centreOf(level(v, 9)->getDisplay()));
  ASSERT_FALSE(audio().effects().empty());
  EXPECT_EQ(audio().effects().front(), "click.mp3");
  auto* loading = dynamic_cast<LoadingScene*>(dir().getRunningScene());
  ASSERT_NE(loading, nullptr);
  EXPECT_EQ(loading->targetPara().type, 1);
  EXPECT_EQ(loading->targetPara().chapter, 3);
  // The pass handed on counts within the chapter: 10, not the 30 of the overall progress.
  EXPECT_EQ(loading->targetPara().pass, 10);
}

TEST_F(LevelViewTest, LockedLevelClicksAndSaysWhy) {
  g_userData.xxlPassNum = 30;
  LevelView* v = open(1, 3);
  audio().clear();
  // Index 10 is the first locked level, directly after the last open one.
  run().tap(centreOf(level(v, 10)->getDisplay()));
  run().frames(2);
  EXPECT_EQ(audio().effects(), std::vector<std::string>{"click.mp3"});
  EXPECT_NE(find("LevelView"), nullptr);
  Node* toast = v->getChildByTag(LockedToast::kTag);
  ASSERT_NE(toast, nullptr);
  bool said = false;
  for (const auto& e : scene()) said |= e.text == "完成上一关后解锁";
  EXPECT_TRUE(said);
  // A second tap replaces it; then it goes away by itself.
  run().tap(centreOf(level(v, 11)->getDisplay()));
  run().frames(1);
  int toasts = 0;
  // Counted by hand, because a lookup by tag returns a single node and would hide a second toast.
  for (const auto& child : v->getChildren()) toasts += child->getTag() == LockedToast::kTag;
  EXPECT_EQ(toasts, 1);
  run().wait(2.5);
  EXPECT_EQ(v->getChildByTag(LockedToast::kTag), nullptr);
}

TEST_F(LevelViewTest, MarksShowStarsFinishedLevelsAndTheNewestOpenOne) {
  struct Level {
    bool done, current;
    int stars;  // -1: no star row
  };
  // Idiom match chapter 1 with levels 1 to 4 finished: stars kept for 1, 2 and 4; level 3 from
  // before stars were kept shows an empty row.
  settings().setInt("XXL_1_StarNum", 3);
  settings().setInt("XXL_2_StarNum", 1);
  settings().setInt("XXL_4_StarNum", 2);
  // Levels 1 to 4 lie below the pass number and count as finished, 5 is the newest open one and 6
  // is still locked.
  g_userData.xxlPassNum = 5;
  LevelView* v = open(1, 1);
  const Level xxl[] = {{true, false, 3}, {true, false, 1},  {true, false, 0},
                       {true, false, 2}, {false, true, -1}, {false, false, -1}};
  // Crossword chapter 2 (global 5..12): 5 solved with 2 stars, 7 solved before the book (its
  // summary), 6 open but left unsolved, 8 the newest open one.
  auto check = [&](LevelView* view, const Level* want, int n) {
    for (int i = 0; i < n; ++i) {
      SCOPED_TRACE(testing::Message() << "level " << i + 1);
      Node* medallion = level(view, i)->getDisplay();
      EXPECT_EQ(medallion->getChildByTag(LevelView::kDoneTag) != nullptr, want[i].done);
      EXPECT_EQ(medallion->getChildByTag(LevelView::kCurrentTag) != nullptr, want[i].current);
      int won = 0, row = 0;
      for (int k = 0; k < 3; ++k)
        if (Node* star = medallion->getChildByTag(LevelView::kStarTag + k)) {
          ++row;
          won += star->describe() == "level/star_on.png";
        }
      EXPECT_EQ(row, want[i].stars < 0 ? 0 : 3);
      // Raises the -1 of a level without a row to 0, the number of lit stars counted there.
      EXPECT_EQ(won, std::max(want[i].stars, 0));
    }
  };
  check(v, xxl, 6);

  // Chapter 2 starts at global level 5, so index i stands for level 5 + i. Being below the pass
  // number is not enough for a crossword's finished mark: level 6 is below 8 and has a summary,
  // but at 10/12 it stays unmarked, while level 7 at 12/12 is marked with the 3 stars its summary
  // ends in.
  settings().setString("Book_TZ", "5-2");
  settings().setString("PlayDataSummary7", "12/12,100,3");
  settings().setString("PlayDataSummary6", "10/12,100,0");
  g_userData.tzPassNum = 8;
  // Opened again after the settings are written, so that the marks are built from them.
  v = open(3, 2);
  const Level tz[] = {{true, false, 2},
                      {false, false, -1},
                      {true, false, 3},
                      {false, true, -1},
                      {false, false, -1}};
  check(v, tz, 5);
}

TEST_F(LevelViewTest, ShortMoveIsATapOnTheButtonWhereItEnded) {
  g_userData.xxlPassNum = 30;
  LevelView* v = open(1, 3);
  // Begins on level 1, highlighted; ends 12 points right, still on level 1 ... a tap.
  Vec2 a = centreOf(level(v, 0)->getDisplay());
  // The touch is sent in separate parts so the highlight can be checked while the finger is still
  // down.
  run().touchDown(a);
  run().frames(1);
  EXPECT_NE(v->getScrollView()->getContainer()->getChildByTag(LevelView::kHighlightTag), nullptr);
  run().touchMove(a + Vec2(12, 0));
  run().frames(1);
  run().touchUp(a + Vec2(12, 0));
  run().frames(1);
  auto* loading = dynamic_cast<LoadingScene*>(dir().getRunningScene());
  ASSERT_NE(loading, nullptr);
  EXPECT_EQ(loading->targetPara().pass, 1);
}

TEST_F(LevelViewTest, LongerMoveIsADragNotATap) {
  g_userData.xxlPassNum = 30;
  LevelView* v = open(1, 3);
  Vec2 a = centreOf(level(v, 0)->getDisplay());
  // 40 points is too far for a tap, unlike the 12 above, so no level starts and the highlight is
  // gone afterwards.
  run().drag(a, a + Vec2(40, 0), 0.1);
  run().wait(0.3);
  EXPECT_NE(find("LevelView"), nullptr);
  EXPECT_EQ(v->getScrollView()->getContainer()->getChildByTag(LevelView::kHighlightTag), nullptr);
  EXPECT_EQ(v->currentPage(), 0);
}

TEST_F(LevelViewTest, PriorityGoesToWhatIsDrawnOnTop) {
  auto root = Node::create();
  auto low = LsTouch::create(), high = LsTouch::create(), inner = LsTouch::create();
  root->addChild(high, 5);
  root->addChild(low, 1);
  high->addChild(inner);
  // Both argument orders are tried, so an answer that merely favours one position fails.
  EXPECT_EQ(LsTouchEvent::getPriorityTouch(low.get(), high.get()), high.get());
  EXPECT_EQ(LsTouchEvent::getPriorityTouch(high.get(), low.get()), high.get());
  // The inner node was added without a z, yet it beats `low` because its parent `high` is drawn
  // above it. Against that parent it wins too, as a child is drawn over what holds it.
  EXPECT_EQ(LsTouchEvent::getPriorityTouch(inner.get(), low.get()), inner.get());
  EXPECT_EQ(LsTouchEvent::getPriorityTouch(high.get(), inner.get()), inner.get());
  auto later = LsTouch::create();
  root->addChild(later, 5);  // same z as `high`, arrived later: drawn over it
  EXPECT_EQ(LsTouchEvent::getPriorityTouch(high.get(), later.get()), later.get());
}
