// The "来源与许可" page: where the game's data, texts, art and program come from and their
// licences, scrollable like the agreement it is opened from.
#pragma once
#include "menus/UserLineDlgLayer.h"

class CreditsDlgLayer : public UserLineDlgLayer {
 public:
  CreditsDlgLayer() : UserLineDlgLayer("credits.jpg", "credits", false) {}
};
