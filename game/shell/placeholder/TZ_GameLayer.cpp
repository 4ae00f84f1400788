// Stand-in crossword play layer: "pass" finishes the crossword, opens the next and pays five coins.
#include "shell/placeholder/TZ_GameLayer.h"

#include <cstdio>

#include "shell/Progress.h"
#include "shell/placeholder/PlaceholderMenu.h"

namespace placeholder {

bool TZ_GameLayer::init() {
  if (!eng::Layer::init()) return false;
  char text[64];
  std::snprintf(text, sizeof text, "TZ_GameLayer passNum=%d", m_para.passNum);
  addChild(textLine(text, 900), 0, 1);
  const int passNum = m_para.passNum;
  auto win = [passNum] {
    Progress::unlockAfter(GAME_TYPE_TZ, passNum);
    Progress::addCoins(5);
    backToStart();
  };
  addChild(textMenu({{"pass", win}, {"back", [] { backToStart(); }}}, 500), 0, 2);
  return true;
}

}  // namespace placeholder
