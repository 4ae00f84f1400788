// Launch, background, foreground and exit of the game.
#include "shell/AppDelegate.h"

#include "data/DBUtil.h"
#include "engine/core/Director.h"
#include "engine/services/Audio.h"
#include "menus/StartLayer.h"
#include "shell/Games.h"
#include "shell/Helpers.h"
#include "shell/SoundSettings.h"
#include "shell/UserData.h"

bool AppDelegate::applicationDidFinishLaunching() {
  eng::Director& d = eng::director();
  // The window and its show-all scaling belong to the backend; the game works in design points.
  d.setDesignResolution(g_designResolutionSize);
  d.setAnimationInterval(1.0 / 60);
  g_adsCounter = 0;
  // Fresh boards at every launch; a fixed clock (--seed, tests) still repeats them exactly.
  g_srandByClock();

  g_getCurrLanguageType();
  g_setResDirString();
  g_readXml();
  g_setDefaultUserData();
  g_readUserData();
  g_applySoundSettings();

  auto scene = eng::Scene::create();
  g_startScene = scene;
  if (auto layer = StartLayer::create()) scene->addChild(layer);
  d.runWithScene(scene);
  return true;
}

namespace {
// Every way out of the game keeps what each game has in play, as its return button does.
void saveInProgress() {
  if (!eng::hasDirector()) return;
  for (const GameInfo& game : g_games())
    if (game.saveInProgress) game.saveInProgress();
}
}  // namespace

void AppDelegate::applicationDidEnterBackground() {
  saveInProgress();
  eng::director().stopAnimation();
}

void AppDelegate::applicationWillEnterForeground() { eng::director().startAnimation(); }

AppDelegate::~AppDelegate() {
  saveInProgress();
  DBUtil::closeDB();
  g_releaseXml();
  if (eng::hasDirector()) eng::director().audio().shutdown();
}
