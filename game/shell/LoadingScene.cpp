// LoadingScene: the logo for one frame, then the chosen play layer in a scene of its own.
#include "shell/LoadingScene.h"

#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "shell/Games.h"

eng::Ptr<LoadingScene> LoadingScene::sceneWithTargetPara(PassPara& para) {
  auto scene = std::make_shared<LoadingScene>();
  scene->initWithTargetScenePara(para);
  return scene;
}

bool LoadingScene::initWithTargetScenePara(PassPara& para) {
  m_para = para;
  if (!eng::Scene::init()) return false;
  const eng::Size win = eng::director().getWinSize();
  auto logo = eng::Sprite::create("myLogo.png");
  logo->setPosition(win.width * 0.5f, win.height * 0.6f);
  addChild(logo);
  scheduleUpdate();
  return true;
}

void LoadingScene::update(float) {
  unscheduleAllCallbacks();  // one frame only
  const GameInfo* game = g_findGame(m_para.type);
  if (!game) return;  // no level choice names another type
  auto scene = eng::Scene::create();
  scene->addChild(game->makePlayLayer(m_para));
  eng::director().replaceScene(scene);
}
