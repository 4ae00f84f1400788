// A modal dialog base: a window-sized colour layer that takes every touch, one at a time, and
// hands it to its own button menu, so nothing beneath it can be touched.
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

 protected:
  // Covers the window in `color` and starts taking touches; false when the layer can't be set up.
  bool initModal(Color4B color);
  // The menu touches are handed to; it stays wherever the dialog put it in its tree.
  void setModalMenu(Ptr<Menu> menu) { menu_ = std::move(menu); }

 private:
  Ptr<Menu> menu_;
  bool menuTookTouch_ = false;  // the current touch began on the menu
};

}  // namespace eng
