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

void ModalLayer::setModalMenu(Ptr<Menu> menu) {
  if (menu_ && menu_ != menu) menu_->listener()->enabled = true;
  menu_ = std::move(menu);
  if (menu_) menu_->listener()->enabled = false;
}

bool ModalLayer::acceptsInput() const {
  if (!isRunning() || !menu_) return false;
  for (const Node* n = menu_.get(); n; n = n->getParent()) {
    if (n->getNumberOfRunningActions() > 0) return false;
    if (n == this) return true;
  }
  return false;  // the menu is not inside this dialog
}

bool ModalLayer::onTouchBegan(Touch& t) {
  menuTookTouch_ = acceptsInput() && menu_->onTouchBegan(t);
  return true;
}

void ModalLayer::onTouchMoved(Touch& t) {
  if (menuTookTouch_) menu_->onTouchMoved(t);
}

void ModalLayer::onTouchEnded(Touch& t) {
  // The menu's handler may close the dialog; keep it alive until this returns.
  auto keep = self();
  const bool took = menuTookTouch_;
  menuTookTouch_ = false;
  // A dialog that began to leave under the finger no longer presses its button.
  if (took && acceptsInput())
    menu_->onTouchEnded(t);
  else if (took)
    menu_->onTouchCancelled(t);
}

void ModalLayer::onTouchCancelled(Touch& t) {
  const bool took = menuTookTouch_;
  menuTookTouch_ = false;
  if (took) menu_->onTouchCancelled(t);
}

}  // namespace eng
