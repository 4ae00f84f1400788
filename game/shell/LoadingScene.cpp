// LoadingScene: the logo for one frame, then the chosen play layer in a scene of its own.
#include "shell/LoadingScene.h"

#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "shell/Helpers.h"
#include "shell/PlayLayers.h"
#include "shell/UserData.h"

namespace {

// The loading scene ignores the layer's set-up result: a layer that failed is still shown.
template <class L, class P>
void showLayer(P& para) {
  auto scene = eng::Scene::create();
  auto layer = std::make_shared<L>(para);
  layer->init();
  scene->addChild(layer);
  eng::director().replaceScene(scene);
}

}  // namespace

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
  switch (m_para.type) {
    case GAME_TYPE_TZ: {
      TZ_PassPara tz;
      tz.passNum = g_getTZGlobalPassNum(m_para.chapter, m_para.pass);
      showLayer<TZ_GameLayer>(tz);
      break;
    }
    case GAME_TYPE_PPL:
      showLayer<GameLayer>(m_para);
      break;
    case GAME_TYPE_XXL:
      showLayer<XXL_GameLayer>(m_para);
      break;
    default:
      break;
  }
}
