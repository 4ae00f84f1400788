// TipDlgLayer: modal; every touch is taken, and its end turns the page.
#include "ppl/TipDlgLayer.h"

#include <cstdio>

#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "shell/Helpers.h"

using namespace eng;

Ptr<TipDlgLayer> TipDlgLayer::create(int first, int last, std::function<void()> onDone) {
  auto dlg = std::make_shared<TipDlgLayer>();
  dlg->m_onDone = std::move(onDone);
  if (!dlg->initWithRange(first, last)) return nullptr;
  return dlg;
}

bool TipDlgLayer::initWithRange(int first, int last) {
  const Size win = director().getWinSize();
  if (!initWithColor({56, 56, 56, 200}, win.width, win.height)) return false;
  m_first = first;
  m_last = last;
  m_current = first;
  updateDlgPic(first);
  auto l = TouchListener::create();
  l->swallowTouches = true;
  l->onBegan = [](Touch&) { return true; };
  l->onEnded = [this](Touch&) { turnPage(); };
  addTouchListener(l);
  // Enter and Space turn the page as a tap does; the back key stays the play screen's.
  auto keys = KeyListener::create();
  keys->onKeyReleased = [this](KeyCode k) {
    if (k == KeyCode::Enter || k == KeyCode::Space) turnPage();
  };
  addKeyListener(keys);
  return true;
}

void TipDlgLayer::turnPage() {
  const int shown = m_current++;
  if (shown < m_last)
    updateDlgPic(m_current);
  else
    continueGame();
}

void TipDlgLayer::updateDlgPic(int n) {
  // The first call finds no picture to remove. The button picture is a child of the old page and
  // leaves with it.
  removeChildByTag(kPictureTag);
  char name[32];
  std::snprintf(name, sizeof name, "h%d.jpg", n);
  auto pic = Sprite::create(g_resdir + name);
  pic->setPosition(360, 640);
  auto next = Sprite::create(g_resdir + "helpTip_btn.png");
  next->setPosition(640, 90);
  pic->addChild(next);
  addChild(pic, 0, kPictureTag);
}

void TipDlgLayer::continueGame() {
  // Removing the tutorial may free it: the callback is kept on the stack.
  const std::function<void()> done = std::move(m_onDone);
  removeFromParent(true);
  if (done) done();
}
