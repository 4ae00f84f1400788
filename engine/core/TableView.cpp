// The table view: row geometry, building only the rows in view, recycling, touched rows.
#include "engine/core/TableView.h"

#include <algorithm>

namespace eng {

Ptr<TableViewCell> TableViewCell::create() { return makeNode<TableViewCell>(); }

TableView::TableView() { direction_ = Direction::Vertical; }

Ptr<TableView> TableView::create(TableViewDataSource* source, Size viewSize) {
  auto t = makeNode<TableView>();
  if (!t || !t->initWithViewSize(viewSize, nullptr)) return nullptr;
  t->setDirection(Direction::Vertical);
  t->source_ = source;
  return t;
}

void TableView::setTableDelegate(TableViewDelegate* d) {
  tableDelegate_ = d;
  setDelegate(d);
}

void TableView::setVerticalFillOrder(FillOrder o) {
  if (o == fill_) return;
  fill_ = o;
  if (!used_.empty()) reloadData();
}

void TableView::reloadData() {
  for (auto& c : used_) {
    if (container_) container_->removeChild(c.get());
    c->reset();
    freed_.push_back(c);
  }
  used_.clear();
  count_ = source_ ? std::max(0L, source_->numberOfCellsInTableView(this)) : 0;
  rowStarts_.assign(size_t(count_) + 1, 0);
  for (long i = 0; i < count_; ++i)
    rowStarts_[size_t(i) + 1] =
        rowStarts_[size_t(i)] + std::max(0.f, source_->tableCellSizeForIndex(this, i).height);
  if (container_) container_->setContentSize(Size(viewSize_.width, rowStarts_.back()));
  // Show the first rows: row 0 at the top of the view top-down, at the bottom otherwise.
  Vec2 offset = fill_ == FillOrder::TopDown ? Vec2(0, minContainerOffset().y) : Vec2(0, 0);
  setContentOffset(offset, false);
  updateVisibleCells();
}

Ptr<TableViewCell> TableView::dequeueCell() {
  if (freed_.empty()) return nullptr;
  Ptr<TableViewCell> c = freed_.front();
  freed_.erase(freed_.begin());
  c->reset();
  return c;
}

TableViewCell* TableView::cellAtIndex(long idx) const {
  for (const auto& c : used_)
    if (c->getIdx() == idx) return c.get();
  return nullptr;
}

Vec2 TableView::offsetFromIndex(long idx) const {
  if (idx < 0 || idx >= count_) return {};
  float start = rowStarts_[size_t(idx)];
  if (fill_ == FillOrder::BottomUp) return {0, start};
  float height = rowStarts_[size_t(idx) + 1] - start;
  return {0, rowStarts_.back() - start - height};
}

// Row holding container height y, or -1 outside the rows.
long TableView::indexAtContainerY(float y) const {
  if (count_ == 0) return -1;
  float total = rowStarts_.back();
  if (y < 0 || y > total) return -1;
  float d = fill_ == FillOrder::TopDown ? total - y : y;
  auto it = std::upper_bound(rowStarts_.begin(), rowStarts_.end(), d);
  long idx = long(it - rowStarts_.begin()) - 1;
  return std::clamp(idx, 0L, count_ - 1);
}

void TableView::updateVisibleCells() {
  if (!container_) return;
  long first = 0, last = -1;
  if (count_ > 0 && source_) {
    float total = rowStarts_.back();
    float sy = container_->getScaleY() != 0 ? container_->getScaleY() : 1;
    float low = -getContentOffset().y / sy, high = low + viewSize_.height / sy;
    // Distances along the fill direction of the view's two edges.
    float dStart = fill_ == FillOrder::TopDown ? total - high : low;
    float dEnd = fill_ == FillOrder::TopDown ? total - low : high;
    auto firstIt = std::upper_bound(rowStarts_.begin(), rowStarts_.end(), std::max(dStart, 0.f));
    auto lastIt = std::lower_bound(rowStarts_.begin(), rowStarts_.end(), std::min(dEnd, total));
    first = std::clamp(long(firstIt - rowStarts_.begin()) - 1, 0L, count_ - 1);
    last = std::clamp(long(lastIt - rowStarts_.begin()) - 1, -1L, count_ - 1);
    if (dEnd <= 0 || dStart >= total) last = -1;  // scrolled wholly past the rows
  }

  for (size_t i = 0; i < used_.size();) {
    long idx = used_[i]->getIdx();
    if (idx >= first && idx <= last && idx < count_) {
      ++i;
      continue;
    }
    Ptr<TableViewCell> c = used_[i];
    used_.erase(used_.begin() + long(i));
    container_->removeChild(c.get());
    c->reset();
    freed_.push_back(c);
  }

  for (long idx = first; idx <= last; ++idx) {
    if (cellAtIndex(idx)) continue;
    Ptr<TableViewCell> c = source_->tableCellAtIndex(this, idx);
    if (!c) continue;
    // A source may hand back a cell it took from the free list or kept itself.
    freed_.erase(std::remove(freed_.begin(), freed_.end(), c), freed_.end());
    c->setIdx(idx);
    c->setAnchorPoint(Vec2(0, 0));
    // A row covers its slot, so its bounds (hit tests, centres) are the row's own.
    Size rowSize = source_->tableCellSizeForIndex(this, idx);
    c->setContentSize(
        Size(std::max(0.f, rowSize.width), rowStarts_[size_t(idx) + 1] - rowStarts_[size_t(idx)]));
    c->setPosition(offsetFromIndex(idx));
    if (c->getParent() != container_.get()) {
      if (c->getParent()) c->removeFromParent();
      container_->addChild(c);
    }
    used_.push_back(c);
  }
}

void TableView::didScroll() {
  updateVisibleCells();
  ScrollView::didScroll();
}

void TableView::onTouchEnded(Touch& t) {
  bool wasTap = dragging_ && !touchMoved_;
  ScrollView::onTouchEnded(t);
  if (!wasTap || !tableDelegate_ || !container_) return;
  if (!containsWorldPoint(t.getLocation())) return;
  long a = indexAtContainerY(container_->convertToNodeSpace(t.getStartLocation()).y);
  long b = indexAtContainerY(container_->convertToNodeSpace(t.getLocation()).y);
  if (a < 0 || a != b) return;
  TableViewCell* cell = cellAtIndex(a);
  if (!cell) return;
  // The delegate may reload the table or leave the scene; the row and the table stay alive.
  auto keepTable = weak_from_this().lock();
  touchedCell_ = std::static_pointer_cast<TableViewCell>(cell->self());
  Ptr<TableViewCell> keepCell = touchedCell_;
  tableDelegate_->tableCellTouched(this, keepCell.get());
  touchedCell_.reset();
}

}  // namespace eng
