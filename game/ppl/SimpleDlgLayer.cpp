// SimpleDlgLayer: modal rating dialog; pauses the music while it is up.
#include "ppl/SimpleDlgLayer.h"

#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/services/Audio.h"
#include "shell/DialogKeys.h"
#include "shell/Helpers.h"
#include "shell/Progress.h"
#include "shell/UserData.h"

using namespace eng;

// Slides in a panel with two buttons, both of which end by removing the dialog; the rate button
// first opens the market and records that the player has rated. The music is paused on entering
// and resumed on leaving, so neither button has to restore it.
Ptr<SimpleDlgLayer> SimpleDlgLayer::create() { return makeNode<SimpleDlgLayer>(); }

bool SimpleDlgLayer::init() {
  const Size win = director().getWinSize();
  if (!initModal({56, 56, 56, 56})) return false;
  m_panel = Sprite::create(g_resdir + "goodmarkDlg.png");
  m_panel->setPosition(win.width * 0.5f, 500);
  // Starts at y = 500 - 800 = -300, below the screen, and the 0.3 second move adds the 800 back,
  // so both numbers must change together.
  m_panel->setPosition(win.width * 0.5f, 500 - 800);
  addChild(m_panel);
  auto cancel =
      MenuItemImage::create(g_resdir + "goodmark_cancel.png", g_resdir + "goodmark_cancel.png",
                            [this](Node* s) { cancelBtn(s); });
  auto ok = MenuItemImage::create(g_resdir + "goodmark_ok.png", g_resdir + "goodmark_ok.png",
                                  [this](Node* s) { goodMark(s); });
  auto menu = Menu::createWithItems(cancel, ok);
  menu->alignItemsVerticallyWithPadding(10);
  menu->setPosition(m_panel->getContentSize().width * 0.5f, 130);
  m_panel->addChild(menu);
  setModalMenu(menu);
  // Enter rates the game, Escape declines.
  DialogKeys::attach(this, ok.get(), cancel.get());
  m_panel->runAction(Sequence::create(MoveBy::create(0.3f, {0, 800}), DelayTime::create(0.3f)));
  return true;
}

void SimpleDlgLayer::onEnter() {
  ModalLayer::onEnter();
  director().audio().pauseMusic();
}

void SimpleDlgLayer::onExit() {
  ModalLayer::onExit();
  // Resumes only while g_bBGMusic is set, and checks for the director because the dialog may be
  // torn down after it.
  if (g_bBGMusic && hasDirector()) director().audio().resumeMusic();
}

void SimpleDlgLayer::goodMark(Node*) {
  g_marketClick();
  Progress::setGoodMark();
  removeFromParent(true);
}

void SimpleDlgLayer::cancelBtn(Node*) { removeFromParent(true); }
