// XXL_GameLayer: builds each level, matches taps in order against the idioms, pays the result.
#include "xxl/XXL_GameLayer.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iostream>
#include <limits>

#include "data/DBUtil.h"
#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "engine/core/Menu.h"
#include "engine/services/Audio.h"
#include "menus/BoardCaption.h"
#include "menus/Screens.h"
#include "shell/Burst.h"
#include "shell/Helpers.h"
#include "shell/PlayKeys.h"
#include "shell/Progress.h"
#include "shell/Toasts.h"
#include "shell/UserData.h"
#include "xxl/Shake.h"
#include "xxl/XXL_Block.h"
#include "xxl/XXL_FinishDlgLayer.h"
#include "xxl/XXL_Rules.h"

using namespace eng;

namespace {
// Measured in the board panel's coordinates, where the top row rests at y 594, so tiles start well
// above their places.
constexpr float kFlyInStartY = 1350;
// Marks the mascot's shake so that showMeanInternal can stop a running one before it starts
// another.
constexpr int kShakeTag = 1;
const Color4B kSlotTextColor{80, 45, 20, 255};
const Color4B kFlyingTextColor{235, 150, 30, 255};

// One dealer is shared by every play layer and is built on first use. An empty function stands for
// the ordinary deal in createTiMu.
XXL_GameLayer::Dealer& dealer() {
  static XXL_GameLayer::Dealer d;
  return d;
}
}  // namespace

// Takes effect the next time createTiMu runs; a board already dealt stays as it is.
void XXL_GameLayer::setDealer(Dealer d) { dealer() = std::move(d); }

// Only notes which level to play. Nothing is built until init().
XXL_GameLayer::XXL_GameLayer(PassPara& para)
    : m_type(para.type), m_chapter(para.chapter), m_level(para.pass) {}

// The global is cleared only while it still names this layer, because a newer play layer may have
// registered itself in init() before this one is destroyed.
XXL_GameLayer::~XXL_GameLayer() {
  if (g_xxlLayer == this) g_xxlLayer = nullptr;
}

// Builds the parts that stay for the layer's whole life, then hands over to internalNextPass() for
// what belongs to one level. The order matters: internalNextPass() uses the slot container, board
// panel, star plates, coin button and bubble without checking them for null.
bool XXL_GameLayer::init() {
  if (!Layer::init()) return false;
  const Size win = director().getWinSize();
  const float cx = win.width / 2;

  auto bg = Sprite::create("abg2.jpg");
  bg->setPosition(cx, win.height / 2);
  addChild(bg);
  // The background is window-sized and centred: its local points are window points.
  const Vec2 toBg = bg->convertToNodeSpace({0, 0});

  m_ciContainer = Sprite::create("xxl_ciContainer.png");
  m_ciContainer->setPosition(Vec2(cx, 1130) + toBg);
  bg->addChild(m_ciContainer);

  m_boxPanel = Sprite::create("xxl_box_panel.png");
  m_boxPanel->setPosition(cx, 470);
  addChild(m_boxPanel);

  auto title = Sprite::create("xxl_gm_title.png");
  title->setPosition(Vec2(cx, 1240) + toBg);
  bg->addChild(title);

  auto frame = Sprite::create("xxl_box.png");
  frame->setPosition(Vec2(cx, 530) + toBg);
  bg->addChild(frame);
  // The story dictionary has to be loaded before internalNextPass() below, which looks up the
  // level's story title and text in it.
  initDic();

  // The plates stand at x 320, 360 and 400. starFly() sends stars to these positions and
  // updateStarTitle() changes the pictures.
  for (int i = 0; i < 3; ++i) {
    m_starPos[i] = Sprite::create("star_pos.png");
    m_starPos[i]->setPosition(320.0f + 40 * i, 1250);
    addChild(m_starPos[i]);
  }

  m_coinButton = Button::create("bg_score.png");
  m_coinButton->setPosition(630, 1254);
  m_coinButton->addClickEventListener([this](Node* s) { coinBtnCallback(s); });
  const Size coinSize = m_coinButton->getContentSize();
  auto coins = Label::create("", "Arial", 28, {}, HAlign::Center);
  coins->setTextColor({255, 255, 0, 255});
  coins->setPosition(coinSize.width / 2 + 20, coinSize.height / 2);
  m_coinButton->addChild(coins, 1, kCoinLabelTag);
  addChild(m_coinButton);

  m_mascot = Sprite::create("wa.png");
  m_mascot->setPosition(72, 850);
  addChild(m_mascot);

  auto back = Button::create("returnBtn.png");
  back->setPosition(30, 1250);
  back->addClickEventListener([this](Node* s) { returnBtnCallback(s); });
  addChild(back);

  m_bubble = Sprite::create("wa_say.png");
  m_bubble->setPosition(330, 880);
  const Size bs = m_bubble->getContentSize();
  auto idiom = Label::create("", "Arial", 32, {}, HAlign::Center);
  idiom->setTextColor({255, 255, 0, 255});
  idiom->setPosition(bs.width / 2, bs.height - 60);
  // The bubble's labels are found again by tag in showMeanInternal(): 1 is the idiom, 2 its
  // pinyin, 3 the allusion.
  m_bubble->addChild(idiom, 0, 1);
  auto pinyin = Label::create("", "Arial", 24, {}, HAlign::Center);
  pinyin->setTextColor({0, 0, 0, 255});
  pinyin->setPosition(bs.width / 2, bs.height - 26);
  m_bubble->addChild(pinyin, 0, 2);
  // Narrower than the bubble's paper so no line runs into its rim.
  auto allusion = Label::create("", "Arial", 26, {420, 130}, HAlign::Center, VAlign::Top);
  allusion->setTextColor({0, 0, 0, 255});
  allusion->setPosition(bs.width / 2, bs.height - 144);
  m_bubble->addChild(allusion, 0, 3);
  m_bubble->setVisible(false);
  m_bubble->setScale(0);
  addChild(m_bubble);

  auto tip = Button::create("tip_btn.png");
  tip->setPosition(620, 920);
  tip->addClickEventListener([this](Node* s) { tipCallback(s); });
  addChild(tip, 0, kTipButtonTag);

  // Pairs with the destructor, which takes the pointer back.
  g_xxlLayer = this;
  // The first level goes through the same setup as each later one, so anything a level needs fresh
  // belongs in there and not in init().
  internalNextPass();

  auto keys = KeyListener::create();
  keys->onKeyReleased = [this](KeyCode k) { keyBackClickedProcess(k); };
  addKeyListener(keys);
  // Keyboard play: the arrows over the tiles still in play, Tab to the hint and return buttons.
  PlayKeys::attach(this, {.tiles =
                              [this] {
                                // The list is built anew at each call, since the panel's children
                                // are replaced with every level and matched tiles drop out while
                                // they still wait to burst.
                                std::vector<Node*> out;
                                for (const auto& c : m_boxPanel->getChildren())
                                  if (auto* b = dynamic_cast<XXL_Block*>(c.get());
                                      b && !b->isMatched())
                                    out.push_back(b);
                                return out;
                              },
                          .pressTile = [this](Node* n) { tapTile(static_cast<XXL_Block*>(n)); },
                          .buttons =
                              [this, tip = tip.get(), back = back.get()] {
                                // The raw pointers to the two buttons hold because both are
                                // children of this layer, and internalNextPass() does not remove
                                // them.
                                std::vector<PlayKeys::Button> out = {
                                    {tip, [this, tip] { tipCallback(tip); }},
                                    {back, [this, back] { returnBtnCallback(back); }}};
                                // The no-coins notice's 好评.
                                if (MenuItem* rate = g_toastButton(m_toast))
                                  out.push_back(PlayKeys::item(rate));
                                return out;
                              }});
  director().preloadWhenSettled(XXL_FinishDlgLayer::pictures());
  return true;
}

// Names the files that init(), createTiMu() and updateStarTitle() load. A picture added to the
// screen belongs in this list too.
std::vector<std::string> XXL_GameLayer::pictures() {
  return {"key_focus.png",  // the keyboard's focus frame
          "abg2.jpg",
          "xxl_ciContainer.png",
          "xxl_box_panel.png",
          "xxl_gm_title.png",
          "xxl_box.png",
          "star_pos.png",
          "bg_score.png",
          "wa.png",
          "returnBtn.png",
          "wa_say.png",
          "tip_btn.png",
          "xxl_ci_bg.png",
          "xxl_block.png",
          "s2.png",
          "s1.png"};
}

// --- level generation --------------------------------------------------------

std::string XXL_GameLayer::getLayoutStr(int chapter, int level) const {
  return xxl::layoutText(chapter, level);
}

int XXL_GameLayer::getRealPassNum(int chapter, int level) const {
  return xxl::realPassNum(chapter, level);
}

// The result is left in DBUtil::m_xxlTimuTableData, which createTiMu() reads straight afterwards.
void XXL_GameLayer::readDataFromDB() { DBUtil::getXxlData(getRealPassNum(m_chapter, m_level)); }

// Turns the level's layout into idioms, answer slots, a dealt board and its tile buttons. It only
// adds children, so internalNextPass() empties both containers first. Tiles are created at their
// final places; placeBlocks() then lifts them for the fly-in.
void XXL_GameLayer::createTiMu() {
  std::string layout = getLayoutStr(m_chapter, m_level);
  g_replaceStr(layout, ",", "");
  int cells = 0;
  // Each '1' in the layout is a cell that holds a tile.
  for (char c : layout) cells += c == '1';
  // Four cells make one idiom: 32 cells ask for 8. The division rounds down, so one to three cells
  // left over ask for none.
  const int wanted = cells / 4;
  const int passNum = getRealPassNum(m_chapter, m_level);

  readDataFromDB();
  std::vector<std::string> texts;
  if (!DBUtil::m_xxlTimuTableData.empty())
    g_splitString(DBUtil::m_xxlTimuTableData[0].cylist, {","}, texts);

  // Idioms that can't be played (no content row, wrong length) are left out, so the level
  // still ends when the usable ones are found.
  std::vector<XXL_ChengYu> idioms;
  // Counts listed idioms that were turned down, so the log can tell them from idioms the list
  // never had. With 8 wanted, 7 listed and 1 of those without details, 6 are usable, 2 are
  // missing, 1 is skipped and 1 is absent from the list.
  int skipped = 0;
  if (cells >= 4) {
    for (int j = 0; j < wanted && j < static_cast<int>(texts.size()); ++j) {
      XXL_ChengYu cy(texts[j]);
      // The details arrive in a shared table, so they are copied out of its first row below before
      // the next turn of the loop queries again.
      DBUtil::getCyData(texts[j]);
      if (!xxl::isFourCharacterIdiom(texts[j]) || DBUtil::m_xxlCyTableData.empty()) {
        ++skipped;
        continue;
      }
      cy.diangu = DBUtil::m_xxlCyTableData[0].diangu;
      cy.pinyin = DBUtil::m_xxlCyTableData[0].pinyin;
      idioms.push_back(cy);
    }
  }
  const int missing = wanted - static_cast<int>(idioms.size());
  if (missing > 0 && DBUtil::m_xxlTimuTableData.empty())
    std::cerr << "xxl: level " << passNum << " has no idiom list; the board stays empty\n";
  else if (missing > 0)
    std::cerr << "xxl: level " << passNum << " is played with " << idioms.size() << " of " << wanted
              << " idioms (" << skipped << " without details or not four characters, "
              << missing - skipped << " missing from the list)\n";

  // Keeps the last full row at the same height: 8 idioms fill rows at y 146 and 92, while 12 fill
  // rows at 200, 146 and 92.
  const int slotBase = wanted <= 8 ? 146 : 200;
  for (int j = 0; j < static_cast<int>(idioms.size()); ++j) {
    auto slot = Button::create("xxl_ci_bg.png");
    // Tags start at 1 and follow slot order, not idiom order: checkCY() writes the first idiom
    // found into slot 1, whichever idiom it is. ciButtonClick() therefore goes by the label's
    // text.
    const int tag = j + 1;
    slot->addClickEventListener([this, tag](Node* s) { ciButtonClick(s, tag); });
    // Four slots to a row, at x 150, 290, 430 and 570.
    slot->setPosition(150.0f + 140 * (j % 4), static_cast<float>(slotBase - 54 * (j / 4)));
    m_ciContainer->addChild(slot, 0, tag);
  }

  // The idioms are moved into the dealer, so from here on they are to be read from
  // m_board.idioms(). Only the chosen branch runs, so they are moved once.
  m_board = dealer() ? dealer()(layout, std::move(idioms))
                     : xxl::Level::deal(layout, std::move(idioms), g_lrand48);
  const std::vector<xxl::Tile>& tiles = m_board.tiles();
  for (int k = 0; k < static_cast<int>(tiles.size()); ++k) {
    const xxl::Tile& t = tiles[k];
    auto tile = XXL_Block::create("xxl_block.png", t.starTime);
    if (!tile) {
      std::cerr << "xxl: level " << passNum << ": tile " << k << " could not be made\n";
      continue;
    }
    tile->myInit({.tapped = [this](XXL_Block* b) { tapTile(b); },
                  .removed = [this](XXL_Block* b, Vec2 place) { tileRemoved(b, place); }});
    tile->setTitleText(t.character);
    tile->setTitleFontSize(35);
    tile->setTitleColor({0, 0, 0});
    // Row 0 is the top one, as y shrinks with the row: column 2, row 3 lies at (220, 354).
    const Vec2 home(50.0f + 85 * t.col, 594.0f - 80 * t.row);
    m_blockPos.push_back(home);
    tile->setPosition(home);
    // Tag k + 1 ties the button to tile k of the rules. blockOf() and each getTag() - 1 in this
    // class depend on that offset.
    m_boxPanel->addChild(tile, 0, k + 1);
  }
}

// Lets the tiles drop straight down into place, each keeping its own x. It needs the positions and
// tags that createTiMu() has just set.
void XXL_GameLayer::placeBlocks() {
  for (int k = 0; k < static_cast<int>(m_blockPos.size()); ++k) {
    Node* tile = m_boxPanel->getChildByTag(k + 1);
    if (!tile) continue;
    const Vec2 home = m_blockPos[k];
    tile->setPosition(home.x, kFlyInStartY);
    // Tiles start in groups of eight, half a second apart, with 0.08 s between neighbours. Tile 10
    // is in the second group, third in line, and waits 0.5 + 0.16 = 0.66 s.
    tile->runAction(Sequence::create(DelayTime::create(0.5f * (k / 8) + 0.08f * (k % 8)),
                                     EaseExponentialOut::create(MoveTo::create(1, home))));
  }
}

void XXL_GameLayer::initDic() {
  // Level 100 still reads cygs.xml; 101 is the first to read cygs_high.xml.
  const bool high = getRealPassNum(m_chapter, m_level) > 100;
  m_storyDic = plist::readDictionary(g_resdir + (high ? "cygs_high.xml" : "cygs.xml"));
}

namespace {
// Builds the key from the story number and returns a pointer into the dictionary's own string, so
// the result is good only while that dictionary is unchanged. A missing key or a value that is not
// a string gives an empty text, never null. The format must take exactly one int.
const char* lookup(const ValueMap& dic, const char* format, int n) {
  char key[32];
  std::snprintf(key, sizeof key, format, xxl::storyNumber(n));
  auto it = dic.find(key);
  if (it == dic.end()) return "";
  const auto* s = std::get_if<std::string>(&it->second.v);
  return s ? s->c_str() : "";
}
}  // namespace

const char* XXL_GameLayer::getCYGSTitle(int n) const { return lookup(m_storyDic, "gs%d_title", n); }

const char* XXL_GameLayer::getCYGSStr(int n) const { return lookup(m_storyDic, "gs%d_content", n); }

// --- level flow ----------------------------------------------------------------

void XXL_GameLayer::internalNextPass() {
  director().audio().stopMusic();
  // A toast (and its rating button) belongs to the level that raised it.
  if (auto toast = m_toast.lock()) toast->removeFromParent(true);
  // The old board goes before its tiles do, so the rules no longer hold a selection or stars for
  // buttons that are being removed.
  m_board = xxl::Level({}, {});
  m_blockPos.clear();
  m_ciContainer->removeAllChildren(true);
  m_boxPanel->removeAllChildren(true);
  // Holds the index of the last filled slot, so -1 means none; foundCount() and the slot tags add
  // 1.
  m_foundNum = -1;
  m_stars = 0;
  m_nextStar = 0;
  m_seconds = 0;
  m_clock = 0;
  // A reset still waiting from the level before would otherwise clear the first taps of this one.
  unschedule("resetAll");
  updateStarTitle();
  updateCoinNumTitle();
  m_bubble->setVisible(false);
  m_bubble->setScale(0);
  // Scheduled afresh so that the first second of the new level is a whole one.
  unschedule("updateTime");
  schedule([this](float dt) { updateTime(dt); }, 1.0f, "updateTime");
  // This wake-up was timed for the old board's stars. scheduleStarClock() sets a new one once the
  // new board is dealt.
  unschedule("starClock");
  g_playSound("xxlbegin.mp3");
  // Between the back button and the star plate.
  BoardCaption::show(this, GAME_TYPE_XXL, m_chapter, m_level, {170, 1250}, 22,
                     BoardCaption::kOnLight);
  // The next two calls depend on this one: placeBlocks() moves the tiles it makes, and
  // scheduleStarClock() asks the board it deals for the first star change.
  createTiMu();
  placeBlocks();
  scheduleStarClock();
  g_showBanner();
  const int n = getRealPassNum(m_chapter, m_level);
  // Hands over the same title and text that showFinishLayer() later puts into the dialog's
  // parameters.
  XXL_FinishDlgLayer::prepareStory(getCYGSTitle(n), getCYGSStr(n));
}

// Steps the running level number by one and turns it back into chapter and level, so play can
// cross into the next chapter. The layer itself is kept and only its level is rebuilt.
void XXL_GameLayer::nextPass() {
  const int next = getRealPassNum(m_chapter, m_level) + 1;
  m_chapter = g_getXXLEnableChapterByPassNum(next);
  m_level = g_getXXLEnablePassNumInLastChapter(next);
  internalNextPass();
}

// Gives null when the panel has no button for the tile, for instance because it could not be made,
// so callers check the result.
XXL_Block* XXL_GameLayer::blockOf(int tile) const {
  return m_boxPanel->getChildByTag<XXL_Block>(tile + 1);
}

std::vector<XXL_Block*> XXL_GameLayer::selection() const {
  std::vector<XXL_Block*> out;
  for (int k : m_board.selection())
    if (XXL_Block* b = blockOf(k)) out.push_back(b);
  return out;
}

// The tile's look is changed before the rules hear of the tap, because a fourth tap can complete a
// match in the same call and mark this very tile as matched.
void XXL_GameLayer::tapTile(XXL_Block* tile) {
  if (!m_board.isSelected(tile->getTag() - 1)) {
    tile->setSelectState(true);
    addSelectBlock(tile);
    g_playSound("xxl_click.mp3");
  } else {
    tile->setSelectState(false);
    removeBlock(tile);
    g_playSound("click.mp3");
  }
}

void XXL_GameLayer::addSelectBlock(XXL_Block* tile) {
  // Level::tap() works both ways, as removeBlock() uses it to deselect. The check keeps a tile
  // that is already selected from being dropped here.
  if (!m_board.isSelected(tile->getTag() - 1)) m_board.tap(tile->getTag() - 1);
  checkCY();
}

void XXL_GameLayer::removeBlock(XXL_Block* tile) {
  if (m_board.isSelected(tile->getTag() - 1)) m_board.tap(tile->getTag() - 1);
}

// Returns 0 while fewer than four tiles are selected and 1 once a try was judged, whether it
// matched or not. A match is recorded in the rules at once; bursts, slot text, bubble and result
// dialog follow on timers.
int XXL_GameLayer::checkCY() {
  if (m_board.selection().size() < 4) return 0;
  // A copy, so the tiles of this try stay known in tapping order whatever check() does to the
  // selection.
  const std::vector<int> picked = m_board.selection();
  const int found = m_board.check();
  if (found == xxl::Level::kNoMatch) {
    // A tap during the wait joins the selection and is cleared at the same moment.
    if (!isScheduled("resetAll"))
      scheduleOnce([this](float dt) { resetAllSelectBlocks(dt); }, 0.3f, "resetAll");
    return 1;
  }

  const XXL_ChengYu& match = m_board.idioms()[found];
  // Copied because the bubble opens 1.5 s later through showMean(), which has only this member to
  // go by.
  m_currentCy = match;
  for (size_t j = 0; j < picked.size(); ++j) {
    XXL_Block* tile = blockOf(picked[j]);
    if (!tile) continue;
    tile->setMatched();
    if (m_board.tiles()[picked[j]].starCaught) tile->catchStar();
    // The four tiles burst in tapping order, at 0, 0.2, 0.4 and 0.6 s.
    tile->scheduleOnce([tile](float dt) { tile->bomb(dt); }, 0.2f * static_cast<float>(j), "bomb");
  }

  // Raised before the slot is looked up: the first match turns -1 into 0 and so fills the slot
  // tagged 1. ciFly() aims at the same slot when the tiles burst.
  ++m_foundNum;
  if (Node* slot = m_ciContainer->getChildByTag(m_foundNum + 1)) {
    const Size s = slot->getContentSize();
    auto label = Label::create(match.chengyu, "Arial", 28, {}, HAlign::Center);
    label->setTextColor(kSlotTextColor);  // the slot picture is pale: white text vanished on it
    label->setPosition(s.width / 2, s.height / 2 + 2);
    // The label is in the slot at once but has no size for the first second, while the tiles'
    // characters fly there. It then grows over 0.6 s while turning 60 degrees and back.
    label->setScale(0);
    slot->addChild(label, 2, kSlotLabelTag);
    label->runAction(Sequence::create(
        DelayTime::create(1),
        Spawn::create(ScaleTo::create(0.6f, 1),
                      Sequence::create(EaseInOut::create(RotateTo::create(0.3f, 60), 5),
                                       EaseInOut::create(RotateTo::create(0.3f, 0), 5)))));
  }
  scheduleOnce([this](float dt) { showMean(dt); }, 1.5f, "showMean");
  if (m_board.allFound())
    scheduleOnce([this](float dt) { showFinishLayer(dt); }, 0.5f, "showFinish");
  return 1;
}

// Ends a failed try. The tiles are reset before the board's selection is cleared, because
// selection() reads from that board.
void XXL_GameLayer::resetAllSelectBlocks(float) {
  for (XXL_Block* t : selection()) t->setSelectState(false);
  g_playSound("cancel.mp3");
  m_board.clearSelection();
}

// The same without the sound, for the hint, which starts from an empty selection.
void XXL_GameLayer::unSelectBlocks() {
  for (XXL_Block* t : selection()) t->setSelectState(false);
  m_board.clearSelection();
}

// --- effects -------------------------------------------------------------------

void XXL_GameLayer::runStarClock(float dt) {
  // The clock moves on by dt alone, so dt has to span the whole wait since the last wake and not
  // just one frame.
  m_clock += dt;
  // Works in two stages: a star whose time is up is told to fall, and on a later wake, when the
  // board calls it gone, the loop below takes it off. Matched tiles are passed over there, as
  // tileRemoved() deals with their stars.
  for (int k : m_board.expireStars(m_clock))
    if (XXL_Block* tile = blockOf(k)) tile->starLost();
  for (int k = 0; k < static_cast<int>(m_board.tiles().size()); ++k) {
    if (m_board.star(k, m_clock) != xxl::Star::Gone) continue;
    XXL_Block* tile = blockOf(k);
    if (tile && tile->star() && !tile->isMatched()) tile->removeStar();
  }
  scheduleStarClock();
}

// The clock wakes only when a star changes: a board left alone then has nothing to step but its
// stars' spin, which the window may show at a lower rate. Stars stay as they are in between, so
// a match between two wakes finds them as a clock run every frame would.
void XXL_GameLayer::scheduleStarClock() {
  const float at = m_board.nextStarChange(m_clock);
  // Infinity means no star will change any more, so the clock is not set again until the next
  // level.
  if (at == std::numeric_limits<float>::infinity()) return;
  // The board answers in level seconds, so the delay is the difference: a change at 12 s with the
  // clock at 9 s wakes in 3 s.
  scheduleOnce([this](float dt) { runStarClock(dt); }, at - m_clock, "starClock");
}

// Called back by the tile with the place it was removed from. That place is used in this layer's
// coordinates, as the burst, the character and the star are all added to the layer and not to the
// panel.
void XXL_GameLayer::tileRemoved(XXL_Block* tile, Vec2 p) {
  addBombParticle(p);
  ciFly(tile->character(), p);
  // A star caught at the match flies to the display, also one caught while falling.
  Node* star = tile->star();
  if (star && m_board.star(tile->getTag() - 1, m_clock) == xxl::Star::Caught) {
    const Size s = tile->getContentSize();
    // Starts the star at the tile's upper right: for an 80 by 80 tile, 24 to the right of its
    // centre and 22 above it.
    starFly(star, {p.x + 0.3f * s.width, p.y + 0.5f * s.height - 18});
  }
  g_playSound("pop_star.mp3");
}

void XXL_GameLayer::addBombParticle(Vec2 p) { g_addBurst(this, p); }

void XXL_GameLayer::ciFly(const std::string& character, Vec2 p) {
  Node* slot = m_ciContainer->getChildByTag(m_foundNum + 1);
  if (!slot) return;
  auto label = Label::create(character, "Arial", 24, {}, HAlign::Center);
  label->setTextColor(kFlyingTextColor);  // reads on the green board and on the pale slots
  label->setPosition(p);
  addChild(label);
  // The slot's y counts from the container's bottom edge, so half the container's height is taken
  // off its centre. The x is used unchanged, which holds only while the container starts at the
  // layer's left edge.
  const Vec2 to(slot->getPositionX(), m_ciContainer->getPositionY() + slot->getPositionY() -
                                          m_ciContainer->getContentSize().height / 2);
  label->runAction(Sequence::create(MoveTo::create(1, to), RemoveSelf::create()));
}

void XXL_GameLayer::starFly(Node* star, Vec2 p) {
  // Holds the star while it has no parent; without this, leaving the tile could destroy it before
  // it joins the layer.
  Ptr<Node> keep = star->self();
  star->removeFromParent(true);
  star->setPosition(p);
  star->setRotation(0);
  addChild(keep, 10);
  // Plates are given out at take-off by m_nextStar, while m_stars counts landings, so two stars in
  // the air head for different plates. A fourth star or later shares the last one.
  const int slot = m_nextStar < 2 ? m_nextStar : 2;
  ++m_nextStar;
  keep->runAction(RepeatForever::create(RotateBy::create(1, 180)));
  // The callback takes a plain pointer, since an owning one would make the star's own action keep
  // the star alive.
  Node* starNode = keep.get();
  keep->runAction(Sequence::create(DelayTime::create(0.5f),
                                   MoveTo::create(1, m_starPos[slot]->getPosition()),
                                   CallFunc::create([this, starNode] {
                                     starNode->removeFromParent(true);
                                     addStar();
                                   })));
}

void XXL_GameLayer::addStar() {
  ++m_stars;
  updateStarTitle();
  g_playSound("getstart.mp3");
}

// Lights the first m_stars plates and resets the others, so it serves both a landing star and a
// new level that starts at 0.
void XXL_GameLayer::updateStarTitle() {
  for (int i = 0; i < 3; ++i) {
    const std::string name = i < m_stars ? "s2.png" : "star_pos.png";
    // Loaded only for its texture; the plate shows the 24 by 24 piece cut from it below.
    auto whole = SpriteFrame::createWithFile(name);
    m_starPos[i]->setSpriteFrame(SpriteFrame::create(whole->texture(), Rect(0, 0, 24, 24), name));
  }
}

// Reads the balance anew and does not watch it, so each change of coins in this class is followed
// by a call.
void XXL_GameLayer::updateCoinNumTitle() {
  if (auto* label = m_coinButton->getChildByTag<Label>(kCoinLabelTag))
    label->setString(std::to_string(Progress::coins()));
}

// --- speech bubble ------------------------------------------------------------

void XXL_GameLayer::ciButtonClick(Node*, int tag) {
  Node* slot = m_ciContainer->getChildByTag(tag);
  if (!slot) return;
  auto* label = slot->getChildByTag<Label>(kSlotLabelTag);
  // An unfilled slot has no label yet, and a tap on it does nothing.
  if (!label) return;
  const std::vector<XXL_ChengYu> list = m_board.idioms();
  for (const XXL_ChengYu& cy : list)
    if (cy.chengyu == label->getString()) showMeanInternal(cy);
}

void XXL_GameLayer::showMean(float) { showMeanInternal(m_currentCy); }

// Serves a fresh match as well as a tap on a filled slot, and may be called while the bubble is
// already up: it shrinks the bubble to nothing, swaps the texts and lets it grow again.
void XXL_GameLayer::showMeanInternal(const XXL_ChengYu& cy) {
  m_bubble->setVisible(false);
  m_bubble->setScale(0);
  m_bubble->setVisible(true);
  m_bubble->getChildByTag<Label>(1)->setString(cy.chengyu);
  m_bubble->getChildByTag<Label>(2)->setString(cy.pinyin);
  m_bubble->getChildByTag<Label>(3)->setString(cy.diangu);
  // Stops a growth still running from the call before, so that only the new one sets the scale.
  m_bubble->stopAllActions();
  m_bubble->runAction(ScaleTo::create(0.3f, 1));
  // A shake still running recorded a displaced position; stopping it first puts the mascot home.
  m_mascot->stopActionByTag(kShakeTag);
  auto shake = Shake::create(0.2f, 10);
  shake->setTag(kShakeTag);
  m_mascot->runAction(shake);
  g_playSound("wa.mp3");
  // The earlier bubble's timer would otherwise close this one early; each showing gets its full 10
  // seconds.
  unschedule("removeMean");
  scheduleOnce([this](float dt) { removeMean(dt); }, 10, "removeMean");
}

void XXL_GameLayer::removeMean(float) {
  m_bubble->setVisible(false);
  m_bubble->setScale(0);
}

// --- hint ---------------------------------------------------------------------

void XXL_GameLayer::tipCallback(Node*) {
  // When the coins don't suffice, the player gets the notice with the rating button, and the
  // selection and tiles stay untouched.
  if (!Progress::spendCoins(xxl::kHintPrice)) {
    g_playSound("alert.mp3");
    showNormalTip2("tip_noScore.png", true);
    return;
  }
  updateCoinNumTitle();
  if (Node* tip = getChildByTag(kTipButtonTag))
    showFengShuChange(-xxl::kHintPrice, tip->getPosition());
  g_playSound("money.mp3");

  if (m_board.hintIdiom() != xxl::Level::kNoMatch) {
    // The player's own picks are dropped first, so that only the hint's tiles stand out.
    unSelectBlocks();
    const std::vector<int> tiles = m_board.hintTiles();
    for (size_t k = 0; k < tiles.size(); ++k) {
      // A negative entry stands for a character without a tile.
      XXL_Block* tile = tiles[k] < 0 ? nullptr : blockOf(tiles[k]);
      if (!tile) continue;  // a character without a tile still counts
      tile->setSelectState(false);
      // Tiles are marked in reading order, at 0.2, 0.4, 0.6 and 0.8 s. The delay follows the
      // character's position, so a missing tile leaves a gap in the rhythm.
      tile->setTipStated(0.2f * static_cast<float>(k + 1));
    }
  }
  g_showADS();
}

// Translates between buttons and the rules' tile numbers, tag - 1 on the way in and blockOf() on
// the way out. Gives null when no tile fits.
XXL_Block* XXL_GameLayer::findBlockByStr(const std::string& character,
                                         const std::vector<XXL_Block*>& excluded) {
  std::vector<int> tiles;
  for (XXL_Block* b : excluded) tiles.push_back(b->getTag() - 1);
  const int k = m_board.findTile(character, tiles);
  return k < 0 ? nullptr : blockOf(k);
}

void XXL_GameLayer::showNormalTip2(const std::string& image, bool withButton) {
  // Stays empty when no button is wanted, and the toast is then given an empty function.
  std::function<void()> rate;
  if (withButton)
    rate = [this] {
      g_marketClick();
      Progress::addCoins(xxl::kRatingReward);
      updateCoinNumTitle();  // the counter shows the reward at once
    };
  // Kept as a weak pointer: the keyboard's button list and internalNextPass() can reach the toast
  // while it is up, without keeping it alive afterwards.
  m_toast = g_showToast(this, image, rate);
}

void XXL_GameLayer::showFengShuChange(int delta, Vec2 point) {
  g_showFengShuChange(this, delta, point);
}

// --- clock, result, leaving ---------------------------------------------------

void XXL_GameLayer::updateTime(float) { ++m_seconds; }

// Rates the level, records the result and only then opens the dialog. The order counts: the total
// in para.allScore is read after finishLevel() has been given this level's coins.
void XXL_GameLayer::showFinishLayer(float) {
  g_hideBanner();
  const int kind = xxl::finishKind(m_chapter, m_level);
  const int idioms = static_cast<int>(m_board.idioms().size());
  const int rating = xxl::timeRating(m_seconds, idioms);
  // Stars are taken from the board, not from m_stars: this runs 0.5 s after the last match, while
  // a caught star needs 1.5 s of flight before it is counted in the display.
  const xxl::Award coins = xxl::award(rating, m_board.starsCaught());
  const int passNum = getRealPassNum(m_chapter, m_level);
  Progress::finishLevel({.type = GAME_TYPE_XXL,
                         .chapter = m_chapter,
                         .pass = m_level,
                         .coins = coins.total(),
                         .stars = m_board.starsCaught()});
  updateCoinNumTitle();
  // Keeps a second dialog from being laid over one that is still open.
  if (getChildByTag(kDialogTag)) return;

  XXL_FINISH_DLG_PARA para;
  para.passNum = passNum;
  para.award = coins.total();
  para.allScore = Progress::coins();
  para.stars = m_board.starsCaught();
  para.seconds = m_seconds;
  para.timeRating = rating;
  para.finishKind = kind;
  para.parts = coins;
  para.chapter = m_chapter;
  para.storyTitle = getCYGSTitle(passNum);
  para.story = getCYGSStr(passNum);
  // The dialog starts the next level through this callback, which uses the layer it lies on.
  auto dlg = std::make_shared<XXL_FinishDlgLayer>(para, [this] { nextPass(); });
  if (!dlg->init()) return;
  // Drawn far above the rest of the layer, including stars in flight at 10.
  addChild(dlg, 666, kDialogTag);
}

void XXL_GameLayer::returnBtnCallback(Node*) {
  g_hideBanner();
  // Opens the pages at the chapter now being played, which nextPass() may have moved on from the
  // one the layer was opened with.
  g_showLevelPages(GAME_TYPE_XXL, m_chapter);
}

void XXL_GameLayer::keyBackClickedProcess(KeyCode code) {
  // The key does just what the return button does; the callback ignores its sender, so null will
  // do.
  if (code == KeyCode::Back) returnBtnCallback(nullptr);
}

void XXL_GameLayer::coinBtnCallback(Node*) {}
