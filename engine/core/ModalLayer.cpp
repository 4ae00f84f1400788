// ModalLayer: one claiming, swallowing touch listener that forwards to the dialog's menu.
#include "engine/core/ModalLayer.h"

#include "engine/core/Director.h"

namespace eng {

bool ModalLayer::initModal(Color4B color) {
  const Size win = director().getWinSize();
  if (!initWithColor(color, win.width, win.height)) return false;
  addTouchListener(TouchListener::forwardingTo(this, true));
  return true;
}

bool ModalLayer::onTouchBegan(Touch& t) {
  menuTookTouch_ = menu_ && menu_->onTouchBegan(t);
  return true;
}

void ModalLayer::onTouchMoved(Touch& t) {
  if (menuTookTouch_) menu_->onTouchMoved(t);
}

void ModalLayer::onTouchEnded(Touch& t) {
  // The menu's handler may close the dialog; keep it alive until this returns.
  auto keep = self();
  if (menuTookTouch_) menu_->onTouchEnded(t);
  menuTookTouch_ = false;
}

void ModalLayer::onTouchCancelled(Touch& t) {
  if (menuTookTouch_) menu_->onTouchCancelled(t);
  menuTookTouch_ = false;
}

}  // namespace eng
