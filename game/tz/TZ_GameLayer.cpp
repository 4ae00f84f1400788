// TZ_GameLayer: builds each crossword from its file, turns presses, keys and swipes into model
// calls, draws what the model says, pays and saves.
#include "tz/TZ_GameLayer.h"

#include <cstdio>
#include <iostream>

#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "engine/core/Sprite.h"
#include "engine/services/Audio.h"
#include "menus/BoardCaption.h"
#include "menus/Screens.h"
#include "shell/Helpers.h"
#include "shell/Progress.h"
#include "shell/Toasts.h"
#include "shell/UserData.h"
#include "tz/ChengYu_Box.h"
#include "tz/TZ_Box.h"
#include "tz/TZ_FinishDlgLayer.h"

using namespace eng;

// Keeps one tz::Crossword model and the widgets that show it in step. Presses, swipes and jumps
// all meet in selectCell, while typed letters and bought tips meet in setTianKong, which asks the
// model what was solved and then runs the praise and the finish check. init prepares the
// dictionary, titles and buttons once; internalNextPass then sets up each board, restores its
// saved letters and restarts its clock. Coins, unlocks and saved boards go through Progress, and
// the coin label is rebuilt after each change made here.
int TZ_GameLayer::s_biaoYangCount = 0;

namespace {

// One keyboard row. x0 is the first key's place before createKeyboard multiplies it by 1.5; y is
// used as it stands.
struct KeyRow {
  const char* letters;
  float y, x0;
};
const KeyRow kKeyRows[] = {{"ZXCVBNM", 165, 84}, {"ASDFGHJKL", 237, 60}, {"QWERTYUIOP", 309, 24}};

}  // namespace

// Without a director the effects are not preloaded, so the layer can still be constructed; the
// board itself waits for init.
TZ_GameLayer::TZ_GameLayer(TZ_PassPara& para) : m_passNum(para.passNum) {
  if (!hasDirector()) return;
  for (const char* s : {"click.mp3", "btn_click.mp3", "win.mp3", "finish.mp3"})
    director().audio().preloadEffect(s);
}

// The global pointer is cleared only while it still names this layer. If another layer has already
// registered itself in init, its pointer must survive this destructor.
TZ_GameLayer::~TZ_GameLayer() {
  if (g_tzLayer == this) g_tzLayer = nullptr;
}

// The steps depend on each other: the frames must be loaded before sprites are made from them by
// name, and the dictionary and titles must be read before internalNextPass builds the board and
// shows its first meanings.
bool TZ_GameLayer::init() {
  if (!Layer::init()) return false;
  g_tzLayer = this;
  director().audio().stopMusic();

  auto keys = KeyListener::create();
  keys->onKeyReleased = [this](KeyCode k) { keyReleased(k); };
  addKeyListener(keys);

  director().frameCache().addSpriteFramesWithFile("tz/res.plist", "tz/res.png");
  const Size win = director().getWinSize();
  auto bg = Sprite::createWithSpriteFrameName("tz_bg.png");
  bg->setPosition(win.width / 2, win.height / 2);
  addChild(bg, -1);

  initDataDic();
  initDic();
  createCtrlBtns();
  createKeyboard();

  // The help picture stays until the first idiom is solved, when showBiaoYang removes it by its
  // tag.
  auto help = Sprite::create("tz/tips.png");
  help->setPosition(330, 1250);
  addChild(help, 5, kHelpTag);

  internalNextPass();

  m_swipeThreshold = 10;
  auto touches = TouchListener::create();
  touches->onBegan = [this](Touch& t) {
    m_touchBegin = t.getLocation();
    return true;
  };
  touches->onEnded = [this](Touch& t) {
    m_touchEnd = t.getLocation();
    const Vec2 d = m_touchEnd - m_touchBegin;
    const float ax = d.x < 0 ? -d.x : d.x, ay = d.y < 0 ? -d.y : d.y;
    // The longer axis decides and a tie counts as vertical. Movement of 10 or less on that axis is
    // no swipe, so a slightly unsteady press does not move the focus. From (100, 100) to (130,
    // 115) the difference is (30, 15), which is a swipe to the right.
    if (ax > ay) {
      if (d.x > m_swipeThreshold) swipe(tz::Swipe::Right);
      if (d.x < -m_swipeThreshold) swipe(tz::Swipe::Left);
    } else {
      if (d.y > m_swipeThreshold) swipe(tz::Swipe::Up);
      if (d.y < -m_swipeThreshold) swipe(tz::Swipe::Down);
    }
  };
  addTouchListener(touches);
  director().preloadWhenSettled(TZ_FinishDlgLayer::pictures());
  return true;
}

std::vector<std::string> TZ_GameLayer::pictures() {
  // Its other pictures (the praise, the banners) are frames of tz/res.png.
  return {"tz/res.png",         "tz/tips.png",      "kong0.png",         "tz/btn_tip_on.png",
          "tz/btn_tip_off.png", "tz/returnBtn.png", "tz/returnBtn2.png", "coin.png",
          "mark_btn1.png",      "mark_btn2.png"};
}

// --- the crossword file and the board ------------------------------------------

void TZ_GameLayer::initDataDic() {
  // Crossword 100 is the last to use the first dictionary, 101 the first to use the second.
  m_dic = plist::readDictionary(m_passNum > 100 ? "tz/dicData2.xml" : "tz/dicData1.xml");
}

void TZ_GameLayer::initDic() {
  m_verTitle = g_getDicString("ver_title");
  m_horTitle = g_getDicString("hor_title");
}

// A missing key reads as 0, so the caller cannot tell it from a stored 0.
int TZ_GameLayer::getDicValueInt(const std::string& k) const {
  auto it = m_dic.find(k);
  return it == m_dic.end() ? 0 : it->second.asInt();
}

// Replaces the cells of the previous crossword with those of m_passNum. m_cells holds bare
// pointers into the cell menu, so both go together, and m_curBox must already be null, which
// internalNextPass sees to.
void TZ_GameLayer::createTiMu() {
  removeChildByTag(kCellMenuTag, true);
  m_cells.clear();
  m_model = tz::Crossword::build(m_dic, m_passNum, std::cerr);
  // This only appends. internalNextPass empties m_chengYus beforehand; otherwise the entries of
  // the last crossword would stay in front and curChengYu would return one of them.
  for (size_t i = 0; i < m_model.idioms().size(); ++i)
    m_chengYus.push_back(std::make_unique<ChengYu>(m_model, static_cast<int>(i)));

  auto menu = Menu::create();
  menu->setPosition(0, 0);
  for (size_t i = 0; i < m_model.cells().size(); ++i) {
    const tz::Cell& c = m_model.cell(static_cast<int>(i));
    TZ_BOX_PARA para;
    // Text too long for the parameter's buffer is cut, and the result still ends in a null.
    std::snprintf(para.text, sizeof para.text, "%s", c.text.c_str());
    para.sm[0] = c.sm;
    para.sm2[0] = c.sm2;
    para.x = c.x;
    para.y = c.y;
    auto cell = std::make_shared<ChengYu_Box>(para, static_cast<int>(i));
    if (!cell->initWithPicName("kong0.png", "kong0.png")) continue;
    // Columns are 68 apart and rows 65 apart, with row 0 at the bottom. Cell (0, 0) sits at (49,
    // 597) and cell (2, 3) at (185, 792).
    cell->setPosition(68.0f * c.x + 49, 65.0f * c.y + 597);
    cell->setCharVisiable(false);
    cell->setIsTianKong(true);
    cell->setOnPress(
        [this, i](TZ_Box*, bool byPlayer) { selectCell(static_cast<int>(i), byPlayer); });
    menu->addItem(cell);
    m_cells.push_back(cell.get());
  }
  addChild(menu, 1, kCellMenuTag);
  redrawCells();
}

void TZ_GameLayer::createCtrlBtns() {
  auto tipBtn =
      MenuItemImage::create("tz/btn_tip_on.png", "tz/btn_tip_off.png", [this](Node* s) { tip(s); });
  tipBtn->setPosition(645, 165);
  tipBtn->setTag(kTipButtonTag);
  // A bare pointer to a button that the menu below holds; tip reads its position to place the
  // floating price.
  m_tipBtn = tipBtn.get();
  auto back = MenuItemImage::create("tz/returnBtn.png", "tz/returnBtn2.png",
                                    [this](Node* s) { returnUp(s); });
  back->setPosition(48, 1250);
  back->setScale(0.8f);
  back->setTag(kReturnButtonTag);
  // The coin is there to be seen beside the total; its callback is empty.
  auto coin = MenuItemImage::create("coin.png", "coin.png", [](Node*) {});
  coin->setPosition(600, 1250);
  auto menu = Menu::createWithItems(tipBtn, back, coin);
  menu->setPosition(0, 0);
  addChild(menu, 3, kCtrlMenuTag);
}

void TZ_GameLayer::createKeyboard() {
  auto menu = Menu::create();
  menu->setPosition(0, 0);
  for (const KeyRow& row : kKeyRows) {
    for (int k = 0; row.letters[k]; ++k) {
      TZ_BOX_PARA para;
      para.text[0] = row.letters[k];
      auto key = std::make_shared<TZ_Box>(para);
      if (!key->initWithPicName("optionItem.png", "btn_touch.png")) continue;
      key->setOnPress([this](TZ_Box* k, bool) { typeLetter(k->letter()); });
      // Only x is scaled. In the bottom row the first key lands at (84 + 0) * 1.5 = 126 and the
      // second at (84 + 48) * 1.5 = 198, so keys are 72 apart.
      key->setPosition((row.x0 + 48.0f * k) * 1.5f, row.y);
      menu->addItem(key);
      m_keys.push_back(key.get());
    }
  }
  addChild(menu, 4, kKeyMenuTag);
}

// Null when the model's current index lies outside the list, so callers must check the result.
ChengYu* TZ_GameLayer::curChengYu() const {
  const int i = m_model.curChengYu();
  return i >= 0 && i < static_cast<int>(m_chengYus.size()) ? m_chengYus[i].get() : nullptr;
}

ChengYu_Box* TZ_GameLayer::cellAt(int x, int y) const {
  const int i = m_model.cellAt(x, y);
  return i >= 0 && i < static_cast<int>(m_cells.size()) ? m_cells[i] : nullptr;
}

// Null when no key carries the character. keyReleased relies on this to tell typing from the arrow
// keys.
TZ_Box* TZ_GameLayer::keyFor(char letter) const {
  for (TZ_Box* k : m_keys)
    if (k->letter() == letter) return k;
  return nullptr;
}

// Copies letter and solved mark from the model into each box. It has to follow a change to the
// model, or the board keeps showing the old state.
void TZ_GameLayer::redrawCells() {
  for (ChengYu_Box* cell : m_cells) {
    const tz::Cell& c = m_model.cell(cell->index());
    cell->refresh(c.letter, c.ok);
  }
}

// --- play ------------------------------------------------------------------------

void TZ_GameLayer::internalNextPass() {
  g_playSound("luo.mp3");
  m_playSeconds = 0;
  // The selected cell belongs to the menu that createTiMu is about to remove. Left set, this
  // pointer would make the next cleanSelected touch a destroyed box.
  m_curBox = nullptr;
  // Lets the new board pay its own reward; showFinishDlg sets the flag again at the finish.
  m_credited = false;
  m_chengYus.clear();
  removeChildByTag(kDialogTag, true);
  // A notice belongs to the crossword that raised it.
  removeChildByTag(kNoScoreTag, true);
  // Blanks the meanings of the last board until a cell of the new one is selected.
  showMeanings("", "");

  createTiMu();
  updateLabels();
  // On the hills under the keyboard: the top bar holds the help and the coins.
  BoardCaption::show(this, GAME_TYPE_TZ, g_getTZEnableChapterByPassNum(m_passNum),
                     g_getTZEnablePassNumInLastChapter(m_passNum), {360, 50}, 28,
                     BoardCaption::kOnLight);
  // The letters come back before jumpTpNextChengYu picks a cell, so the first focus is chosen on
  // the restored board and not on an empty one.
  readCurrPassPlayData();

  // The previous board's timer goes before a new one takes its name, so seconds are not counted
  // twice.
  unschedule("playSeconds");
  schedule([this](float) { ++m_playSeconds; }, 1.0f, "playSeconds");
  jumpTpNextChengYu();
  g_playSound("wind.mp3");
}

// With a result dialog open, the next board starts once the dialog has slid one screen width to
// the right; without one it starts at once. The start is part of the dialog's own action, so
// returnUp can cancel it by stopping that dialog's actions. A second press during the slide
// computes the same next number and skips no crossword.
void TZ_GameLayer::nextPass() {
  // The number changes with the board: a save while the dialog slides away (the back key, the
  // window closed) files the finished board under its own number, not under the next one's.
  const int next = m_passNum + 1;
  auto start = [this, next] {
    m_passNum = next;
    internalNextPass();
  };
  Node* dlg = getChildByTag(kDialogTag);
  if (!dlg) {
    start();
    return;
  }
  dlg->runAction(Sequence::create(MoveBy::create(0.2f, {director().getWinSize().width, 0}),
                                  CallFunc::create(start)));
}

// Makes the cell current in the layer and in the model together, then shows its texts: the first
// is the across meaning, the second the down one.
void TZ_GameLayer::addToSelectedSeqArr(ChengYu_Box* cell, bool) {
  m_curBox = cell;
  m_model.addToSelectedSeqArr(cell->index());
  const auto texts = m_model.meanings(cell->index(), m_verTitle, m_horTitle);
  showMeanings(texts[0], texts[1]);
}

void TZ_GameLayer::showMeanings(const std::string& across, const std::string& down) {
  const std::pair<int, float> rows[] = {{kAcrossTag, 486}, {kDownTag, 405}};
  for (int k = 0; k < 2; ++k) {
    removeChildByTag(rows[k].first, true);
    auto l =
        Label::create(k == 0 ? across : down, "Arial", 26, {690, 90}, HAlign::Left, VAlign::Center);
    l->setTextColor({10, 54, 74, 255});
    // Anchored at the left middle, so both texts start at x 15 and are centred on their row's
    // height.
    l->setAnchorPoint({0, 0.5f});
    l->setPosition(15, rows[k].second);
    addChild(l, 2, rows[k].first);
  }
}

// Takes away the highlight only. m_curBox and the model's selection stay as they are until
// addToSelectedSeqArr replaces them.
void TZ_GameLayer::cleanSelected() {
  if (!m_curBox) return;
  m_curBox->setSelectedState(false);
  redrawCells();
}

// An index out of range is refused before the old selection is touched, so a jump that finds
// nothing leaves the current cell selected. The old cell is unmarked before the new one is marked;
// the other way round, selecting the same cell again would leave it without its highlight.
void TZ_GameLayer::selectCell(int i, bool byPlayer) {
  if (i < 0 || i >= static_cast<int>(m_cells.size()) || !m_cells[i]->isTianKong()) return;
  if (byPlayer) g_playSound("click.mp3");
  cleanSelected();
  m_cells[i]->setSelectedState(true);
  addToSelectedSeqArr(m_cells[i], false);
}

void TZ_GameLayer::jumpTpNextChengYu() { selectCell(m_model.jumpTpNextChengYu(), false); }

void TZ_GameLayer::typeLetter(char letter) {
  ChengYu_Box* cell = m_curBox;
  if (!cell) return;
  // Holds the layer until the function returns, even if something the letter sets off takes it out
  // of its scene.
  auto keep = self();
  g_playSound("click.mp3");
  // A solved cell keeps its letter but the focus still moves on, so a player typing a whole idiom
  // stays in step across a crossing that is already solved.
  if (!m_model.cell(cell->index()).ok) setTianKong(cell, letter, false);
  toNextSelectedPos(cell);
}

// One letter at a crossing can solve two idioms. The list then has two entries: praise is counted
// twice and the finish is checked twice, and m_credited makes the second showFinishDlg return at
// once.
void TZ_GameLayer::setTianKong(ChengYu_Box* cell, char letter, bool bLoading) {
  const std::vector<int> solved = m_model.setTianKong(cell->index(), letter);
  redrawCells();
  if (bLoading) return;
  for (size_t k = 0; k < solved.size(); ++k) {
    showBiaoYang();
    if (checkGameFinish()) showFinishDlg();
  }
}

void TZ_GameLayer::toNextSelectedPos(ChengYu_Box* cell) {
  selectCell(m_model.toNextSelectedPos(cell->index()), false);
}

// A target out of range is dropped before the sound, so a swipe that leads nowhere is silent.
void TZ_GameLayer::swipe(tz::Swipe d) {
  const int next = m_model.swipeTarget(d);
  if (next < 0 || next >= static_cast<int>(m_cells.size())) return;
  g_playSound("btn_click.mp3");
  selectCell(next, false);
}

// Sells the selected cell's letter for kTipPrice coins. With no cell selected, or one already
// solved, it returns before any coins are looked at.
void TZ_GameLayer::tip(Node*) {
  ChengYu_Box* cell = m_curBox;
  if (!cell || m_model.cell(cell->index()).ok) return;
  if (Progress::coins() < tz::kTipPrice) {
    g_playSound("alert.mp3");
    showNormalTip();
    return;
  }
  auto keep = self();
  // The revealed letter is stored with its price: a kill leaves both or neither.
  Progress::Transaction paid;
  // If the coins cannot be taken, it stops before a letter is revealed or a price shown.
  if (!Progress::spendCoins(tz::kTipPrice)) return;
  g_playSound("money.mp3");
  updateLabels();
  if (m_tipBtn) showFengShuChange(-tz::kTipPrice, m_tipBtn->getPosition());
  g_showADS();
  // The revealed letter takes the same path as a typed one, so it can solve idioms, bring praise
  // and finish the crossword. The cell is then marked as solved by itself, even when its idiom is
  // not, and typeLetter will no longer overwrite it.
  setTianKong(cell, m_model.cell(cell->index()).sm, false);
  m_model.setCellOk(cell->index(), true);
  // A tip that finished the crossword has stored the finish and its emptied letters.
  if (!m_model.complete()) saveCurrPassData();
  // setTianKong drew the cells before this one was marked, so they are drawn again.
  redrawCells();
  toNextSelectedPos(cell);
}

void TZ_GameLayer::showNormalTip() {
  // Removing the old notice first means repeated presses restart one notice instead of piling up
  // several.
  removeChildByTag(kNoScoreTag, true);
  const Size win = director().getWinSize();
  auto notice = Sprite::createWithSpriteFrameName("tip_noScore.png");
  notice->setPosition(win.width / 2, 450);
  auto rate = MenuItemImage::create("mark_btn1.png", "mark_btn2.png", [this](Node*) {
    g_marketClick();
    Progress::addCoins(tz::kRatingReward);
    updateLabels();
  });
  // The position is relative to the notice, whose child the menu is, so the button travels with
  // the picture.
  rate->setPosition(630, 52.5f);
  auto menu = Menu::createWithItems(rate);
  menu->setPosition(0, 0);
  notice->addChild(menu);
  addChild(notice, 20, kNoScoreTag);
  g_runRestingOnly(notice.get(), menu.get(),
                   {MoveTo::create(0.5f, {360, 1230}), DelayTime::create(5),
                    MoveTo::create(0.5f, {1200, 1230})});
}

// Floats the amount 100 upwards for 1.5 seconds and then removes it. The sign comes from the
// number itself, so a cost must be passed as a negative amount. The label has no tag, so several
// can be in the air at once.
void TZ_GameLayer::showFengShuChange(int amount, Vec2 point) {
  auto label = Label::create(std::to_string(amount), "Arial", 32, {}, HAlign::Center);
  label->setTextColor({128, 128, 128, 255});
  label->setPosition(point);
  addChild(label, 1000);
  label->runAction(Sequence::create(MoveBy::create(1.5f, {0, 100}), RemoveSelf::create()));
}

// The label holds fixed text, so it has to be rebuilt after each change of the coin total.
void TZ_GameLayer::updateLabels() {
  removeChildByTag(kScoreLabelTag, true);
  auto l = Label::create(std::to_string(g_userData.allScore), "Arial", 20, {}, HAlign::Center);
  l->setTextColor({255, 255, 255, 255});
  l->setPosition(670, 1250);
  addChild(l, 3, kScoreLabelTag);
}

void TZ_GameLayer::showBiaoYang() {
  removeChildByTag(kHelpTag, true);
  // The counter is static and carries on from one board to the next. Counting from 0, the 2nd, 7th
  // and 12th solved idioms get a picture and a save, while those between get only a sound.
  if (s_biaoYangCount % 5 == 1) {
    g_playSound("ap.mp3");
    char name[32];
    // The remainder is 0 to 9, so the frame names run from biaoyang1.png to biaoyang10.png.
    std::snprintf(name, sizeof name, "biaoyang%ld.png", lrand48() % 10 + 1);
    removeChildByTag(kPraiseTag, true);
    auto praise = Sprite::createWithSpriteFrameName(name);
    const Size win = director().getWinSize();
    praise->setPosition(win.width / 2, win.height * 0.65f);
    praise->setScale(0.8f);
    addChild(praise, 30, kPraiseTag);
    praise->runAction(Sequence::create(ScaleTo::create(1.5f, 1.2f), RemoveSelf::create()));
    // At the finish the letters are stored emptied, with the reward.
    if (!m_model.complete()) saveCurrPassData();
  } else {
    g_playSound("win.mp3");
  }
  ++s_biaoYangCount;
}

// True only when the whole crossword is solved. Once few enough idioms are left for
// opensNextCrossword, the next crossword may be unlocked early, but the result is still false and
// play goes on.
bool TZ_GameLayer::checkGameFinish() {
  if (!tz::opensNextCrossword(m_model.unsolvedCount())) return false;
  // The finish stores its unlock together with the reward.
  if (m_model.complete()) return true;
  // Crossword 200 opens nothing, so it shows no banner.
  if (Progress::unlockAfter(GAME_TYPE_TZ, m_passNum)) showUnlock();
  return false;
}

// The banner enters from the left, rests in the middle for 1.5 seconds, leaves to the right and
// removes itself. A new one replaces a banner still on its way.
void TZ_GameLayer::showUnlock() {
  removeChildByTag(kUnlockTag, true);
  auto banner = Sprite::createWithSpriteFrameName("jiesuo_txt.png");
  banner->setPosition(-465, 1245);
  addChild(banner, 40, kUnlockTag);
  banner->runAction(Sequence::create(MoveTo::create(0.5f, {360, 1245}), DelayTime::create(1.5f),
                                     MoveTo::create(0.5f, {1200, 1245}), RemoveSelf::create()));
}

void TZ_GameLayer::showFinishDlg() {
  // Two idioms solved by one letter both report the crossword solved: it pays once.
  if (m_credited) return;
  m_credited = true;
  TZ_FINISH_DLG_PARA para;
  para.kind = tz::finishKind(m_passNum);
  para.passNum = m_passNum;
  para.reward = tz::rewardFor(m_model.ciNum());
  bool opened = false;
  {
    // The block closes the transaction before any label or dialog is made, so reward, unlock and
    // emptied letters are stored as one step.
    Progress::Transaction finish;
    opened = Progress::finishLevel({.type = GAME_TYPE_TZ,
                                    .chapter = g_getTZEnableChapterByPassNum(m_passNum),
                                    .pass = g_getTZEnablePassNumInLastChapter(m_passNum),
                                    .coins = para.reward,
                                    .stars = tz::starsFor(m_playSeconds)});
    saveCurrPassDataOnlySummary();
  }
  // Crossword 200 opens nothing, so it shows no banner.
  if (opened) showUnlock();
  updateLabels();
  if (getChildByTag(kDialogTag)) return;
  // Read after finishLevel, so the total shown already contains the reward.
  para.allScore = g_userData.allScore;
  para.stars = tz::starsFor(m_playSeconds);
  auto dlg = std::make_shared<TZ_FinishDlgLayer>(para, [this] { nextPass(); });
  std::vector<std::pair<std::string, std::string>> idioms;
  // The dialog gets its own copies of the terms and meanings and does not depend on m_model, which
  // the next board replaces.
  for (const tz::Idiom& i : m_model.idioms()) idioms.push_back({i.term, i.mean});
  dlg->setIdioms(std::move(idioms));
  if (!dlg->init()) return;
  addChild(dlg, kDialogZ, kDialogTag);
}

void TZ_GameLayer::returnUp(Node*) {
  // A next already pressed does not build the next crossword on the way out.
  if (Node* dlg = getChildByTag(kDialogTag)) dlg->stopAllActions();
  saveCurrPassData();
  g_playSound("click.mp3");
  g_showLevelPages(GAME_TYPE_TZ, g_getTZEnableChapterByPassNum(m_passNum));
}

void TZ_GameLayer::keyReleased(KeyCode k) {
  // Checked before the dialog test, so the back key also leaves while the result is showing.
  if (k == KeyCode::Back) {
    saveCurrPassData();
    returnUp(nullptr);
    return;
  }
  // The result dialog is modal: typing and arrows don't reach the board beneath it.
  if (getChildByTag(kDialogTag)) return;
  const char letter = letterOf(k);
  if (TZ_Box* key = keyFor(letter)) {
    // The on-screen key shows pressed for a moment, as under a finger.
    key->selected();
    key->scheduleOnce([key](float) { key->unselected(); }, 0.1f, "shownPressed");
    typeLetter(letter);
    return;
  }
  const std::pair<KeyCode, tz::Swipe> arrows[] = {{KeyCode::Left, tz::Swipe::Left},
                                                  {KeyCode::Right, tz::Swipe::Right},
                                                  {KeyCode::Up, tz::Swipe::Up},
                                                  {KeyCode::Down, tz::Swipe::Down}};
  for (const auto& [code, d] : arrows)
    if (k == code) swipe(d);
}

// --- saved play state ------------------------------------------------------------

std::string TZ_GameLayer::dumpCurrPassPlayData() const { return tz::dumpPlayData(m_model); }

std::string TZ_GameLayer::dumpCurrPassSummaryPlayData() const {
  return tz::dumpSummary(m_model, m_playSeconds);
}

void TZ_GameLayer::saveCurrPassData() {
  Progress::savePlayState(m_passNum, dumpCurrPassPlayData(), dumpCurrPassSummaryPlayData());
}

// Hands over a summary without letters. At the finish this makes the crossword open empty the next
// time.
void TZ_GameLayer::saveCurrPassDataOnlySummary() {
  Progress::clearPlayState(m_passNum, dumpCurrPassSummaryPlayData());
}

// Restores a saved board, with four outcomes. A solved one is cleared for a fresh start; one
// without a fitting letter stays empty; unfinished letters with a matching summary are simply put
// back; and letters whose summary is unreadable or wrongly says solved are put back and saved
// again.
void TZ_GameLayer::readCurrPassPlayData() {
  const Progress::PlayState saved = Progress::playState(m_passNum);
  tz::Summary s;
  const bool readable =
      tz::readSummary(saved.summary, s) && s.total == static_cast<int>(m_model.idioms().size());
  // The letters are the player's work and the summary only counts them: letters that fit the
  // crossword come back whatever the summary says, unless they really do solve it.
  tz::Crossword restored = m_model;
  // The letters go into a copy, so m_model stays empty unless they are accepted below.
  tz::restorePlayData(restored, saved.letters, std::cerr);
  // Writing the copy out again shows whether any saved letter found a place in this crossword.
  const bool anyLetter = !tz::dumpPlayData(restored).empty();
  // With 8 idioms, a summary of 8 solved counts if the letters are gone or really complete the
  // board, as when the player left from the result dialog. With only half the letters present it
  // does not count, and they are restored below.
  if (readable && s.solved == s.total && (!anyLetter || restored.complete())) {
    // A solved crossword is played again from an empty board.
    char buf[64];
    // For 8 idioms this writes "0/8,0,0", a summary with nothing solved.
    std::snprintf(buf, sizeof buf, "%d/%d,%d,%d", 0, static_cast<int>(m_model.idioms().size()), 0,
                  0);
    Progress::clearPlayState(m_passNum, buf);
    return;
  }
  if (!anyLetter) return;
  m_model = std::move(restored);
  redrawCells();
  // The summary already says unfinished, so there is nothing to rewrite.
  if (readable && s.solved < s.total) return;
  std::cerr << "tz: crossword " << m_passNum << ": the saved summary \"" << saved.summary << "\" "
            << (saved.summary.empty() ? "is missing"
                : readable            ? "calls it solved"
                                      : "is unreadable")
            << "; its letters are restored and the summary rebuilt\n";
  saveCurrPassData();
}
