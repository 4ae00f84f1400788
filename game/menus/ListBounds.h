// Keeps a vertical list from being dragged past its first or last row.
#pragma once
#include "engine/core/ScrollView.h"

inline void keepListInBounds(eng::ScrollView* view) {
  const eng::Vec2 off = view->getContentOffset();
  const float contentH = view->getContentSizeOfContainer().height;
  const float viewH = view->getViewSize().height;
  if (off.y > 0) {
    view->setContentOffset({0, 0});
  } else if (contentH - viewH < -off.y) {
    view->setContentOffset({0, viewH - contentH});
  }
}
