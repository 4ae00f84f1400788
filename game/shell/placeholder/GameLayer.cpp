// Stand-in PPL play layer: "pass" wins the pass with three stars the way the result dialog saves
// it.
#if !__has_include("ppl/GameLayer.h")
#include "shell/placeholder/GameLayer.h"

#include <cstdio>

#include "engine/core/Director.h"
#include "engine/services/SettingsStore.h"
#include "shell/Helpers.h"
#include "shell/UserData.h"
#include "shell/placeholder/PlaceholderMenu.h"

GameLayer::~GameLayer() {
  if (g_mainlayer == this) g_mainlayer = nullptr;
}

bool GameLayer::init() {
  if (!eng::Layer::init()) return false;
  g_mainlayer = this;
  char text[96];
  std::snprintf(text, sizeof text, "GameLayer type=%d chapter=%d pass=%d", m_para.type,
                m_para.chapter, m_para.pass);
  addChild(placeholder::textLine(text, 900), 0, 1);
  const int chapter = m_para.chapter, pass = m_para.pass;
  auto win = [chapter, pass] {
    if (chapter < 1 || chapter > static_cast<int>(g_userData.stages.size())) return;
    StageSavaData& s = g_userData.stages[chapter - 1];
    if (pass < 1 || pass > static_cast<int>(s.questions.size())) return;
    int& stars = s.questions[pass - 1].starNum;
    if (stars < 3) {
      s.starNum += 3 - stars;
      stars = 3;
    }
    if (pass == s.enableQuestionNum && pass < static_cast<int>(s.questions.size()))
      ++s.enableQuestionNum;
    g_userData.allScore += 5;
    g_savePassUserData(chapter, pass);
    eng::director().settings().flush();
    placeholder::backToStart();
  };
  addChild(
      placeholder::textMenu({{"pass", win}, {"back", [] { placeholder::backToStart(); }}}, 500), 0,
      2);
  return true;
}
#endif
