// LockedToast: the panel and its text, shown once and removed by its own action.
#include "menus/LockedToast.h"

#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "engine/core/Sprite.h"
#include "shell/Helpers.h"

using namespace eng;

// Replaces any toast already on the layer, found by kTag, with a new panel, so quick taps never
// stack them. The panel starts at 0.6 scale, and one action sequence grows it, holds it, shrinks
// it and removes it.
void LockedToast::show(Node* layer, const std::string& key) {
  if (!layer) return;
  layer->removeChildByTag(kTag, true);
  const Size win = director().getWinSize();
  auto panel = Sprite::create("tip_bg.png");
  panel->setPosition(win.width / 2, 640);
  auto text = Label::create(g_getDicString(key), "Arial", 36, {}, HAlign::Center);
  text->setTextColor({255, 233, 163, 255});
  const Size s = panel->getContentSize();
  text->setPosition(s.width / 2, s.height / 2);
  panel->addChild(text);
  panel->setScale(0.6f);
  layer->addChild(panel, kZ, kTag);
  // RemoveSelf has to stay last, since the steps before it animate the panel.
  panel->runAction(Sequence::create(EaseExponentialOut::create(ScaleTo::create(0.25f, 1.0f)),
                                    DelayTime::create(1.2f), ScaleTo::create(0.15f, 0.0f),
                                    RemoveSelf::create()));
}
