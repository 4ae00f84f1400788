// GameLayer: one PPL pass on screen, from the falling tiles to the result dialog.
#include "ppl/GameLayer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>

#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "engine/core/Sprite.h"
#include "engine/services/Audio.h"
#include "menus/BoardCaption.h"
#include "menus/Screens.h"
#include "menus/wScrollLabel.h"
#include "ppl/Box.h"
#include "ppl/FinishDlgLayer.h"
#include "ppl/SimpleDlgLayer.h"
#include "ppl/TipDlgLayer.h"
#include "ppl/VerseAnswerPanel.h"
#include "shell/Helpers.h"
#include "shell/PlayKeys.h"
#include "shell/Progress.h"
#include "shell/Toasts.h"
#include "shell/UserData.h"

using namespace eng;

namespace {
// Height at which the tiles start their fall, each one above its own column.
constexpr float kDropFromY = 1350;
const Color4B kYellow{255, 255, 0, 255};
const Color4B kBlack{0, 0, 0, 255};

Ptr<MenuItemImage> ctrlItem(const std::string& normal, const std::string& pressed, Vec2 at,
                            MenuItem::Callback cb) {
  auto item = MenuItemImage::create(normal, pressed, std::move(cb));
  item->setPosition(at);
  return item;
}

// Slides a control-bar node in from the left after the tiles started falling.
void slideIn(Node* n) {
  // The 720 shift matches the starting places in createCtrlBtns: the bar goes from x -360 to 360
  // and the menu from -720 to 0. Change them together.
  n->runAction(Sequence::create(DelayTime::create(1.0f), MoveBy::create(0.5f, {720, 0})));
}
}  // namespace

// A function-local static, so the count carries over from one GameLayer to the next. It is
// returned by reference because showBiaoYang increments it in place.
int& GameLayer::praiseCounter() {
  static int counter = 0;
  return counter;
}

// Returns a reference to the stored function, so assigning to it replaces the source for later
// passes as well.
ppl::Random& GameLayer::randomSource() {
  static ppl::Random source = [] { return lrand48(); };
  return source;
}

// Chapters count from 1 and the table from 0, so chapter 1 reads entry 0. An unknown chapter
// yields 0, which keeps nextPass from advancing.
int GameLayer::chapterSize(int chapter) {
  return chapter >= 1 && chapter <= kPplChapterCount ? g_ppl_passNumList[chapter - 1] : 0;
}

// m_passPara is a copy, so when nextPass raises the pass number the caller's object stays as it
// was.
GameLayer::GameLayer(PassPara& para) : m_passPara(para) {
  if (hasDirector()) {
    director().audio().preloadEffect("spec.mp3");
    director().audio().preloadEffect("begin.mp3");
  }
}

GameLayer::~GameLayer() {
  // A newer GameLayer may have registered itself before this one is destroyed. The comparison
  // keeps its pointer from being wiped.
  if (g_mainlayer == this) g_mainlayer = nullptr;
}

bool GameLayer::init() {
  if (!Layer::init()) return false;
  g_mainlayer = this;
  director().frameCache().addSpriteFramesWithFile("res2.plist", "res2.png");
  const Size win = director().getWinSize();
  auto bg = Sprite::create("gm_bg.png");
  bg->setPosition(win.width / 2, win.height / 2);
  addChild(bg, 0);

  auto keys = KeyListener::create();
  keys->onKeyReleased = [this](KeyCode k) { keyBackClickedProcess(k); };
  addKeyListener(keys);
  // Keyboard play: the arrows over the verse board, Enter or Space as a tap (a second on another
  // tile swaps them), Tab through the control bar.
  PlayKeys::attach(
      this, {.tiles = [this] { return std::vector<Node*>(m_allBoxes.begin(), m_allBoxes.end()); },
             .pressTile = [](Node* n) { static_cast<Box*>(n)->touched(n); },
             .buttons =
                 [this] {
                   std::vector<PlayKeys::Button> out;
                   if (Node* bar = getChildByTag(kCtrlMenuTag))
                     for (const auto& c : bar->getChildren())
                       if (auto* item = dynamic_cast<MenuItem*>(c.get()))
                         out.push_back(PlayKeys::item(item));
                   for (const auto& toast : m_toasts)  // a toast's 好评
                     if (MenuItem* rate = g_toastButton(toast)) out.push_back(PlayKeys::item(rate));
                   return out;
                 }});

  initDic();
  if (m_passPara.chapter == 1 && m_passPara.pass == 1) {
    if (auto tip = TipDlgLayer::create(1, 4, [this] { internalNextPass(); }))
      addChild(tip, kTutorialTag, kTutorialTag);
  } else {
    internalNextPass();
  }
  director().preloadWhenSettled(FinishDlgLayer::pictures());
  return true;
}

std::vector<std::string> GameLayer::pictures() {
  return {"key_focus.png",  // the keyboard's focus frame
          "res2.png",
          "gm_bg.png",
          "kongNormal.png",
          "kong0.png",
          "focus.png",
          "sel.png",
          "ok_state.png",
          "shizi_state.png",
          "shuzi_state.png",
          "yizi_state.png",
          "timu_bg.png",
          "ctrl_bg.png",
          "use_tip.png",
          "btn_tip_on.png",
          "btn_tip_off.png",
          "btn_timutip_on.png",
          "btn_timutip_off.png",
          "btn_search_off.png",
          "btn_search_on.png",
          "btn_resume_on.png",
          "btn_resume_off.png",
          "returnBtn.png",
          "coin.png",
          "bushu_txt.png",
          "mean_bg.png",
          "tip_bg.png",
          "h1.jpg",
          "h2.jpg",
          "h3.jpg",
          "h4.jpg",
          "helpTip_btn.png"};
}

void GameLayer::initDic() {
  const char* keys[4] = {"biaodian_ju", "biaodian_dou", "biaodian_wen", "biaodian_tan"};
  for (int i = 0; i < 4; ++i) {
    const std::string mark = g_getDicString(keys[i]);
    // Clears all four bytes and then copies three at most, so the last byte stays zero and the
    // mark can be read as a C string. Three bytes hold one Chinese punctuation mark in UTF-8.
    std::memset(m_biaodian[i], 0, sizeof m_biaodian[i]);
    std::memcpy(m_biaodian[i], mark.data(), std::min<size_t>(3, mark.size()));
  }
  m_ywHeading = g_getDicString("yw");
  m_chatTexts.clear();
  // chat_num gives the number of texts, stored under chat0, chat1 and so on. With 0 the list stays
  // empty, and showBiaoYang then shows no praise.
  const int n = g_getDicInt("chat_num");
  for (int i = 0; i < n; ++i) {
    char key[32];
    std::snprintf(key, sizeof key, "chat%d", i);
    m_chatTexts.push_back(g_getDicString(key));
  }
  if (m_chatTexts.empty())
    std::cerr << "ppl: the string dictionary has no praise texts (chat_num); no praise is shown\n";
}

// --- pass set-up -------------------------------------------------------------

void GameLayer::internalNextPass() {
  // What the last pass left pending belongs to it: no dialog or notice of it over the new one.
  removeChildByTag(kGoodMarkTag);
  for (const auto& toast : m_toasts)
    if (auto node = toast.lock()) node->removeFromParent(true);
  m_toasts.clear();
  m_passChanging = false;
  director().audio().stopMusic();
  unschedule("showFinishDlg");
  unschedule("slideOutNext");
  removeChildByTag(kDialogTag);
  removeChildByTag(kTitleLabelTag);
  removeChildByTag(kTileMenuTag);
  removeChildByTag(kPraiseTag);
  createPoemTiMu();
  // Left of the moves and coins in the top bar.
  BoardCaption::show(this, GAME_TYPE_PPL, m_passPara.chapter, m_passPara.pass, {150, 1245}, 28,
                     BoardCaption::kOnDark);
  g_playSound("begin.mp3");
  FinishDlgLayer::prepareTexts(m_pass.shiCi().poemRow);
}

void GameLayer::createPoemTiMu() {
  removeChildByTag(kTileMenuTag);
  m_allBoxes.clear();
  g_srandByClock();
  std::vector<std::string> marks;
  for (auto& m : m_biaodian) marks.emplace_back(m);
  const ppl::Verdict verdict = m_pass.start(m_passPara, marks, randomSource());
  const QiPan& board = m_pass.board();

  auto menu = Menu::create();
  menu->setPosition(0, 0);
  const float scaleY = ppl::tileScaleY(m_pass.shiCi().lineCount);
  for (int i = 0; i < board.tileCount(); ++i) {
    const ppl::Tile& t = board.tiles[i];
    BOX_PARA para{};
    std::memcpy(para.zi, t.zi.data(), 3);
    para.col = t.col;
    para.row = t.row;
    auto box = Box::create(para, t.type, &m_pass, i, {[this](Box* b) { tileTouched(b); }, this});
    if (!box) continue;
    box->initWithPicName("kong0.png", m_biaodian[0], m_biaodian[1], m_biaodian[2]);
    box->setScaleY(scaleY);
    menu->addItem(box);
    m_allBoxes.push_back(box.get());
  }
  addChild(menu, 0, kTileMenuTag);

  int k = 0;
  for (int r = 0; r < board.rowNum; ++r) {
    for (int c = 0; c < board.colNum; ++c) {
      Box* box = boxAt(board.tileAt(c, r));
      if (!box) continue;
      const int t = box->index();
      box->showState();
      const Vec2 home = cellPos(t);
      box->setPosition(home.x, kDropFromY);
      box->runAction(Sequence::create(
          DelayTime::create(static_cast<float>(k / 8) * 0.5f + static_cast<float>(k % 8) * 0.08f),
          EaseExponentialOut::create(MoveTo::create(1.0f, home))));
      ++k;
    }
  }
  createCtrlBtns();
  passDecided(verdict);
  updateLabels();
}

void GameLayer::createCtrlBtns() {
  // The bar is rebuilt for each pass so that it slides in afresh. Removing kMeanPanelTag also
  // clears a meaning panel bought in the previous pass.
  for (int tag : {kFrameTag, kCtrlBgTag, kMeanPanelTag, kCtrlMenuTag}) removeChildByTag(tag);
  auto frame = Sprite::create("timu_bg.png");
  frame->setPosition(360, 600);
  addChild(frame, 0, kFrameTag);

  auto bar = Sprite::create("ctrl_bg.png");
  bar->setPosition(-360, 915);
  addChild(bar, 0, kCtrlBgTag);
  slideIn(bar.get());

  // The usage picture of the first pass shares its tag with the meaning panel, so buying that hint
  // replaces it.
  if (m_passPara.chapter == 1 && m_passPara.pass == 1) {
    auto use = Sprite::create(g_resdir + "use_tip.png");
    use->setPosition(360, 1110);
    addChild(use, 0, kMeanPanelTag);
  }

  auto mean = ctrlItem(g_resdir + "btn_tip_on.png", g_resdir + "btn_tip_off.png", {520, 915},
                       [this](Node* s) { meanTip(s); });
  auto title = ctrlItem(g_resdir + "btn_timutip_on.png", g_resdir + "btn_timutip_off.png",
                        {400, 915}, [this](Node* s) { titleTip(s); });
  auto search = ctrlItem(g_resdir + "btn_search_off.png", g_resdir + "btn_search_on.png",
                         {640, 915}, [this](Node* s) { searchTip(s); });
  auto again = ctrlItem(g_resdir + "btn_resume_on.png", g_resdir + "btn_resume_off.png", {280, 915},
                        [this](Node* s) { restart(s); });
  auto back =
      ctrlItem("returnBtn.png", "returnBtn.png", {100, 915}, [this](Node* s) { returnUp(s); });
  // Plain pointers into the menu created below, renewed with each bar. buyHint uses them to find
  // where the price should appear.
  m_meanTipItem = mean.get();
  m_titleTipItem = title.get();
  m_searchTipItem = search.get();
  auto menu = Menu::createWithItems(mean, title, search, again, back);
  menu->setPosition(-720, 0);
  addChild(menu, 1, kCtrlMenuTag);
  slideIn(menu.get());
}

void GameLayer::updateLabels() {
  if (!getChildByTag(kCoinTag)) {
    auto coin = Sprite::create("coin.png");
    coin->setPosition(570, 1245);
    addChild(coin, 1, kCoinTag);
    auto score = Label::create("", "Arial", 28);
    score->setTextColor(kYellow);
    score->setPosition(640, 1245);
    addChild(score, 1, kScoreTag);
    auto caption = Sprite::create(g_resdir + "bushu_txt.png");
    caption->setPosition(355, 1245);
    addChild(caption, 1, kStepCaptionTag);
    auto steps = Label::create("", "Arial", 28);
    steps->setTextColor(kYellow);
    steps->setPosition(450, 1245);
    addChild(steps, 1, kStepTag);
  }
  getChildByTag<Label>(kScoreTag)->setString(std::to_string(Progress::coins()));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d/%d", m_pass.leftSteps(), m_pass.budget());
  getChildByTag<Label>(kStepTag)->setString(buf);
}

// --- play ---------------------------------------------------------------------

Vec2 GameLayer::cellPos(int tile) const {
  const ppl::Point p = m_pass.board().posOf(tile);
  return {p.x, p.y};
}

Box* GameLayer::boxAt(int tile) const {
  return tile >= 0 && tile < static_cast<int>(m_allBoxes.size()) ? m_allBoxes[tile] : nullptr;
}

void GameLayer::tileTouched(Box* tile) {
  const ppl::Selection s = m_pass.select(tile->index());
  if (s.kind == ppl::Selection::Ignored) return;
  tile->setSelectedState(s.kind != ppl::Selection::Deselected, true);
  if (s.kind == ppl::Selection::Exchange) {
    exchangeBox(boxAt(s.a), boxAt(s.b));
    updateLabels();
    if (s.threeLeft) showNormalTip2(g_resdir + "only_three_tip.png", false);
  }
  char sound[16];
  std::snprintf(sound, sizeof sound, "row%ld.mp3", lrand48() % 6);
  g_playSound(sound);
}

void GameLayer::exchangeBox(Box* a, Box* b) {
  if (!a || !b) return;
  const Vec2 pa = cellPos(a->index()), pb = cellPos(b->index());
  // A tile still falling in would be pulled back to its old cell when its drop ends.
  a->stopAllActions();
  b->stopAllActions();
  a->savedZOrder = a->getLocalZOrder();
  b->savedZOrder = b->getLocalZOrder();
  a->setLocalZOrder(1000);
  b->setLocalZOrder(999);
  a->runAction(Sequence::create(MoveTo::create(0.5f, pb), DelayTime::create(0.1f),
                                CallFunc::create([this] { changeDataAfterExchange(); })));
  b->runAction(MoveTo::create(0.5f, pa));
}

void GameLayer::changeDataAfterExchange() {
  const ppl::Settled s = m_pass.commitExchange();
  for (int t : {s.a, s.b}) {
    Box* box = boxAt(t);
    if (!box) continue;
    box->setPosition(cellPos(t));
    box->setLocalZOrder(box->savedZOrder);
    box->setSelectedState(false, false);
  }
  drawEvents(s.events);
  passDecided(s.verdict);
}

void GameLayer::drawEvents(const ppl::Events& events) {
  for (const ppl::Event& e : events) {
    Box* box = boxAt(e.tile);
    switch (e.kind) {
      case ppl::Event::Sound:
        g_playSound(e.sound);
        break;
      case ppl::Event::State:
        if (box) box->showState();
        break;
      case ppl::Event::Moved:
        if (!box) break;
        box->stopAllActions();
        box->setPosition(cellPos(e.tile));
        break;
      case ppl::Event::Praise:
        showBiaoYang();
        break;
      case ppl::Event::Bonus: {
        const int x = static_cast<int>(e.at.x), y = static_cast<int>(e.at.y);
        if (e.bonus == BOX_STATE_YIZI)
          showYiZi(y);
        else if (e.bonus == BOX_STATE_SHUZI)
          showShuzi(x, y);
        else if (e.bonus == BOX_STATE_SHIZI)
          showShiZi(x, y);
        break;
      }
    }
  }
}

// --- pass end and navigation ---------------------------------------------------

void GameLayer::passDecided(ppl::Verdict verdict) {
  if (verdict == ppl::Verdict::Playing) return;
  const ppl::Result r = m_pass.result();
  Progress::finishLevel({.type = GAME_TYPE_PPL,
                         .chapter = m_passPara.chapter,
                         .pass = m_passPara.pass,
                         .coins = r.reward,
                         .stars = r.stars,
                         .won = r.won});
  if (r.won)
    showFinishDlgDelay();
  else
    showGameOverDlg();
}

void GameLayer::showFinishDlgDelay() {
  g_playSound("finish2.mp3");
  // Leaves 2.5 s to see the finished verse. The name is what internalNextPass uses to cancel the
  // call.
  scheduleOnce([this](float) { showFinishDlg(); }, 2.5f, "showFinishDlg");
}

void GameLayer::showFinishDlg() {
  if (!getChildByTag(kDialogTag)) openResultDlg();
}

void GameLayer::showGameOverDlg() {
  g_playSound("gameover.mp3");
  if (!getChildByTag(kDialogTag)) openResultDlg();
}

void GameLayer::openResultDlg() {
  const ppl::Result r = m_pass.result();
  FINISH_DLG_PARA para;
  para.poemRow = m_pass.shiCi().poemRow;
  para.passPara = m_passPara;
  para.bGameOver = !r.won;
  para.totalStepNum = r.totalSteps;
  para.leftStepNum = r.leftSteps;
  para.wrongNum = r.wrong;
  para.starNum = r.stars;
  para.rewardNum = r.reward;
  if (!r.won) {
    std::tie(para.answers, para.misplaced) = VerseAnswerPanel::fromBoard(m_pass.board());
  }
  FinishDlgLayer::Hooks hooks;
  hooks.back = [this] { returnUp(nullptr); };
  hooks.again = [this] { restart(nullptr); };
  hooks.next = [this] { nextPass(); };
  // Drawn as the dialog is set up: the rating dialog now and then instead of an advert.
  const bool rating = ppl::offersRating(m_passPara.pass, randomSource()(), g_userData.goodMarkFlag);
  hooks.arrived = [this, serial = m_pass.serial(), rating] { resultArrived(serial, rating); };
  auto dlg = std::make_shared<FinishDlgLayer>(para, std::move(hooks));
  if (!dlg->init()) return;
  addChild(dlg, 666, kDialogTag);
}

void GameLayer::resultArrived(int serial, bool rating) {
  // Next or again pressed while the panel was still arriving: the pass it ended is going.
  if (serial != m_pass.serial() || m_passChanging) return;
  if (rating)
    showGoodMarkDlg();
  else
    showADS();
}

void GameLayer::startSlideOutThenNextPass() {
  Node* dlg = getChildByTag(kDialogTag);
  if (!dlg) {
    internalNextPass();
    return;
  }
  m_passChanging = true;
  dlg->runAction(MoveBy::create(0.2f, {director().getWinSize().width, 0}));
  scheduleOnce([this](float) { internalNextPass(); }, 0.5f, "slideOutNext");
}

void GameLayer::restart(Node*) { startSlideOutThenNextPass(); }

void GameLayer::nextPass() {
  m_passPara.pass = ppl::nextPassNumber(m_passPara.pass, chapterSize(m_passPara.chapter));
  if (getChildByTag(kDialogTag)) startSlideOutThenNextPass();
}

void GameLayer::returnUp(Node*) {
  g_playSound("click.mp3");
  g_showVerseList(m_passPara.chapter);
}

void GameLayer::keyBackClickedProcess(KeyCode code) {
  if (code == KeyCode::Back) returnUp(nullptr);
}

void GameLayer::showADS() { g_showADS(); }

void GameLayer::showGoodMarkDlg() {
  if (auto dlg = SimpleDlgLayer::create()) addChild(dlg, 666, kGoodMarkTag);
}

// --- hints ------------------------------------------------------------------------

void GameLayer::buyHint(ppl::Hint hint, MenuItem* item, void (GameLayer::*action)()) {
  switch (m_pass.buyHint(hint, Progress::coins())) {
    case ppl::HintAnswer::Ignored:
      return;
    case ppl::HintAnswer::NoSelection:
      showNormalTip2(g_resdir + "sel_first_tip.png", false);
      return;
    case ppl::HintAnswer::NoCoins:
      g_playSound("alert.mp3");
      showNormalTip2(g_resdir + "tip_noScore.png", true);
      return;
    case ppl::HintAnswer::Bought:
      break;
  }
  const int cost = ppl::hintPrice(hint);
  Progress::spendCoins(cost);
  g_showADS();
  g_playSound("money.mp3");
  Vec2 at = item ? item->getPosition() : Vec2();
  if (item && item->getParent()) at = item->getParent()->convertToWorldSpace(at);
  showFengShuChange(-cost, convertToNodeSpace(at));
  updateLabels();
  (this->*action)();
}

void GameLayer::titleTip(Node*) {
  buyHint(ppl::Hint::Title, m_titleTipItem, &GameLayer::titleTipAction);
}

void GameLayer::meanTip(Node*) {
  buyHint(ppl::Hint::Meaning, m_meanTipItem, &GameLayer::meanTipAction);
}

void GameLayer::searchTip(Node*) {
  buyHint(ppl::Hint::Search, m_searchTipItem, &GameLayer::searchTipAction);
}

void GameLayer::titleTipAction() {
  removeChildByTag(kTitleLabelTag);
  const ShiCi& verse = m_pass.shiCi();
  const std::string text =
      verse.author.empty() ? verse.title : verse.title + "      " + verse.author;
  auto label = Label::create(text, "Arial", 36, {661.5f, 120}, HAlign::Center, VAlign::Center);
  label->setTextColor(kBlack);
  label->setPosition(-360, verse.lineCount <= 5 ? 750 : 780);
  addChild(label, 2, kTitleLabelTag);
  label->runAction(EaseExponentialOut::create(MoveBy::create(1.0f, {720, 0})));
}

void GameLayer::meanTipAction() {
  removeChildByTag(kMeanPanelTag);
  auto panel = Sprite::create("mean_bg.png");
  panel->setPosition(-360, 1120);
  addChild(panel, 1, kMeanPanelTag);
  if (auto text = wScrollLabel::createScrollLabel({700, 280}, {255, 255, 255, 0},
                                                  m_ywHeading + "\n" + m_pass.shiCi().explain,
                                                  "Arial", 28)) {
    text->setTextColor({245, 236, 159});
    text->setPosition(20, 20);
    panel->addChild(text, 1);
  }
  panel->runAction(EaseExponentialOut::create(MoveBy::create(1.0f, {720, 0})));
}

void GameLayer::searchTipAction() {
  const ppl::Selection s = m_pass.searchExchange();
  if (s.kind == ppl::Selection::Exchange) exchangeBox(boxAt(s.a), boxAt(s.b));
}

void GameLayer::marketClick(Node*) {
  g_marketClick();
  Progress::addCoins(50);
  updateLabels();  // the counter shows the reward at once
}

// --- toasts, praise, effects ------------------------------------------------------

void GameLayer::showNormalTip2(const std::string& picture, bool withRating) {
  std::function<void()> rate;
  if (withRating) rate = [this] { marketClick(nullptr); };
  std::erase_if(m_toasts, [](const auto& t) { return t.expired(); });
  m_toasts.push_back(g_showToast(this, picture, rate));
}

void GameLayer::showFengShuChange(int delta, Vec2 position) {
  g_showFengShuChange(this, delta, position);
}

void GameLayer::showBiaoYang() {
  int& counter = praiseCounter();
  // The counter starts at 0, so praise appears at the values 1, 9, 17 and so on: the second call,
  // the tenth, the eighteenth. The test for an empty list also keeps the modulo below from
  // dividing by zero.
  if (counter % 8 == 1 && !m_chatTexts.empty()) {
    removeChildByTag(kPraiseTag);
    const std::string& text = m_chatTexts[lrand48() % m_chatTexts.size()];
    auto panel = Sprite::create("tip_bg.png");
    panel->setPosition(director().getWinSize().width / 2, 820);
    panel->setScale(0.5f);
    auto label = Label::create(text, "Arial", 28, {660, 80}, HAlign::Left, VAlign::Center);
    label->setTextColor(kYellow);
    const Size ps = panel->getContentSize();
    label->setPosition(ps.width / 2, ps.height / 2);
    panel->addChild(label);
    addChild(panel, 10, kPraiseTag);
    // Grows to full size, holds, moves to the top and removes itself after 1.4 + 2.5 + 1.5 + 2.5 =
    // 7.9 s. A later praise replaces it earlier through its tag.
    panel->runAction(Sequence::create(ScaleTo::create(1.4f, 1), DelayTime::create(2.5f),
                                      MoveTo::create(1.5f, {360, 1230}), DelayTime::create(2.5f),
                                      RemoveSelf::create()));
  }
  // Counts calls that showed nothing too; otherwise the counter would stay at 0 and praise would
  // not appear at all.
  ++counter;
}

namespace {
// Plays frames 1 to 12 of a sequence once and removes the sprite, about 0.96 s at 0.08 s a frame.
// The format must contain a single %d for the frame number.
void sweep(Node* layer, const char* first, const char* format, Vec2 at) {
  auto fx = Sprite::createWithSpriteFrameName(first);
  fx->setPosition(at);
  auto anim = Animation::create();
  anim->delayPerUnit = 0.08f;
  for (int i = 1; i <= 12; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, format, i);
    // A frame missing from the cache is left out, which shortens the animation.
    if (auto f = director().frameCache().getSpriteFrameByName(name)) anim->addSpriteFrame(f);
  }
  layer->addChild(fx, 3);
  fx->runAction(Sequence::create(Animate::create(anim), RemoveSelf::create()));
}
}  // namespace

// A row effect, so x is fixed at the middle of the screen and just the height varies.
void GameLayer::showYiZi(int y) {
  sweep(this, "e_h_0.png", "e_h_%d.png", {360, static_cast<float>(y)});
}

void GameLayer::showShuzi(int x, int y) {
  sweep(this, "e_v_0.png", "e_v_%d.png", {static_cast<float>(x), static_cast<float>(y)});
}

// The cross is the row and the column effect played together, meeting at the tile's height.
void GameLayer::showShiZi(int x, int y) {
  showYiZi(y);
  showShuzi(x, y);
}
