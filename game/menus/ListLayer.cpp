// ListLayer: loads the chapter's verses, lists its passes and starts an open one.
#include "menus/ListLayer.h"

#include <algorithm>
#include <cstdio>

#include "data/DBUtil.h"
#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "menus/ListBounds.h"
#include "menus/LockedToast.h"
#include "menus/Screens.h"
#include "shell/Games.h"
#include "shell/Helpers.h"
#include "shell/UserData.h"

using namespace eng;

namespace {
// Lists the passes of one chapter from two sources. The titles come from the poem table in DBUtil,
// while the row count, the open count and the stars come from the saved stage in g_userData.
// stageOf() turns the 1-based chapter into that stage and gives null outside the saved range,
// which its callers read as no rows, none open and no stars. A tap on an open row leads to play, a
// tap on a locked one shows a toast, and back returns to the chapter select.
const StageSavaData* stageOf(int chapter) {
  if (chapter < 1 || chapter > static_cast<int>(g_userData.stages.size())) return nullptr;
  return &g_userData.stages[chapter - 1];
}
}  // namespace

int ListLayer::openCount() const {
  const StageSavaData* s = stageOf(m_chapter);
  return s ? s->enableQuestionNum : 0;
}

bool ListLayer::init() {
  if (!Layer::init()) return false;
  // Comes before reloadData(), because the rows take their titles from DBUtil's poem table.
  DBUtil::getPoemData(m_chapter);

  Size win = director().getWinSize();
  auto bg = Sprite::create("abg3.jpg");
  bg->setPosition(win.width / 2, win.height / 2);
  addChild(bg, 0);

  char file[40];
  std::snprintf(file, sizeof file, "bigTitle%d.png", m_chapter);
  auto title = Sprite::create(g_resdir + file);
  title->setPosition(360, 1240);
  addChild(title);

  m_table = TableView::create(this, Size(1080, 1070));
  m_table->setDirection(ScrollView::Direction::Vertical);
  m_table->setVerticalFillOrder(TableView::FillOrder::TopDown);
  m_table->setTableDelegate(this);
  m_table->setPosition(10, 100);
  addChild(m_table);
  m_table->reloadData();

  auto up = MenuItemImage::create("up1.png", "up2.png", [this](Node* s) { returnUpLevel(s); });
  up->setPosition(60, 1230);
  up->setScale(0.8f);
  auto menu = Menu::createWithItems(up);
  menu->setPosition(0, 0);
  addChild(menu);

  auto keys = KeyListener::create();
  keys->onKeyReleased = [this](KeyCode k) { keyBackClickedProcess(k); };
  addKeyListener(keys);

  // A negative saved count becomes 0, and showCellOfIndex() leaves the list where it is for that.
  showCellOfIndex(static_cast<unsigned>(std::max(0, openCount())));
  if (const GameInfo* game = g_findGame(GAME_TYPE_PPL)) g_preloadPlay(*game);
  return true;
}

std::vector<std::string> ListLayer::pictures(int chapters) {
  std::vector<std::string> out = {"abg3.jpg",        "up1.png",   "up2.png",   "item_bg.png",
                                  "item_bg_dis.png", "star0.png", "star1.png", "star2.png",
                                  "star3.png",       "tip_bg.png"};
  for (int c = 1; c <= chapters; ++c) out.push_back("bigTitle" + std::to_string(c) + ".png");
  return out;
}

Size ListLayer::tableCellSizeForIndex(TableView*, long) { return {710, kRowHeight}; }

long ListLayer::numberOfCellsInTableView(TableView*) {
  const StageSavaData* s = stageOf(m_chapter);
  return s ? static_cast<long>(s->questions.size()) : 0;
}

Ptr<TableViewCell> ListLayer::tableCellAtIndex(TableView* table, long i) {
  auto cell = table->dequeueCell();
  if (!cell) cell = TableViewCell::create();
  // A reused cell may still hold the children of the row it showed before, so every row is rebuilt
  // from nothing.
  cell->removeAllChildren();
  const int open = openCount();

  auto bg = Sprite::create(i < open ? "item_bg.png" : "item_bg_dis.png");
  bg->setAnchorPoint({0, 0});
  bg->setPosition(0, 0);
  cell->addChild(bg, 0, kRowBackgroundTag);

  std::string text;
  // The row count comes from the saved stage, not from the titles, so a row beyond the last title
  // keeps an empty text instead of reading out of range.
  if (i < static_cast<long>(DBUtil::m_poemTableData.size()))
    text = DBUtil::m_poemTableData[i].title;
  // The newest open pass keeps its title secret: with 5 open, rows 0 to 3 show theirs, row 4 shows
  // the question mark and later rows hide the label.
  if (i == open - 1) text = "            ?";
  auto title = Label::create(text, "Arial", 33, {}, HAlign::Left);
  title->setTextColor({0, 0, 0, 255});
  title->setAnchorPoint({0, 0});
  title->setPosition(120, 42);
  title->setVisible(i < open);
  cell->addChild(title, 1, kTitleTag);

  char buf[40];
  std::snprintf(buf, sizeof buf, "%ld. ", i + 1);
  auto number = Label::create(buf, "Arial", 33, {}, HAlign::Left);
  number->setTextColor({0, 0, 0, 255});
  number->setAnchorPoint({0, 0});
  number->setPosition(45, 40);
  cell->addChild(number, 1, kNumberTag);

  const StageSavaData* s = stageOf(m_chapter);
  int stars = s && i < static_cast<long>(s->questions.size()) ? s->questions[i].starNum : 0;
  std::snprintf(buf, sizeof buf, "star%d.png", stars);
  auto star = Sprite::create(buf);
  star->setPosition(600, 60);
  cell->addChild(star, 1, kStarTag);
  return cell;
}

void ListLayer::tableCellTouched(TableView*, TableViewCell* cell) {
  const long i = cell->getIdx();
  if (i >= openCount()) {
    LockedToast::show(this, "locked_verse");
    return;
  }
  g_playSound("click.mp3");
  // Rows count from 0 and passes from 1, so row 4 starts pass 5.
  g_showPlay({GAME_TYPE_PPL, m_chapter, static_cast<int32_t>(i) + 1});
}

void ListLayer::showCellOfIndex(unsigned int a) {
  // With fewer than 8 passes open the list stays where it was after loading.
  if (a < 8 || a > 102) return;
  const int size = g_findGame(GAME_TYPE_PPL)->levelCount(m_chapter);
  const unsigned n = size > 0 ? static_cast<unsigned>(size) : 100;
  // With every pass open no row follows the newest one, so the last row is used and the offset
  // becomes 0, the bottom of the list. With 30 passes and a = 12, 17 rows stay below the edge.
  if (size > 0) a = std::min(a, n - 1);
  // Row a (the one after the newest open pass) rests on the table's bottom edge, so the newest
  // open pass is whole just above it.
  m_table->setContentOffset({0, -kRowHeight * static_cast<float>(n - 1 - a)});
}

void ListLayer::scrollViewDidScroll(ScrollView* view) { keepListInBounds(view); }

void ListLayer::returnUpLevel(Node*) { mykeyBackClicked(); }

void ListLayer::keyBackClickedProcess(KeyCode code) {
  if (code == KeyCode::Back) mykeyBackClicked();
}

void ListLayer::mykeyBackClicked() {
  g_playSound("click.mp3");
  g_showChapterSelect(GAME_TYPE_PPL);
}
