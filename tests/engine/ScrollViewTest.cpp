// Scroll views: offset bounds, dragging (slop, direction, resistance, clamping), bounce back,
// animated offsets reported on every step, touch switches, clipping, and a re-entrant delegate.
#include <gtest/gtest.h>

#include "engine/core/ScrollView.h"
#include "engine/core/Sprite.h"
#include "tests/engine/WidgetRig.h"

namespace widgettest {
namespace {

using namespace eng;

struct CountingDelegate : ScrollViewDelegate {
  void scrollViewDidScroll(ScrollView* v) override { offsets.push_back(v->getContentOffset()); }
  std::vector<Vec2> offsets;
};

class ScrollViewTest : public WidgetTest {
 protected:
  // A 200 x 300 view at (100, 100) over a container of `content`.
  Ptr<ScrollView> staged(Size content, ScrollView::Direction d = ScrollView::Direction::Vertical) {
    auto c = Layer::create();
    c->setContentSize(content);
    auto v = ScrollView::create({200, 300}, c);
    v->setPosition(100, 100);
    v->setDirection(d);
    scene().addChild(v);
    return v;
  }
};

TEST_F(ScrollViewTest, BoundsKeepShortContentAtTheTopLeft) {
  struct Case {
    const char* name;
    Size content;
    Vec2 min, max;
  } cases[] = {
      {"taller and wider", {500, 1000}, {-300, -700}, {0, 0}},
      {"shorter and narrower", {100, 100}, {0, 200}, {0, 200}},
      {"exact fit", {200, 300}, {0, 0}, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto v = staged(c.content);
    EXPECT_EQ(v->minContainerOffset(), c.min);
    EXPECT_EQ(v->maxContainerOffset(), c.max);
    EXPECT_EQ(v->getViewSize(), Size(200, 300));
    EXPECT_EQ(v->getContentSize(), Size(200, 300));
    EXPECT_EQ(v->getContentSizeOfContainer(), c.content);
    v->removeFromParent();
  }
  auto v = staged({100, 100});
  v->setContentSize({50, 900});  // sizes the container, not the view
  EXPECT_EQ(v->getContentSizeOfContainer(), Size(50, 900));
  EXPECT_EQ(v->getViewSize(), Size(200, 300));
}

TEST_F(ScrollViewTest, DragFollowsTheFingerAfterTheSlopAlongItsDirection) {
  auto v = staged({200, 1000});
  v->setContentOffset({0, -700});
  down({200, 200});
  move({201, 205});  // inside the slop: no movement yet
  EXPECT_FALSE(v->isTouchMoved());
  EXPECT_EQ(v->getContentOffset(), Vec2(0, -700));
  move({205, 220});  // crosses the slop; following starts here
  EXPECT_TRUE(v->isTouchMoved());
  EXPECT_TRUE(v->isDragging());
  move({240, 320});  // sideways part ignored by a vertical view
  EXPECT_EQ(v->getContentOffset(), Vec2(0, -600));
  up({240, 320});
  EXPECT_FALSE(v->isDragging());
  frames(20);
  EXPECT_EQ(v->getContentOffset(), Vec2(0, -600));  // in bounds: no bounce
}

TEST_F(ScrollViewTest, PastABoundBouncesBackWithResistanceOrClamps) {
  auto v = staged({200, 1000});
  v->setContentOffset({0, -100});
  down({200, 200});
  move({200, 210});
  move({200, 410});  // 200 up: 100 to the bound, the rest at half rate
  EXPECT_EQ(v->getContentOffset(), Vec2(0, 50));
  up({200, 410});
  frames(6);
  EXPECT_GT(v->getContentOffset().y, 0);  // still on its way back
  frames(8);
  EXPECT_EQ(v->getContentOffset(), Vec2(0, 0));  // 0.2 s later it rests on the bound

  v->setBounceable(false);
  v->setContentOffset({0, -100});
  down({200, 200});
  move({200, 210});
  move({200, 410});
  EXPECT_EQ(v->getContentOffset(), Vec2(0, 0));
  up({200, 410});
  v->setContentOffset({0, -5000});
  EXPECT_EQ(v->getContentOffset(), Vec2(0, -700));
}

TEST_F(ScrollViewTest, ShortContentRestsAtTheTopAfterADrag) {
  auto v = staged({200, 100});
  v->setContentOffset(v->minContainerOffset());
  for (float toY : {100.f, 390.f}) {  // pulled down and pushed up, past both ends
    SCOPED_TRACE(toY);
    drag({200, 250}, {200, toY});
    EXPECT_NE(v->getContentOffset(), Vec2(0, 200));
    frames(20);
    EXPECT_EQ(v->getContentOffset(), Vec2(0, 200));  // view height - content height
  }
}

TEST_F(ScrollViewTest, AnimatedOffsetsReachTheirTargetAndReportEveryStep) {
  auto v = staged({1440, 300}, ScrollView::Direction::Horizontal);
  CountingDelegate d;
  v->setDelegate(&d);
  v->setContentOffset({-720, 0}, true);
  EXPECT_EQ(v->getContentOffset(), Vec2(0, 0));
  frames(10);
  EXPECT_EQ(v->getContentOffset(), Vec2(-720, 0));
  ASSERT_GE(d.offsets.size(), 8u);
  EXPECT_EQ(d.offsets.back(), Vec2(-720, 0));
  for (size_t i = 1; i < d.offsets.size(); ++i) EXPECT_LE(d.offsets[i].x, d.offsets[i - 1].x);

  d.offsets.clear();
  v->setContentOffsetInDuration({-100, 0}, 1.0f);
  frames(30);
  EXPECT_NEAR(v->getContentOffset().x, -720 + 620 * 0.5f, 15);
  v->setContentOffsetInDuration({0, 0}, 0.2f);  // a new one replaces it
  frames(15);
  EXPECT_EQ(v->getContentOffset(), Vec2(0, 0));
}

TEST_F(ScrollViewTest, ClaimsOnlyInsideTheViewWhenEnabledAndShown) {
  auto v = staged({200, 1000});
  v->setContentOffset({0, -700});
  auto drags = [&](Vec2 start) {
    v->setContentOffset({0, -700});
    drag(start, start + Vec2(0, 100));
    frames(20);
    return v->getContentOffset().y != -700;
  };
  EXPECT_TRUE(drags({200, 200}));
  EXPECT_FALSE(drags({50, 200}));  // outside the view rectangle
  v->setTouchEnabled(false);
  EXPECT_FALSE(v->isTouchEnabled());
  EXPECT_FALSE(drags({200, 200}));
  v->setTouchEnabled(true);
  scene().setVisible(false);
  EXPECT_FALSE(drags({200, 200}));
}

TEST_F(ScrollViewTest, ClipsChildrenToTheViewInWorldCoordinates) {
  gfx().declare("row.png", 200, 50);
  auto holder = Node::create();
  holder->setPosition(5, 5);
  scene().addChild(holder);
  auto v = ScrollView::create({200, 300});
  v->setPosition(100, 100);
  auto row = Sprite::create("row.png");
  v->getContainer()->addChild(row);
  holder->addChild(v);
  auto& r = render();
  ASSERT_EQ(r.clips.size(), 1u);
  EXPECT_EQ(r.clips[0], Rect(105, 105, 200, 300));
  ASSERT_EQ(r.draws.size(), 1u);
  EXPECT_EQ(r.clipDepthAtDraw[0], 1);
  EXPECT_EQ(r.clipDepth, 0);

  v->setClippingToBounds(false);
  EXPECT_TRUE(render().clips.empty());
}

// A delegate that clamps from inside its own notification (as list screens do).
struct ClampingDelegate : ScrollViewDelegate {
  void scrollViewDidScroll(ScrollView* v) override {
    ++calls;
    Vec2 o = v->getContentOffset();
    if (o.y > 0) v->setContentOffset({0, 0});
    if (o.y < v->minContainerOffset().y) v->setContentOffset({0, v->minContainerOffset().y});
  }
  int calls = 0;
};

TEST_F(ScrollViewTest, DelegateMaySetTheOffsetFromItsNotification) {
  auto v = staged({200, 1000});
  ClampingDelegate d;
  v->setDelegate(&d);
  v->setContentOffset({0, 50});
  EXPECT_EQ(v->getContentOffset(), Vec2(0, 0));
  EXPECT_EQ(d.calls, 1);
  drag({200, 200}, {200, 700});
  EXPECT_EQ(v->getContentOffset(), Vec2(0, 0));
  v->setContentOffset({0, -5000});
  EXPECT_EQ(v->getContentOffset(), Vec2(0, -700));
}

}  // namespace
}  // namespace widgettest
