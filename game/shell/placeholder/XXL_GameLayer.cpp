// Stand-in XXL play layer: "pass" finishes the level the way the real layer saves it.
#if !__has_include("xxl/XXL_GameLayer.h")
#include "shell/placeholder/XXL_GameLayer.h"

#include <cstdio>

#include "shell/Helpers.h"
#include "shell/UserData.h"
#include "shell/placeholder/PlaceholderMenu.h"

XXL_GameLayer::~XXL_GameLayer() {
  // Clears the global only while it still points here: if a newer layer has registered itself
  // before this one is destroyed, its pointer must survive.
  if (g_xxlLayer == this) g_xxlLayer = nullptr;
}

bool XXL_GameLayer::init() {
  if (!eng::Layer::init()) return false;
  g_xxlLayer = this;
  char text[96];
  std::snprintf(text, sizeof text, "XXL_GameLayer type=%d chapter=%d pass=%d", m_para.type,
                m_para.chapter, m_para.pass);
  addChild(placeholder::textLine(text, 900), 0, 1);
  const int global = g_getXXLGlobalPassNum(m_para.chapter, m_para.pass);
  auto win = [global] {
    // Only a win on the highest open level opens another: with xxlPassNum at 7, winning 7 makes it
    // 8, while replaying 3 leaves it at 7. The five coins are paid either way.
    if (global == g_userData.xxlPassNum) ++g_userData.xxlPassNum;
    g_userData.allScore += 5;
    g_xxl_saveUserData();
    placeholder::backToStart();
  };
  addChild(
      placeholder::textMenu({{"pass", win}, {"back", [] { placeholder::backToStart(); }}}, 500), 0,
      2);
  return true;
}
#endif
