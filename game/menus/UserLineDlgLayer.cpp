// UserLineDlgLayer: modal; every touch is taken and handed to its own button menu.
#include "menus/UserLineDlgLayer.h"

#include "engine/core/Director.h"
#include "engine/core/Input.h"
#include "engine/core/Sprite.h"
#include "menus/CreditsDlgLayer.h"
#include "menus/wScrollLabel.h"
#include "shell/Helpers.h"

bool UserLineDlgLayer::init() {
  eng::Size win = eng::director().getWinSize();
  if (!initWithColor({56, 56, 56, 0}, win.width, win.height)) return false;

  auto paper = eng::Sprite::create(m_picture);
  paper->setPosition(360, 640);
  addChild(paper);

  auto text = wScrollLabel::createScrollLabel({690, 1000}, {255, 255, 255, 0},
                                              g_getDicString(m_textKey), "Arial", 30);
  if (text) {
    text->setTextColor({56, 56, 56});
    text->setPosition(15, 220);
    paper->addChild(text);
  }

  auto close = eng::MenuItemImage::create("know.png", "know2.png",
                                          [this](eng::Node* s) { continueGame(s); });
  m_menu = eng::Menu::createWithItems(close);
  m_menu->setPosition(630, 170);
  if (m_withCredits) {
    auto credits = eng::MenuItemImage::create("credits_btn.png", "credits_btn2.png",
                                              [this](eng::Node* s) { showCredits(s); });
    credits->setPosition(130 - 630, 0);  // x 130 on the screen, on the close button's line
    m_menu->addItem(credits);
  }
  addChild(m_menu);

  auto l = eng::TouchListener::create();
  l->setSwallowTouches(true);
  l->onBegan = [this](eng::Touch& t) {
    m_menuTookTouch = m_menu->onTouchBegan(t);
    return true;
  };
  l->onMoved = [this](eng::Touch& t) {
    if (m_menuTookTouch) m_menu->onTouchMoved(t);
  };
  l->onEnded = [this](eng::Touch& t) {
    if (m_menuTookTouch) m_menu->onTouchEnded(t);
    m_menuTookTouch = false;
  };
  l->onCancelled = [this](eng::Touch& t) {
    if (m_menuTookTouch) m_menu->onTouchCancelled(t);
    m_menuTookTouch = false;
  };
  addTouchListener(l);
  return true;
}

void UserLineDlgLayer::continueGame(eng::Node*) { removeFromParent(true); }

void UserLineDlgLayer::showCredits(eng::Node*) {
  if (getChildByTag(kCreditsTag)) return;
  if (auto page = eng::makeNode<CreditsDlgLayer>()) addChild(page, 666, kCreditsTag);
}
