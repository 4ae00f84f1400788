// The user-agreement dialog of the start menu: the agreement text in a scroll label and a close
// button.
#pragma once
#include "engine/core/Layer.h"
#include "engine/core/Menu.h"

class UserLineDlgLayer : public eng::LayerColor {
 public:
  UserLineDlgLayer() = default;
  bool init() override;
  void continueGame(eng::Node* sender);

 private:
  eng::Ptr<eng::Menu> m_menu;
  bool m_menuTookTouch = false;  // the current touch began on the menu
};
