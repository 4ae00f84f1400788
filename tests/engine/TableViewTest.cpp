// Table views: row geometry in both fill orders, building only visible rows, recycling,
// touched rows versus drags, and a delegate that clamps the offset as list screens do.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/TableView.h"
#include "tests/engine/WidgetRig.h"

namespace widgettest {
namespace {

using namespace eng;

// Rows of 50 points; counts the cells it had to make and remembers touched rows.
struct Rows : TableViewDataSource, TableViewDelegate {
  long count = 30;
  int made = 0, asked = 0, reused = 0;
  std::vector<long> touched;
  bool clamp = false;
  std::function<void(TableView*)> onTouched;
  std::function<Size(long)> sizeOf = [](long) { return Size(200, 50); };

  Size tableCellSizeForIndex(TableView*, long i) override { return sizeOf(i); }
  long numberOfCellsInTableView(TableView*) override { return count; }
  Ptr<TableViewCell> tableCellAtIndex(TableView* t, long) override {
    ++asked;
    auto c = t->dequeueCell();
    if (c) {
      EXPECT_EQ(c->getIdx(), -1);  // handed back reset
      ++reused;
      c->removeAllChildren();
    } else {
      c = TableViewCell::create();
      ++made;
    }
    return c;
  }
  void tableCellTouched(TableView* t, TableViewCell* cell) override {
    touched.push_back(cell->getIdx());
    if (onTouched) onTouched(t);
  }
  void scrollViewDidScroll(ScrollView* v) override {
    if (!clamp) return;
    float y = v->getContentOffset().y;
    float contentH = v->getContentSizeOfContainer().height, viewH = v->getViewSize().height;
    if (y > 0) v->setContentOffset({0, 0});
    if (contentH - viewH < -y) v->setContentOffset({0, viewH - contentH});
  }
};

class TableViewTest : public WidgetTest {
 protected:
  // A 200 x 200 table at (100, 100).
  Ptr<TableView> staged(TableView::FillOrder order = TableView::FillOrder::TopDown) {
    auto t = TableView::create(&rows, {200, 200});
    t->setPosition(100, 100);
    t->setVerticalFillOrder(order);
    t->setTableDelegate(&rows);
    scene().addChild(t);
    t->reloadData();
    return t;
  }
  std::set<long> shown(TableView& t) {
    std::set<long> s;
    for (long i = 0; i < rows.count; ++i)
      if (t.cellAtIndex(i)) s.insert(i);
    return s;
  }
  Rows rows;
};

TEST_F(TableViewTest, TopDownStartsWithRowZeroAtTheTopAndBuildsOnlyVisibleRows) {
  auto t = staged();
  EXPECT_EQ(t->getContentSizeOfContainer(), Size(200, 1500));
  EXPECT_EQ(t->getContentOffset(), Vec2(0, 200 - 1500));
  EXPECT_EQ(t->offsetFromIndex(0), Vec2(0, 1450));
  EXPECT_EQ(t->offsetFromIndex(29), Vec2(0, 0));
  EXPECT_EQ(shown(*t), (std::set<long>{0, 1, 2, 3}));
  EXPECT_EQ(rows.made, 4);
  // Row 0's lower-left corner sits 50 below the view's top edge.
  EXPECT_EQ(t->cellAtIndex(0)->convertToWorldSpace({0, 0}), Vec2(100, 250));
  EXPECT_EQ(t->cellAtIndex(0)->getParent(), t->getContainer());
}

TEST_F(TableViewTest, BottomUpPutsRowZeroAtTheBottom) {
  auto t = staged(TableView::FillOrder::BottomUp);
  EXPECT_EQ(t->getContentOffset(), Vec2(0, 0));
  EXPECT_EQ(t->offsetFromIndex(0), Vec2(0, 0));
  EXPECT_EQ(shown(*t), (std::set<long>{0, 1, 2, 3}));
  EXPECT_EQ(t->cellAtIndex(0)->convertToWorldSpace({0, 0}), Vec2(100, 100));
}

TEST_F(TableViewTest, ShortTablesShowTheirFirstRowAtTheTop) {
  rows.count = 2;
  auto t = staged();
  EXPECT_EQ(t->getContentOffset(), Vec2(0, 100));
  EXPECT_EQ(t->cellAtIndex(0)->convertToWorldSpace({0, 0}), Vec2(100, 250));
  // Pulled either way, it bounces back to the top, not to the bottom.
  for (float toY : {150.f, 120.f, 290.f}) {
    SCOPED_TRACE(toY);
    drag({200, 200}, {200, toY});
    frames(20);
    EXPECT_EQ(t->getContentOffset(), Vec2(0, 100));
    EXPECT_EQ(t->cellAtIndex(0)->convertToWorldSpace({0, 0}), Vec2(100, 250));
  }
}

TEST_F(TableViewTest, RowsTakeTheirSizeFromTheDataSource) {
  // Odd rows are taller and narrower, so a recycled cell must be resized for its new row.
  rows.sizeOf = [](long i) { return i % 2 ? Size(150, 70) : Size(200, 50); };
  auto t = staged();
  auto centre = [](const Node* n) {
    Size s = n->getContentSize();
    return n->convertToWorldSpace({s.width / 2, s.height / 2});
  };
  for (float y : {-1600.f, -1000.f, -400.f}) {
    SCOPED_TRACE(y);
    t->setContentOffset({0, y});
    ASSERT_FALSE(shown(*t).empty());
    for (long i : shown(*t)) EXPECT_EQ(t->cellAtIndex(i)->getContentSize(), rows.sizeOf(i));
  }
  // A tap at a row's centre touches that row.
  t->setContentOffset({0, 200 - 1800});
  rows.touched.clear();
  tap(centre(t->cellAtIndex(1)));
  tap(centre(t->cellAtIndex(0)));
  EXPECT_EQ(rows.touched, (std::vector<long>{1, 0}));
}

TEST_F(TableViewTest, ScrollingRecyclesRowsThatLeaveTheView) {
  auto t = staged();
  for (float y = -1300; y <= 0; y += 25) t->setContentOffset({0, y});
  EXPECT_EQ(shown(*t), (std::set<long>{26, 27, 28, 29}));
  EXPECT_LE(rows.made, 6);  // a screenful plus the row entering while one leaves
  EXPECT_GT(rows.reused, 20);
  EXPECT_LE(t->getContainer()->getChildrenCount(), 5u);
  for (long i : shown(*t)) EXPECT_EQ(t->cellAtIndex(i)->getPosition(), t->offsetFromIndex(i));

  t->setContentOffset({0, -675});  // half a row past a boundary
  EXPECT_EQ(shown(*t), (std::set<long>{12, 13, 14, 15, 16}));

  rows.count = 3;
  t->reloadData();
  EXPECT_EQ(shown(*t), (std::set<long>{0, 1, 2}));
  EXPECT_EQ(t->getContainer()->getChildrenCount(), 3u);
}

TEST_F(TableViewTest, TapOnARowTouchesItAndADragDoesNot) {
  auto t = staged();
  tap({150, 275});  // row 0: the top 50 points of the view
  tap({150, 210});  // row 1
  EXPECT_EQ(rows.touched, (std::vector<long>{0, 1}));
  drag({150, 120}, {150, 200});
  frames(20);
  EXPECT_EQ(rows.touched.size(), 2u);
  tap({50, 275});  // left of the view
  EXPECT_EQ(rows.touched.size(), 2u);
}

TEST_F(TableViewTest, TouchedHandlerMayReloadOrLeave) {
  auto t = staged();
  rows.onTouched = [](TableView* table) {
    table->reloadData();
    table->removeFromParent();
  };
  t.reset();
  tap({150, 275});
  EXPECT_EQ(rows.touched, std::vector<long>{0});
  EXPECT_EQ(scene().getChildrenCount(), 0u);
}

TEST_F(TableViewTest, ClampingDelegateHoldsTheListInsideItsRows) {
  rows.clamp = true;
  auto t = staged();
  drag({150, 150}, {150, 50});  // pull row 0 down past the top
  EXPECT_EQ(t->getContentOffset(), Vec2(0, -1300));
  for (int i = 0; i < 12; ++i) drag({150, 110}, {150, 290}, 3);  // 120 points each after the slop
  frames(30);
  EXPECT_EQ(t->getContentOffset(), Vec2(0, 0));
  EXPECT_EQ(shown(*t), (std::set<long>{26, 27, 28, 29}));
}

}  // namespace
}  // namespace widgettest
