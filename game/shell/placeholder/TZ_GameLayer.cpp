// Stand-in crossword play layer: "pass" finishes the crossword the way the real layer saves it.
#if !__has_include("tz/TZ_GameLayer.h")
#include "shell/placeholder/TZ_GameLayer.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Director.h"
#include "engine/services/SettingsStore.h"
#include "shell/Helpers.h"
#include "shell/UserData.h"
#include "shell/placeholder/PlaceholderMenu.h"

TZ_GameLayer::~TZ_GameLayer() {
  if (g_tzLayer == this) g_tzLayer = nullptr;
}

bool TZ_GameLayer::init() {
  if (!eng::Layer::init()) return false;
  g_tzLayer = this;
  char text[64];
  std::snprintf(text, sizeof text, "TZ_GameLayer passNum=%d", m_para.passNum);
  addChild(placeholder::textLine(text, 900), 0, 1);
  const int passNum = m_para.passNum;
  auto win = [passNum] {
    if (passNum >= g_userData.tzPassNum) g_userData.tzPassNum = std::min(passNum + 1, 200);
    eng::director().settings().setInt("TZ_PASSNUM", g_userData.tzPassNum);
    g_userData.allScore += 5;
    g_saveUserData();
    placeholder::backToStart();
  };
  addChild(
      placeholder::textMenu({{"pass", win}, {"back", [] { placeholder::backToStart(); }}}, 500), 0,
      2);
  return true;
}
#endif
