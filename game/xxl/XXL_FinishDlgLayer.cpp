// XXL_FinishDlgLayer: modal; slides its panel in, then coins arrive one line at a time.
#include "xxl/XXL_FinishDlgLayer.h"

#include <cstdio>

#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "engine/services/Audio.h"
#include "menus/Screens.h"
#include "menus/wScrollLabel.h"
#include "shell/DialogKeys.h"
#include "shell/Helpers.h"

using namespace eng;

namespace {
// Presents the figures of a finished XXL level on a panel that init builds out of sight and one
// action sequence brings in. The coin lines run on their own delays, set to match the panel's
// landing. finishKind decides which buttons exist and so where the player can go: level pages and
// next level, or the chapter list. The story's sizes and box are shared by init and prepareStory,
// so text prepared early has the same layout as the text shown.
constexpr float kStoryTitleSize = 38, kStorySize = 30;
const Size kStoryBox{690, 609};

// The anchor at the left middle makes lines of different length start together at x 220.
Ptr<Label> line(const std::string& text, float y) {
  auto l = Label::create(text, "Arial", 22, {}, HAlign::Left);
  l->setTextColor({0, 0, 0, 255});
  l->setAnchorPoint({0, 0.5f});
  l->setPosition(220, y);
  return l;
}

Ptr<MenuItemSprite> button(const char* normal, const char* pressed, MenuItem::Callback cb) {
  auto item =
      MenuItemSprite::create(Sprite::create(normal), Sprite::create(pressed), std::move(cb));
  item->setScale(1.2f);
  return item;
}
}  // namespace

bool XXL_FinishDlgLayer::init() {
  const Size win = director().getWinSize();
  if (!initModal({56, 56, 56, 20})) return false;

  m_panel = Sprite::create("f_bg.jpg");
  // Starts 1500 above the middle of the screen, until the action at the end of init moves it in.
  m_panel->setPosition(win.width / 2, win.height / 2 + 1500);
  addChild(m_panel);

  auto heading = Label::create(g_getDicString("gongxi"), "Arial", 48, {}, HAlign::Center);
  heading->setTextColor({255, 255, 0, 255});
  heading->setPosition(360, 1240);
  m_panel->addChild(heading);
  auto flag = Sprite::create("finish_flag.png");
  flag->setPosition(600, 1220);
  m_panel->addChild(flag);

  char buf[256];
  std::snprintf(buf, sizeof buf, "%s %d%s", g_getDicString("suoyongshijian").c_str(),
                m_para.seconds, "秒");  // the player reads Chinese: "8秒", not "8s"
  m_panel->addChild(line(buf, 1170));
  std::snprintf(buf, sizeof buf, "%s %d", g_getDicString("huodexingxing").c_str(), m_para.stars);
  m_panel->addChild(line(buf, 1120));
  m_panel->addChild(line(g_getDicString("guoguanjiangli"), 1070));

  // The panel lands about 4 seconds in: 1 before the sound, 2 after it and 1 for the slide. Each
  // coin line takes 0.3 seconds, so starts at 4.0, 4.3 and 4.6 let one arrive as the next sets
  // off. The heights match the three text lines above.
  createGetCoinAni(m_panel.get(), 4.0f, {450, 1170}, m_para.parts.time);
  createGetCoinAni(m_panel.get(), 4.3f, {450, 1120}, m_para.parts.stars);
  createGetCoinAni(m_panel.get(), 4.6f, {450, 1070}, m_para.parts.level);

  auto title = Label::create(m_para.storyTitle, "Arial", kStoryTitleSize, {}, HAlign::Center);
  title->setTextColor({0, 0, 0, 255});
  title->setPosition(360, 950);
  m_panel->addChild(title);
  // If no scroll label can be made, the panel goes without its story and the rest still works.
  if (auto story = wScrollLabel::createScrollLabel(kStoryBox, {255, 255, 255, 0}, m_para.story,
                                                   "Arial", kStorySize)) {
    story->setTextColor({56, 56, 56});
    story->setPosition(15, 276);
    m_panel->addChild(story);
  }

  auto menu = Menu::create();
  const float panelW = m_panel->getContentSize().width;
  MenuItem *mainButton = nullptr, *backButton = nullptr;
  // An ordinary level offers both return and next. At the end of a chapter or of the game there is
  // a single button, which leads to the chapter list and differs only in its picture.
  if (m_para.finishKind == 0) {
    auto back = button("return_btn.png", "return_btn2.png", [this](Node* s) { jumpToUpPage(s); });
    auto next = button("next_btn.png", "next_btn2.png", [this](Node* s) { nextGame(s); });
    menu->addItem(back);
    menu->addItem(next);
    mainButton = next.get();
    backButton = back.get();
    menu->setPosition(panelW / 2, 160);
  } else {
    const bool game = m_para.finishKind == 2;
    auto text = Sprite::create(game ? "finsh_all_stage_txt.png" : "finsh_low_stage_txt.png");
    text->setPosition(game ? 300 : 280, 160);
    m_panel->addChild(text);
    menu->addItem(
        game ? button("return_btn.png", "return_btn2.png", [this](Node* s) { jumpToSelectPage(s); })
             : button("high_stage_btn.png", "high_stage_btn2.png",
                      [this](Node* s) { jumpToSelectPage(s); }));
    menu->setPosition(570, 160);
  }
  menu->alignItemsHorizontally();
  m_panel->addChild(menu);
  setModalMenu(menu);
  // Enter: 下一关 (or the chapter list at a chapter's end); Escape: back.
  if (!mainButton && !menu->getChildren().empty())
    mainButton = backButton = dynamic_cast<MenuItem*>(menu->getChildren().front().get());
  DialogKeys::attach(this, mainButton, backButton);

  // The wait after landing is a timer, not part of the panel's action: the buttons work as soon
  // as the panel stands still.
  m_panel->runAction(Sequence::create(
      DelayTime::create(1), CallFunc::create([this] { yesMusic(); }), DelayTime::create(2),
      // What the panel shows is on disk by the time it arrives.
      CallFunc::create([] { director().waitUntilSaved(); }),
      EaseExponentialOut::create(MoveTo::create(1, {win.width / 2, 640})), CallFunc::create([this] {
        scheduleOnce(
            [this](float) {
              // The music and the advertisement come one second after landing, so they do not
              // disturb the slide or the first coins.
              myHandler();
              g_showADS();
            },
            1, "landed");
      })));

  return true;
}

// Covers each kind of finish, though one dialog shows only part of these.
std::vector<std::string> XXL_FinishDlgLayer::pictures() {
  return {"f_bg.jpg",
          "finish_flag.png",
          "return_btn.png",
          "return_btn2.png",
          "next_btn.png",
          "next_btn2.png",
          "high_stage_btn.png",
          "high_stage_btn2.png",
          "finsh_all_stage_txt.png",
          "finsh_low_stage_txt.png",
          "add.png",
          "shuzi.png",
          "coin.png"};
}

void XXL_FinishDlgLayer::prepareStory(const std::string& title, const std::string& text) {
  Label::prepare(title, "Arial", kStoryTitleSize, {}, HAlign::Center);
  wScrollLabel::prepare(kStoryBox, text, "Arial", kStorySize);
}

// Builds a plus sign, the amount and a coin as one group, so a single move carries all three. The
// group waits 880 to the right of its place and slides in at the same height after the delay.
void XXL_FinishDlgLayer::createGetCoinAni(Node* panel, float delay, Vec2 point, int amount) {
  auto group = Node::create();
  group->setAnchorPoint({0, 0.5f});
  auto add = Sprite::create("add.png");
  add->setPosition(0, 0);
  group->addChild(add);
  // The digit picture begins at '0', so the amount must not be negative: a minus sign has no place
  // in it.
  auto digits = LabelAtlas::create(std::to_string(amount), "shuzi.png", 15, 21, '0');
  digits->setAnchorPoint({0, 0.5f});
  digits->setPosition(20, 0);
  group->addChild(digits);
  auto coin = Sprite::create("coin.png");
  // The coin follows the width of the number. Two digits of 15 are 30 wide, which puts it at 20 +
  // 15 + 40 = 75.
  coin->setPosition(digits->getPositionX() + digits->getContentSize().width / 2 + 40, 0);
  group->addChild(coin);
  group->setPosition(point.x + 880, point.y);
  panel->addChild(group);
  group->runAction(Sequence::create(DelayTime::create(delay), MoveTo::create(0.3f, point),
                                    CallFunc::create([this] { playGetMoneyMp3(); })));
}

void XXL_FinishDlgLayer::jumpToUpPage(Node*) { g_showLevelPages(GAME_TYPE_XXL, m_para.chapter); }

// Closes the dialog before starting the next level. The held reference and the copied callback
// keep both valid after the dialog has left its parent; an empty callback just closes it.
void XXL_FinishDlgLayer::nextGame(Node*) {
  auto keep = self();
  const std::function<void()> next = m_next;
  removeFromParent(true);
  if (next) next();
}

void XXL_FinishDlgLayer::jumpToSelectPage(Node*) { g_showChapterSelect(GAME_TYPE_XXL); }

void XXL_FinishDlgLayer::yesMusic() { g_playSound("finish2.mp3"); }

void XXL_FinishDlgLayer::myHandler() { g_playBgMusic("xxlfinish.mp3", false); }

void XXL_FinishDlgLayer::playGetMoneyMp3() { g_playSound("select.mp3"); }

// Resumes the music when the dialog goes, but only if the player has music on and a director still
// exists to ask.
void XXL_FinishDlgLayer::onExit() {
  ModalLayer::onExit();
  if (g_bBGMusic && hasDirector()) director().audio().resumeMusic();
}
