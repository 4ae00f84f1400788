// LsTouchEvent: hit candidates weighed by drawing order under their nearest common parent.
#include "menus/LsTouchEvent.h"

#include <algorithm>

void LsTouchEvent::addLsTouch(const eng::Ptr<LsTouch>& item, int id) {
  item->setEventId(id);
  m_items.push_back(item);
}

void LsTouchEvent::removeLsTouch(LsTouch* item) {
  std::erase_if(m_items, [item](const eng::Ptr<LsTouch>& p) { return p.get() == item; });
}

bool LsTouchEvent::sendTouchMessage(const eng::Touch& touch, int kind) {
  LsTouch* candidate = nullptr;
  // Copy: the action may rebuild the screen and drop the items.
  auto items = m_items;
  for (const auto& item : items) {
    if (!item->selfCheck(touch, this)) continue;
    candidate = candidate ? getPriorityTouch(candidate, item.get()) : item.get();
  }
  touchEventAction(candidate, kind);
  return true;
}

namespace {
std::vector<const eng::Node*> pathFromRoot(const eng::Node* n) {
  std::vector<const eng::Node*> path;
  for (; n; n = n->getParent()) path.push_back(n);
  std::reverse(path.begin(), path.end());
  return path;
}

// Position of a child among its siblings in drawing order.
size_t drawIndex(const eng::Node* child) {
  const auto& siblings = child->getParent()->getChildren();
  for (size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == child) return i;
  return 0;
}
}  // namespace

LsTouch* LsTouchEvent::getPriorityTouch(LsTouch* a, LsTouch* b) {
  auto pa = pathFromRoot(a), pb = pathFromRoot(b);
  size_t i = 0;
  while (i < pa.size() && i < pb.size() && pa[i] == pb[i]) ++i;
  if (i == 0) return a;          // different trees: keep the first
  if (i == pa.size()) return b;  // b lies inside a, so it is drawn over a
  if (i == pb.size()) return a;
  return drawIndex(pb[i]) > drawIndex(pa[i]) ? b : a;
}
