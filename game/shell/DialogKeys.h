// The keyboard of a modal dialog: Enter or Space presses the focused button (the main one until
// Tab moves the focus on through the dialog's buttons, in the frame of KeyFocus), Escape presses
// its back button. The dialog then takes every key, as it takes every touch.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Menu.h"
#include "engine/core/ModalLayer.h"

class KeyFocus;

class DialogKeys {
 public:
  // Attaches the keys to `dialog`; `main` and `back` may be null (that key then does nothing).
  // Tab goes through `buttons` in order, or, when empty, the visible items of the dialog's own
  // menu in their order.
  static void attach(eng::ModalLayer* dialog, eng::MenuItem* main, eng::MenuItem* back,
                     std::vector<eng::MenuItem*> buttons = {});

 private:
  DialogKeys(eng::ModalLayer* dialog, eng::MenuItem* main, eng::MenuItem* back,
             std::vector<eng::MenuItem*> buttons);
  // True when the dialog took the key; the back key while it arrives or leaves (or when it has
  // no back button) it leaves to the screen beneath.
  bool keyReleased(eng::KeyCode k);
  std::vector<eng::MenuItem*> candidates() const;
  eng::MenuItem* focused() const;

  eng::ModalLayer* dialog_;  // owns this through its key listener
  std::weak_ptr<eng::Node> main_, back_, focus_;
  std::vector<std::weak_ptr<eng::Node>> buttons_;
  KeyFocus* frame_ = nullptr;  // a child of the dialog
};
