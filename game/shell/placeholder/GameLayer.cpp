// Stand-in PPL play layer: "pass" wins the pass with three stars and five coins.
#include "shell/placeholder/GameLayer.h"

#include <cstdio>

#include "shell/Progress.h"
#include "shell/placeholder/PlaceholderMenu.h"

namespace placeholder {

bool GameLayer::init() {
  if (!eng::Layer::init()) return false;
  char text[96];
  std::snprintf(text, sizeof text, "GameLayer type=%d chapter=%d pass=%d", m_para.type,
                m_para.chapter, m_para.pass);
  addChild(textLine(text, 900), 0, 1);
  const int chapter = m_para.chapter, pass = m_para.pass;
  auto win = [chapter, pass] {
    Progress::recordPplPass(chapter, pass, 3, 5, true);
    backToStart();
  };
  addChild(textMenu({{"pass", win}, {"back", [] { backToStart(); }}}, 500), 0, 2);
  return true;
}

}  // namespace placeholder
