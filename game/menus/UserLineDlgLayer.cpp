// UserLineDlgLayer: modal; every touch goes to its close button's menu.
#include "menus/UserLineDlgLayer.h"

#include "engine/core/Sprite.h"
#include "menus/CreditsDlgLayer.h"
#include "menus/wScrollLabel.h"
#include "shell/DialogKeys.h"
#include "shell/Helpers.h"

// Lays out a page from the three members its constructor can set: picture, dictionary key and
// whether the credits button appears. A derived page therefore reuses init unchanged. The text
// scrolls on the paper sprite, while the buttons share one menu on the layer itself, which is
// registered as the modal menu so that both receive touches. Closing removes this layer from its
// parent, and the credits page is added as a child on top.
bool UserLineDlgLayer::init() {
  if (!initModal({56, 56, 56, 0})) return false;

  auto paper = eng::Sprite::create(m_picture);
  paper->setPosition(360, 640);
  addChild(paper);

  auto text = wScrollLabel::createScrollLabel({690, 1000}, {255, 255, 255, 0},
                                              g_getDicString(m_textKey), "Arial", 30);
  // Without a text label the page still opens and can be closed.
  if (text) {
    text->setTextColor({56, 56, 56});
    text->setPosition(15, 220);
    paper->addChild(text);
  }

  auto close = eng::MenuItemImage::create("know.png", "know2.png",
                                          [this](eng::Node* s) { continueGame(s); });
  auto menu = eng::Menu::createWithItems(close);
  menu->setPosition(630, 170);
  if (m_withCredits) {
    auto credits = eng::MenuItemImage::create("credits_btn.png", "credits_btn2.png",
                                              [this](eng::Node* s) { showCredits(s); });
    credits->setPosition(130 - 630, 0);  // x 130 on the screen, on the close button's line
    menu->addItem(credits);
  }
  addChild(menu);
  setModalMenu(menu);
  // Escape closes the page as its button does.
  DialogKeys::attach(this, close.get(), close.get());

  return true;
}

void UserLineDlgLayer::continueGame(eng::Node*) { removeFromParent(true); }

void UserLineDlgLayer::showCredits(eng::Node*) {
  // Keeps a repeated click from stacking a second credits page.
  if (getChildByTag(kCreditsTag)) return;
  if (auto page = eng::makeNode<CreditsDlgLayer>()) addChild(page, 666, kCreditsTag);
}
