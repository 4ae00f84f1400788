// FinishDlgLayer: slides its panel up and drops the stars of the result it was given.
#include "ppl/FinishDlgLayer.h"

#include <cstdio>

#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "engine/services/Audio.h"
#include "menus/wScrollLabel.h"
#include "ppl/VerseAnswerPanel.h"
#include "shell/DialogKeys.h"
#include "shell/Helpers.h"

using namespace eng;

namespace {
// Shows a finished pass from the data handed to the constructor and computes no result itself.
// init builds everything at once, with displayPoemMore choosing the won or lost content, and then
// timed actions bring it in: the panel from below, the stars from above. The buttons and the
// landing only call the owner's hooks. prepareTexts can run before any dialog exists and shares
// its sizes and text builder with displayPoemMore.
Ptr<MenuItemSprite> button(const std::string& normal, const std::string& pressed,
                           MenuItem::Callback cb) {
  auto item =
      MenuItemSprite::create(Sprite::create(normal), Sprite::create(pressed), std::move(cb));
  item->setScale(1.2f);
  return item;
}
// The won panel's texts.
constexpr float kTitleSize = 34, kAuthorSize = 28, kMoreSize = 32;
// Used for preparing and for showing the text, so both wrap alike: at 660, the width less 5 on
// each side.
const Size kMoreBox{670, 680};
}  // namespace

FinishDlgLayer::FinishDlgLayer(FINISH_DLG_PARA para, Hooks hooks)
    : m_para(std::move(para)), m_hooks(std::move(hooks)) {}

// Covers both outcomes with bare file names; g_resdir, which some of them get when they are
// loaded, is not included. A picture added to the dialog belongs here too.
std::vector<std::string> FinishDlgLayer::pictures() {
  return {"finish_bg.png",        "dlg_return_btn.png",
          "dlg_return_btn2.png",  "dlg_restart_btn.png",
          "dlg_restart_btn2.png", "dlg_next_btn.png",
          "dlg_next_btn2.png",    "txt_gameover.png",
          "txt_num_over.png",     "num.png",
          "txt_gamefinish.png",   "starr1.png",
          "starr2.png",           "jinbi.png"};
}

bool FinishDlgLayer::init() {
  const Size win = director().getWinSize();
  if (!initModal({56, 56, 56, 180})) return false;
  m_panel = Sprite::create("finish_bg.png");
  // The panel starts below the screen and its children are placed in its own coordinates, so they
  // travel with it.
  m_panel->setPosition(win.width / 2, -700);
  addChild(m_panel);

  displayPoemMore(m_panel.get());
  if (!m_para.bGameOver) starAnimation(m_para.starNum);

  auto back =
      button("dlg_return_btn.png", "dlg_return_btn2.png", [this](Node* s) { jumpToTitle(s); });
  auto again =
      button("dlg_restart_btn.png", "dlg_restart_btn2.png", [this](Node* s) { renewGame(s); });
  auto next = button(g_resdir + "dlg_next_btn.png", g_resdir + "dlg_next_btn2.png",
                     [this](Node* s) { nextGame(s); });
  // On a lost pass the button exists but is hidden, which is why Enter is bound to the restart
  // button in that case.
  next->setVisible(!m_para.bGameOver);
  m_btnMenu = Menu::createWithItems(back, again, next);
  m_btnMenu->setPosition(360, 210);
  m_btnMenu->alignItemsHorizontallyWithPadding(20);
  m_panel->addChild(m_btnMenu, 101);
  setModalMenu(m_btnMenu);
  // Enter: 下一首, or 重来 after a lost verse; Escape: back to the verse list.
  DialogKeys::attach(this, m_para.bGameOver ? again.get() : next.get(), back.get());

  // The panel sets off after 1.5 s and glides for 1 s, so the arrived hook fires about 2.5 s after
  // the start, later if saving takes longer.
  m_panel->runAction(Sequence::create(
      DelayTime::create(1.5f),
      // What the panel shows is on disk by the time it arrives.
      CallFunc::create([] { director().waitUntilSaved(); }),
      EaseExponentialOut::create(MoveTo::create(1.0f, {win.width / 2, win.height / 2})),
      CallFunc::create([this] {
        if (m_hooks.arrived) m_hooks.arrived();
      })));

  return true;
}

void FinishDlgLayer::onEnter() {
  ModalLayer::onEnter();
  g_playBgMusic("finishDlg.mp3", true);
}

void FinishDlgLayer::onExit() {
  ModalLayer::onExit();
  // Without a director there is no audio service to reach, so the stop is skipped.
  if (hasDirector()) director().audio().stopMusic();
}

std::string FinishDlgLayer::poemMoreText() const { return moreTextOf(m_para.poemRow); }

// Static and fed only by the row, so prepareTexts and the dialog build the identical string. Each
// of the three parts stands under its heading from the dictionary.
std::string FinishDlgLayer::moreTextOf(const PoemTableRow& r) {
  return g_getDicString("zw") + "\n\n" + r.content_more + "\n\n" + g_getDicString("yw") + "\n\n" +
         r.explain_more + "\n\n" + g_getDicString("sx") + "\n\n" + r.review;
}

// Text, font, size, alignment and box have to match the calls in displayPoemMore; change them in
// both places, or the prepared text is not the one shown.
void FinishDlgLayer::prepareTexts(const PoemTableRow& row) {
  Label::prepare(row.title, "Arial", kTitleSize, {}, HAlign::Center);
  Label::prepare(row.author, "Arial", kAuthorSize);
  wScrollLabel::prepare(kMoreBox, moreTextOf(row), "Arial", kMoreSize);
}

void FinishDlgLayer::displayPoemMore(Node* panel) {
  if (m_para.bGameOver) {
    auto over = Sprite::create(g_resdir + "txt_gameover.png");
    over->setPosition(360, 830);
    panel->addChild(over);
    auto caption = Sprite::create(g_resdir + "txt_num_over.png");
    caption->setPosition(300, 660);
    panel->addChild(caption);
    auto num = LabelAtlas::create(std::to_string(m_para.wrongNum), "num.png", 48, 60, '.');
    num->setScale(0.8f);
    // The count starts far to the right and moves by -760, ending at 1168 - 760 = 408, beside the
    // caption at 300.
    num->setPosition(1168, 638);
    panel->addChild(num, 1, kWrongNumTag);
    num->runAction(Sequence::create(DelayTime::create(0.6f), MoveBy::create(0.2f, {-760, 0})));
    // Between the count and the buttons.
    if (!m_para.answers.empty())
      if (auto answer = makeNode<VerseAnswerPanel>(m_para.answers, m_para.misplaced)) {
        answer->setPosition(360, 545);
        panel->addChild(answer, 1, kAnswerTag);
      }
    // A lost pass stops here, without title, author or scroll text.
    return;
  }
  auto done = Sprite::create(g_resdir + "txt_gamefinish.png");
  done->setPosition(420, 1220);
  panel->addChild(done);
  auto title = Label::create(m_para.poemRow.title, "Arial", kTitleSize, {}, HAlign::Center);
  title->setTextColor({0, 0, 0, 255});
  title->setPosition(360, 1060);
  panel->addChild(title);
  auto author = Label::create(m_para.poemRow.author, "Arial", kAuthorSize);
  author->setTextColor({0, 0, 0, 255});
  author->setPosition(430, 1014);
  panel->addChild(author);
  if (auto text = wScrollLabel::createScrollLabel(kMoreBox, {255, 255, 255, 0}, poemMoreText(),
                                                  "Arial", kMoreSize)) {
    text->setTextColor({25, 25, 25});
    text->setPosition(26, 300);
    // Order 100 keeps the text beneath the button menu, which is added at 101.
    panel->addChild(text, 100, kPoemTextTag);
  }
}

// Stars up to the earned number are lit and the rest use the other picture: with 2 earned, those
// at x 300 and 360 are lit and the one at 420 is not.
void FinishDlgLayer::starAnimation(int stars) {
  for (int k = 1; k <= 3; ++k) {
    auto star = Sprite::create(stars >= k ? "starr1.png" : "starr2.png");
    const float x = 240.0f + 60 * k;
    star->setPosition(x, 1380);
    // Stars belong to the layer and not to the panel, so they fall in screen coordinates. They
    // land 2.4 s after the start, just before the panel settles at about 2.5 s; a change to one
    // timing needs the other checked.
    addChild(star, 1, kStarTagBase + k);
    star->runAction(Sequence::create(DelayTime::create(2.2f), MoveTo::create(0.2f, {x, 1120})));
    // The coin and its amount are children of the third star and fall with it, whether or not that
    // star is lit.
    if (k == 3) {
      auto coin = Sprite::create("jinbi.png");
      coin->setPosition(226, 30);
      star->addChild(coin);
      // Enough for any 32-bit int: the longest, -2147483648, takes 11 characters and the
      // terminator.
      char buf[16];
      std::snprintf(buf, sizeof buf, "%d", m_para.rewardNum);
      auto label = Label::create(buf, "Arial", 32);
      label->setTextColor({0, 0, 0, 255});
      label->setPosition(226, 30);
      star->addChild(label, 1);
    }
  }
}

// The three button handlers do not close the dialog; whoever supplied the hooks does what follows,
// and an empty hook makes the button do nothing.
void FinishDlgLayer::jumpToTitle(Node*) {
  if (m_hooks.back) m_hooks.back();
}

void FinishDlgLayer::renewGame(Node*) {
  if (m_hooks.again) m_hooks.again();
}

void FinishDlgLayer::nextGame(Node*) {
  if (m_hooks.next) m_hooks.next();
}
