// ModalDialog: claims every touch and forwards it to the dialog's menu.
#include "shell/ModalDialog.h"

#include "engine/core/Director.h"

// Offers each new touch to the dialog's menu and remembers in m_menuTookTouch whether the menu
// accepted it, so that moves, ends and cancels reach the menu only for a touch it took.
bool ModalDialog::initModal(eng::Color4B colour, eng::Menu* menu) {
  const eng::Size win = eng::director().getWinSize();
  if (!initWithColor(colour, win.width, win.height)) return false;
  m_dialogMenu = menu;
  addTouchListener(eng::TouchListener::forwardingTo(this, true));
  return true;
}

bool ModalDialog::onTouchBegan(eng::Touch& t) {
  // A null menu leaves the flag false, so the later handlers can use the pointer without a check
  // of their own.
  m_menuTookTouch = m_dialogMenu && m_dialogMenu->onTouchBegan(t);
  return true;
}

void ModalDialog::onTouchMoved(eng::Touch& t) {
  if (m_menuTookTouch) m_dialogMenu->onTouchMoved(t);
}

void ModalDialog::onTouchEnded(eng::Touch& t) {
  if (m_menuTookTouch) m_dialogMenu->onTouchEnded(t);
  m_menuTookTouch = false;
}

void ModalDialog::onTouchCancelled(eng::Touch& t) {
  if (m_menuTookTouch) {
    if (m_cancelEnds)
      m_dialogMenu->onTouchEnded(t);
    else
      m_dialogMenu->onTouchCancelled(t);
  }
  m_menuTookTouch = false;
}
