// Routes a touch to the top-most registered LsTouch under it; the owner decides what it means.
#pragma once
#include <vector>

#include "engine/core/Input.h"
#include "menus/LsTouch.h"

class LsTouchEvent {
 public:
  virtual ~LsTouchEvent() = default;
  enum Kind { kBegan = 0, kTap = 1, kEnded = 2 };

  void addLsTouch(const eng::Ptr<LsTouch>& item, int id);
  void removeLsTouch(LsTouch* item);
  // Finds the item under the touch (or none) and calls touchEventAction; always true.
  bool sendTouchMessage(const eng::Touch& touch, int kind);
  // The one of the two drawn on top.
  static LsTouch* getPriorityTouch(LsTouch* a, LsTouch* b);
  virtual void touchEventAction(LsTouch* item, int kind) = 0;

 protected:
  std::vector<eng::Ptr<LsTouch>> m_items;
};
