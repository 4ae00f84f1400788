// A scroll view showing rows from a data source; rows out of view are recycled.
#pragma once
#include <vector>

#include "engine/core/ScrollView.h"

namespace eng {

class TableView;

class TableViewCell : public Node {
 public:
  static Ptr<TableViewCell> create();
  long getIdx() const { return idx_; }
  void setIdx(long i) { idx_ = i; }
  void reset() { idx_ = -1; }

 private:
  long idx_ = -1;
};

class TableViewDataSource {
 public:
  virtual ~TableViewDataSource() = default;
  virtual Size tableCellSizeForIndex(TableView* table, long idx) = 0;
  // Build or refill a cell (take one from dequeueCell() first).
  virtual Ptr<TableViewCell> tableCellAtIndex(TableView* table, long idx) = 0;
  virtual long numberOfCellsInTableView(TableView* table) = 0;
};

class TableViewDelegate : public ScrollViewDelegate {
 public:
  // A touch that began and ended on a cell without dragging.
  virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
};

class TableView : public ScrollView {
 public:
  enum class FillOrder { TopDown, BottomUp };
  TableView();
  static Ptr<TableView> create(TableViewDataSource* source, Size viewSize);
  void setDataSource(TableViewDataSource* s) { source_ = s; }
  void setTableDelegate(TableViewDelegate* d);
  // Vertical rows only; TopDown puts row 0 at the top.
  void setVerticalFillOrder(FillOrder o);
  FillOrder getVerticalFillOrder() const { return fill_; }
  // Rebuilds the rows from the data source and shows the first ones.
  void reloadData();
  // A recycled cell, or null.
  Ptr<TableViewCell> dequeueCell();
  TableViewCell* cellAtIndex(long idx) const;  // null when not on screen
  // Local position of a row's lower-left corner inside the container.
  Vec2 offsetFromIndex(long idx) const;

  void onTouchEnded(Touch& t) override;

 protected:
  void didScroll() override;

 private:
  long indexAtContainerY(float y) const;
  void updateVisibleCells();
  TableViewDataSource* source_ = nullptr;
  TableViewDelegate* tableDelegate_ = nullptr;
  FillOrder fill_ = FillOrder::BottomUp;
  std::vector<float> rowStarts_;  // distance from the container's top (TopDown) or bottom
  std::vector<Ptr<TableViewCell>> used_, freed_;
  long count_ = 0;
  Ptr<TableViewCell> touchedCell_;
};

}  // namespace eng
