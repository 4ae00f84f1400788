// LsTouch: hit test relative to the display sprite's anchor point.
#include "menus/LsTouch.h"

// Keeps one picture as a tagged child and tests touches against it. setDisplay swaps the child,
// getDisplay finds it again by tag, and selfCheck looks at stage and visibility before the
// rectangle test.
eng::Ptr<LsTouch> LsTouch::create() { return eng::makeNode<LsTouch>(); }

void LsTouch::setDisplay(const eng::Ptr<eng::Sprite>& display) {
  removeChildByTag(kDisplayTag, true);
  if (display) addChild(display, 0, kDisplayTag);
}

eng::Sprite* LsTouch::getDisplay() const { return getChildByTag<eng::Sprite>(kDisplayTag); }

bool LsTouch::containsTouchLocation(const eng::Touch& touch) const {
  const eng::Sprite* display = getDisplay();
  if (!display) return false;
  // p is measured from the anchor: a 100 by 60 texture takes x from -50 and y from -30.
  eng::Vec2 p = display->convertToNodeSpaceAR(touch.getLocation());
  eng::Size s = display->getTextureSize();
  return eng::Rect(-s.width / 2, -s.height / 2, s.width, s.height).contains(p);
}

bool LsTouch::selfCheck(const eng::Touch& touch, LsTouchEvent*) const {
  if (!isRunning()) return false;
  for (const eng::Node* n = this; n; n = n->getParent())
    if (!n->isVisible()) return false;
  return containsTouchLocation(touch);
}
