// Toasts and coin float-ups: built and animated the same way in every game.
#include "shell/Toasts.h"

#include <cstdio>

#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "shell/Helpers.h"

using namespace eng;

// Puts a menu switch after each step, so `menu` is on only after an even-indexed step (a motion)
// and off again after the rest that follows. The steps must therefore start with a motion and
// alternate. With a null `menu` the switches still run but find nothing to change.
void g_runRestingOnly(Node* notice, Menu* menu, const std::vector<Ptr<Action>>& steps) {
  std::weak_ptr<Node> weak;
  // Held weakly because the callbacks live in an action run by the menu's own parent; a strong
  // pointer there would keep the menu alive through its animation.
  if (menu) weak = menu->self();
  auto enable = [weak](bool on) {
    return CallFunc::create([weak, on] {
      if (auto m = weak.lock()) static_cast<Menu*>(m.get())->setEnabled(on);
    });
  };
  if (menu) menu->setEnabled(false);
  std::vector<Ptr<Action>> all;
  for (size_t i = 0; i < steps.size(); ++i) {
    all.push_back(steps[i]);
    all.push_back(enable(i % 2 == 1 ? false : true));
  }
  // With an odd number of steps the last one is a motion, which leaves the menu on; this turns it
  // off before the notice is removed.
  all.push_back(enable(false));
  all.push_back(RemoveSelf::create());
  notice->runAction(Sequence::create(all));
}

std::weak_ptr<Node> g_showToast(Node* layer, const std::string& picture,
                                std::function<void()> onRate) {
  const Size win = director().getWinSize();
  auto panel = Sprite::create("tip_bg.png");
  panel->setPosition(win.width / 2, 820);
  auto text = Sprite::create(picture);
  text->setPosition(360, 50);
  panel->addChild(text, 2);
  Ptr<Menu> menu;
  if (onRate) {
    auto rate = MenuItemImage::create(g_resdir + "mark_btn1.png", g_resdir + "mark_btn2.png",
                                      [onRate](Node*) { onRate(); });
    rate->setPosition(630, 50);
    menu = Menu::createWithItems(rate);
    menu->setPosition(0, 0);
    panel->addChild(menu, 1);
  }
  panel->setScale(0.2f);
  layer->addChild(panel, 10);
  // The button takes touches from 0.8 s to 1.8 s and again from 3.3 s to 5.8 s, when the toast
  // removes itself.
  g_runRestingOnly(panel.get(), menu.get(),
                   {ScaleTo::create(0.8f, 1), DelayTime::create(1.0f),
                    MoveTo::create(1.5f, {360, 1230}), DelayTime::create(2.5f)});
  return panel;
}

// A toast that something still holds but that has left its layer counts as gone. The result is
// also null for a toast built without `onRate`, as that one has no menu. The pointer returned is
// owned by the menu, so don't keep it beyond the toast.
MenuItem* g_toastButton(const std::weak_ptr<Node>& toast) {
  Ptr<Node> panel = toast.lock();
  if (!panel || !panel->getParent()) return nullptr;
  for (const auto& c : panel->getChildren())
    if (auto* menu = dynamic_cast<Menu*>(c.get()))
      for (const auto& i : menu->getChildren())
        if (auto* item = dynamic_cast<MenuItem*>(i.get())) return item;
  return nullptr;
}

void g_showFengShuChange(Node* layer, int delta, Vec2 point) {
  char buf[16];
  // A 32-bit int takes at most 11 characters and the terminator, so 16 bytes suffice. A gain shows
  // without a plus sign: 5 gives "5".
  std::snprintf(buf, sizeof buf, "%d", delta);
  auto label = Label::create(buf, "Arial", 32, {}, HAlign::Center);
  label->setTextColor({128, 128, 128, 255});
  label->setPosition(point);
  layer->addChild(label, 1000);
  label->runAction(Sequence::create(MoveBy::create(1.5f, {0, 100}), RemoveSelf::create()));
}
