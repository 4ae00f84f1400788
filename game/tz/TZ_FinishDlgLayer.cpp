// TZ_FinishDlgLayer: modal; its panel waits, slides in from the left, then an advert is asked for.
#include "tz/TZ_FinishDlgLayer.h"

#include <cstdio>

#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "engine/services/Audio.h"
#include "menus/Screens.h"
#include "shell/Chapters.h"
#include "shell/DialogKeys.h"
#include "shell/Helpers.h"
#include "shell/PassPara.h"
#include "tz/CrosswordIdiomsPanel.h"

using namespace eng;

namespace {

// `format` must take exactly one int, as "%d" or "+%d" do: a reward of 4 shows as "+4".
Ptr<Label> yellow(int value, const char* format, float size, Vec2 at) {
  char buf[32];
  std::snprintf(buf, sizeof buf, format, value);
  auto l = Label::create(buf, "Arial", size, {}, HAlign::Center);
  l->setTextColor({255, 255, 0, 255});
  l->setPosition(at);
  return l;
}

}  // namespace

// Includes all the star pictures, because init() builds the name from the star count and which one
// is needed isn't known beforehand.
std::vector<std::string> TZ_FinishDlgLayer::pictures() {
  return {"finish_bg.png",  "star0.png",       "star1.png",    "star2.png",    "star3.png",
          "return_btn.png", "return_btn2.png", "next_btn.png", "next_btn2.png"};
}

bool TZ_FinishDlgLayer::init() {
  const Size win = director().getWinSize();
  if (!initModal({56, 56, 56, 120})) return false;
  g_playSound("finish.mp3");

  m_panel = Sprite::create("finish_bg.png");
  const Size ps = m_panel->getContentSize();
  // Half its width left of the screen's edge, so the panel starts just out of sight; the move at
  // the end of init() brings it to the middle. Everything shown is added to the panel, not to the
  // layer, so that it travels along.
  m_panel->setPosition(-ps.width / 2, ps.height / 2);
  addChild(m_panel);

  auto heading = Sprite::createWithSpriteFrameName("finish_txt.png");
  heading->setPosition(win.width / 2, 780);
  m_panel->addChild(heading);

  // The dialog carries only the global crossword number; the chapter and the place within it are
  // worked out from that.
  const int chapter = g_getTZEnableChapterByPassNum(m_para.passNum);
  const int pass = g_getTZEnablePassNumInLastChapter(m_para.passNum);
  m_panel->addChild(yellow(chapter, "%d", 34, {274, 1000}));
  m_panel->addChild(yellow(pass, "%d", 34, {476, 1000}));
  m_panel->addChild(yellow(m_para.reward, "+%d", 24, {426, 780}));
  m_panel->addChild(yellow(m_para.allScore, "%d", 24, {426, 690}));

  char stars[16];
  // 3 stars picks "star3.png"; the count has to stay within the names listed in pictures().
  std::snprintf(stars, sizeof stars, "star%d.png", m_para.stars);
  auto starPic = Sprite::createWithSpriteFrameName(stars);
  starPic->setPosition(win.width / 2, 900);
  m_panel->addChild(starPic);

  auto menu = Menu::create();
  MenuItem *mainButton = nullptr, *backButton = nullptr;
  if (m_para.kind == 0) {
    auto back = MenuItemImage::create("return_btn.png", "return_btn2.png",
                                      [this](Node* s) { jumpToUp(s); });
    back->setScale(1.2f);
    auto next =
        MenuItemImage::create("next_btn.png", "next_btn2.png", [this](Node* s) { nextGame(s); });
    next->setScale(1.2f);
    menu->addItem(back);
    menu->addItem(next);
    // Plain pointers for the key handling below; the menu has been given the items by then.
    mainButton = next.get();
    backButton = back.get();
    menu->setPosition(ps.width / 2, 480);
  } else {
    auto text = Sprite::createWithSpriteFrameName(m_para.kind == 1 ? "finsh_low_stage_txt.png"
                                                                   : "finsh_all_txt.png");
    text->setPosition(360, 550);
    m_panel->addChild(text);
    auto select = MenuItemSprite::create(Sprite::createWithSpriteFrameName("high_stage_btn.png"),
                                         Sprite::createWithSpriteFrameName("high_stage_btn2.png"),
                                         [this](Node* s) { jumpToSelPage(s); });
    menu->addItem(select);
    // With a single button, Enter and Escape both lead to the chapter select.
    mainButton = backButton = select.get();
    menu->setPosition(ps.width / 2, 420);
  }
  // Comes after both branches, so that it lays out whichever buttons were added.
  menu->alignItemsHorizontally();
  m_panel->addChild(menu);
  // Enter: 下一关 (or the chapter list at a chapter's end); Escape: back.
  DialogKeys::attach(this, mainButton, backButton);
  if (!m_idioms.empty())
    if (auto idioms = makeNode<CrosswordIdiomsPanel>(m_idioms)) {
      // A list that can't be made is left out, and the dialog still opens with its buttons.
      idioms->setPosition(ps.width / 2, 340);  // under the buttons
      m_panel->addChild(idioms, 1, kIdiomsTag);
    }
  setModalMenu(menu);

  // What the panel shows is on disk by the time it arrives.
  m_panel->runAction(Sequence::create(
      DelayTime::create(1.5f), CallFunc::create([] { director().waitUntilSaved(); }),
      MoveTo::create(0.5f, {win.width / 2, ps.height / 2}), CallFunc::create([] { g_showADS(); })));

  // The sequence has only been started here: the panel is still off screen and needs at least 2
  // seconds, 1.5 of waiting and 0.5 of sliding, to arrive.
  return true;
}

// The pause happens when the dialog enters the scene, not when it is built.
void TZ_FinishDlgLayer::onEnter() {
  ModalLayer::onEnter();
  director().audio().pauseMusic();
}

// Opens the level pages at the chapter of the crossword just finished.
void TZ_FinishDlgLayer::jumpToUp(Node*) {
  g_showLevelPages(GAME_TYPE_TZ, g_getTZEnableChapterByPassNum(m_para.passNum));
}

void TZ_FinishDlgLayer::nextGame(Node*) {
  // Calling an empty std::function would throw, so without a handler the button does nothing.
  if (m_next) m_next();
}

void TZ_FinishDlgLayer::jumpToSelPage(Node*) { g_showChapterSelect(GAME_TYPE_TZ); }
