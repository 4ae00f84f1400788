// Stand-in start menu: one text button per game, each opening chapter 1, level 1 of that game.
#if !__has_include("menus/StartLayer.h")
#include "shell/placeholder/StartLayer.h"

#include "engine/core/Director.h"
#include "shell/LoadingScene.h"
#include "shell/UserData.h"
#include "shell/placeholder/PlaceholderMenu.h"

namespace {
// The three buttons differ only in `type`; chapter and pass are fixed at 1, and the loading scene
// receives all three in the record.
void openLevel(int type) {
  PassPara para{type, 1, 1};
  eng::director().replaceScene(LoadingScene::sceneWithTargetPara(para));
}
}  // namespace

eng::Ptr<StartLayer> StartLayer::create() { return eng::makeNode<StartLayer>(); }

bool StartLayer::init() {
  if (!eng::Layer::init()) return false;
  addChild(placeholder::textLine("StartLayer", 1100), 0, 1);
  // The coin count is read once, here; a later change to the record shows only when a new start
  // layer is built.
  addChild(placeholder::textLine("coins " + std::to_string(g_userData.allScore), 1040), 0, 3);
  // The order fixes the tags textMenu hands out: XXL gets 11, PPL 12 and TZ 13.
  addChild(placeholder::textMenu({{"XXL 1-1", [] { openLevel(GAME_TYPE_XXL); }},
                                  {"PPL 1-1", [] { openLevel(GAME_TYPE_PPL); }},
                                  {"TZ 1-1", [] { openLevel(GAME_TYPE_TZ); }}},
                                 640),
           0, 2);
  return true;
}
#endif
