// SimpleDlgLayer: modal rating dialog; pauses the music while it is up.
#include "ppl/SimpleDlgLayer.h"

#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/services/Audio.h"
#include "shell/Helpers.h"
#include "shell/Progress.h"
#include "shell/UserData.h"

using namespace eng;

Ptr<SimpleDlgLayer> SimpleDlgLayer::create() { return makeNode<SimpleDlgLayer>(); }

bool SimpleDlgLayer::init() {
  const Size win = director().getWinSize();
  if (!initWithColor({56, 56, 56, 56}, win.width, win.height)) return false;
  m_panel = Sprite::create(g_resdir + "goodmarkDlg.png");
  m_panel->setPosition(win.width * 0.5f, 500);
  m_panel->setPosition(win.width * 0.5f, 500 - 800);
  addChild(m_panel);
  auto cancel =
      MenuItemImage::create(g_resdir + "goodmark_cancel.png", g_resdir + "goodmark_cancel.png",
                            [this](Node* s) { cancelBtn(s); });
  auto ok = MenuItemImage::create(g_resdir + "goodmark_ok.png", g_resdir + "goodmark_ok.png",
                                  [this](Node* s) { goodMark(s); });
  m_menu = Menu::createWithItems(cancel, ok);
  m_menu->alignItemsVerticallyWithPadding(10);
  m_menu->setPosition(m_panel->getContentSize().width * 0.5f, 130);
  m_panel->addChild(m_menu);
  m_panel->runAction(Sequence::create(MoveBy::create(0.3f, {0, 800}), DelayTime::create(0.3f)));
  addTouchListener(TouchListener::forwardingTo(this, true));
  return true;
}

void SimpleDlgLayer::onEnter() {
  LayerColor::onEnter();
  director().audio().pauseMusic();
}

void SimpleDlgLayer::onExit() {
  LayerColor::onExit();
  if (g_bBGMusic && hasDirector()) director().audio().resumeMusic();
}

void SimpleDlgLayer::goodMark(Node*) {
  g_marketClick();
  Progress::setGoodMark();
  removeFromParent(true);
}

void SimpleDlgLayer::cancelBtn(Node*) { removeFromParent(true); }

bool SimpleDlgLayer::onTouchBegan(Touch& t) {
  m_menuTookTouch = m_menu->onTouchBegan(t);
  return true;
}

void SimpleDlgLayer::onTouchMoved(Touch& t) {
  if (m_menuTookTouch) m_menu->onTouchMoved(t);
}

void SimpleDlgLayer::onTouchEnded(Touch& t) {
  if (m_menuTookTouch) m_menu->onTouchEnded(t);
  m_menuTookTouch = false;
}

void SimpleDlgLayer::onTouchCancelled(Touch& t) {
  if (m_menuTookTouch) m_menu->onTouchCancelled(t);
  m_menuTookTouch = false;
}
