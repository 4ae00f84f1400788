// A modal dialog base: a window-sized colour layer that takes every touch, one at a time, and
// hands it to its own button menu, so nothing beneath it can be touched. Its buttons work only
// while the dialog is fully shown: a panel still sliding in, or already sliding away, swallows the
// touch, so a quick second press cannot run a button twice or land on one that is arriving.
#pragma once
#include "engine/core/Input.h"
#include "engine/core/Layer.h"
#include "engine/core/Menu.h"

namespace eng {

class ModalLayer : public LayerColor {
 public:
  // Every touch is claimed; the menu gets it, and the rest of a touch whose beginning it took.
  // A dialog may hand a phase on differently (a cancel as an end, say) by overriding it.
  virtual bool onTouchBegan(Touch& t);
  virtual void onTouchMoved(Touch& t);
  virtual void onTouchEnded(Touch& t);
  virtual void onTouchCancelled(Touch& t);

  Menu* modalMenu() const { return menu_.get(); }
  // Fully shown: on stage, and neither the dialog nor any node between it and its menu is moving
  // (an arrival or a departure is an action on one of them). Key handling of a dialog asks too.
  bool acceptsInput() const;

 protected:
  // Covers the window in `color` and starts taking touches; false when the layer can't be set up.
  bool initModal(Color4B color);
  // The menu touches are handed to; it stays wherever the dialog put it in its tree. Its own
  // listener is switched off, so every touch meant for it passes the rule above.
  void setModalMenu(Ptr<Menu> menu);

 private:
  Ptr<Menu> menu_;
  bool menuTookTouch_ = false;  // the current touch began on the menu
};

}  // namespace eng
