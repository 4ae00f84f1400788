// SelectPassLayer: reloads the game's content database, then lists its chapters.
#include "menus/SelectPassLayer.h"

#include <cstdio>
#include <vector>

#include "data/DBUtil.h"
#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "menus/LevelView.h"
#include "menus/ListBounds.h"
#include "menus/ListLayer.h"
#include "menus/StartLayer.h"
#include "shell/Helpers.h"
#include "shell/UserData.h"

using namespace eng;

namespace {
struct TypeLook {
  int chapters;
  const char* title;
  const char* game;
  float rowHeight;
  const char* rowOpen;
  const char* rowLocked;
};

const TypeLook& lookOf(int type) {
  static const TypeLook xxl{10, "game_title0.png",    "xxl.png",
                            98, "bg_item_enable.png", "bg_item_disable.png"};
  static const TypeLook ppl{4,   "game_title1.png",        "ppl.png",
                            168, "bg_item_enable_ppl.png", "bg_item_disable_ppl.png"};
  static const TypeLook tz{10, "game_title2.png",    "tz.png",
                           98, "bg_item_enable.png", "bg_item_disable.png"};
  if (type == 2) return ppl;
  if (type == 3) return tz;
  return xxl;
}
}  // namespace

bool SelectPassLayer::init() {
  if (!Layer::init()) return false;
  const TypeLook& look = lookOf(m_type);
  if (m_type == 1) g_readXXLGameData();
  if (m_type == 2) g_readGameData();

  Size win = director().getWinSize();
  auto bg = Sprite::create("abg1.jpg");
  bg->setPosition(win.width / 2, win.height / 2);
  addChild(bg);

  auto title = Sprite::create(look.title);
  title->setPosition(360, 1210);
  addChild(title);
  // The background is window-sized and centred, so its local points equal window points.
  Vec2 toBg = bg->convertToNodeSpace({0, 0});
  auto game = Sprite::create(look.game);
  game->setPosition(Vec2(win.width / 2, win.height / 2 + 350) + toBg);
  bg->addChild(game);
  auto rank = Sprite::create("bg_rank.png");
  rank->setPosition(Vec2(win.width / 2, win.height / 2 - 300) + toBg);
  bg->addChild(rank);

  m_table = TableView::create(this, Size(640, 670));
  m_table->setDirection(ScrollView::Direction::Vertical);
  m_table->setVerticalFillOrder(TableView::FillOrder::TopDown);
  m_table->setTableDelegate(this);
  m_table->setPosition(56, 50);
  addChild(m_table);
  m_table->reloadData();

  auto up = MenuItemImage::create("up1.png", "up2.png", [this](Node* s) { returnUpLevel(s); });
  up->setPosition(60, 1209);
  auto menu = Menu::createWithItems(up);
  menu->setPosition(0, 0);
  addChild(menu);

  auto keys = KeyListener::create();
  keys->onKeyReleased = [this](KeyCode k) { keyBackClickedProcess(k); };
  addKeyListener(keys);
  return true;
}

int SelectPassLayer::openChapterCount() const {
  if (m_type == 1) return g_getXXLEnableChapterByPassNum(g_userData.xxlPassNum);
  if (m_type == 3) return g_getTZEnableChapterByPassNum(g_userData.tzPassNum);
  return lookOf(m_type).chapters;
}

Size SelectPassLayer::tableCellSizeForIndex(TableView*, long) {
  return {610, lookOf(m_type).rowHeight};
}

long SelectPassLayer::numberOfCellsInTableView(TableView*) { return lookOf(m_type).chapters; }

Ptr<TableViewCell> SelectPassLayer::tableCellAtIndex(TableView* table, long idx) {
  const TypeLook& look = lookOf(m_type);
  auto cell = table->dequeueCell();
  if (!cell) cell = TableViewCell::create();
  cell->removeAllChildren();
  const bool open = idx < openChapterCount();

  auto bg = Sprite::create(open ? look.rowOpen : look.rowLocked);
  bg->setAnchorPoint({0, 0});
  bg->setPosition(0, 0);
  cell->addChild(bg);

  auto number = [&] {
    auto digits = LabelAtlas::create(std::to_string(idx + 1), "shuzi2.png", 26, 50, '0');
    digits->setAnchorPoint({0, 0});
    digits->setPosition(50, 24);
    return digits;
  };
  if (m_type == 1 || m_type == 3) {
    if (open) cell->addChild(number());
    std::vector<std::string> names;
    g_splitString(g_getDicString("hp"), {","}, names);
    std::string name = idx < static_cast<long>(names.size()) ? names[idx] : std::string();
    auto label = Label::create(name, "Arial", 33, {}, HAlign::Center);
    label->setTextColor({0, 0, 0, 255});
    label->setAnchorPoint({0, 0});
    label->setPosition(200, 30);
    cell->addChild(label);
  } else {
    // The chapter picture goes over the number; it is clear where the number sits.
    cell->addChild(number());
    char file[32];
    std::snprintf(file, sizeof file, "shi%ld.png", idx + 1);
    auto pic = Sprite::create(file);
    pic->setAnchorPoint({0, 0});
    pic->setPosition(0, 0);
    cell->addChild(pic);
  }
  return cell;
}

void SelectPassLayer::tableCellTouched(TableView*, TableViewCell* cell) {
  g_playSound("click.mp3");
  const long idx = cell->getIdx();
  const int chapter = static_cast<int>(idx) + 1;
  if (m_type == 1 || m_type == 3) {
    if (idx >= openChapterCount()) return;
    if (auto scene = LevelView::scene(m_type, chapter)) director().replaceScene(scene, 0.5f);
    return;
  }
  auto scene = Scene::create();
  auto list = std::make_shared<ListLayer>(chapter);
  if (list->init()) scene->addChild(list);
  director().replaceScene(scene, 0.5f);
}

void SelectPassLayer::scrollViewDidScroll(ScrollView* view) { keepListInBounds(view); }

void SelectPassLayer::returnUpLevel(Node*) { mykeyBackClicked(); }

void SelectPassLayer::keyBackClickedProcess(KeyCode code) {
  if (code == KeyCode::Back) mykeyBackClicked();
}

void SelectPassLayer::mykeyBackClicked() {
  g_playSound("click.mp3");
  auto scene = Scene::create();
  if (auto start = StartLayer::create()) scene->addChild(start);
  director().replaceScene(scene, 0.5f);
}
