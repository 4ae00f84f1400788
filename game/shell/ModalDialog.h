// The base of modal dialogs: a window-sized translucent colour layer that claims every touch while
// it is shown and hands it to its own button menu, so nothing beneath it can be touched.
#pragma once
#include "engine/core/Input.h"
#include "engine/core/Layer.h"
#include "engine/core/Menu.h"

class ModalDialog : public eng::LayerColor {
 public:
  bool onTouchBegan(eng::Touch& t);
  void onTouchMoved(eng::Touch& t);
  void onTouchEnded(eng::Touch& t);
  // Passed on to the menu as cancelled, unless the dialog ends interrupted touches instead.
  void onTouchCancelled(eng::Touch& t);

 protected:
  // Fills the window with `colour` and starts claiming touches for `menu` (set it before the
  // first touch, or later with setDialogMenu).
  bool initModal(eng::Color4B colour, eng::Menu* menu = nullptr);
  void setDialogMenu(eng::Menu* menu) { m_dialogMenu = menu; }
  // An interrupted touch reaches the menu as ended, at the finger's last point.
  void endInterruptedTouches() { m_cancelEnds = true; }

 private:
  eng::Menu* m_dialogMenu = nullptr;  // a child of the dialog
  bool m_menuTookTouch = false;
  bool m_cancelEnds = false;
};
