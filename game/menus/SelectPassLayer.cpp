// SelectPassLayer: reloads the game's content database, then lists its chapters.
#include "menus/SelectPassLayer.h"

#include <cstdio>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "menus/LevelMarks.h"
#include "menus/ListBounds.h"
#include "menus/LockedToast.h"
#include "menus/Screens.h"
#include "shell/Games.h"
#include "shell/Helpers.h"

using namespace eng;

namespace {
// Shows the chapters of one game in a table, with every choice of picture, row height and count
// taken from the game's GameInfo row. That row also decides the style: with a chapterPicture
// pattern each row shows a title picture, without one it shows a name from the dictionary. Open
// rows add their progress and lead to the game's level screen, while locked ones only show a
// toast. The static helpers let the start menu prepare the same pictures and names ahead of time.
constexpr float kNameSize = 33;

// The chapters' names, in chapter order.
std::vector<std::string> chapterNames() {
  // The dictionary holds all names in one comma-separated text, so a name's position in it is its
  // chapter's 0-based row.
  std::vector<std::string> names;
  g_splitString(g_getDicString("hp"), {","}, names);
  return names;
}
}  // namespace

// An unknown type shows the idiom match's chapters.
SelectPassLayer::SelectPassLayer(int type)
    : m_type(type), m_game(g_findGame(type) ? g_findGame(type) : g_findGame(GAME_TYPE_XXL)) {}

bool SelectPassLayer::init() {
  if (!Layer::init()) return false;
  // Optional per game, and done before the table is filled, so that the rows are built after the
  // content is opened.
  if (m_game->openContent) m_game->openContent();

  Size win = director().getWinSize();
  auto bg = Sprite::create("abg1.jpg");
  bg->setPosition(win.width / 2, win.height / 2);
  addChild(bg);

  auto title = Sprite::create(m_game->selectTitle);
  title->setPosition(360, 1210);
  addChild(title);
  // The background is window-sized and centred, so its local points equal window points.
  Vec2 toBg = bg->convertToNodeSpace({0, 0});
  // The two decorations are children of the background, so their window positions are shifted by
  // toBg into its local space.
  auto game = Sprite::create(m_game->selectPicture);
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
  // The level list is the next screen forward, so its pictures are requested while the player is
  // still choosing a chapter.
  g_preloadLevelChoice(*m_game);
  return true;
}

void SelectPassLayer::prepareNames(const GameInfo& game) {
  // Games with chapter pictures draw no name labels, so there is nothing to prepare.
  if (game.chapterPicture) return;
  const std::vector<std::string> names = chapterNames();
  // Font, size and alignment match the label in tableCellAtIndex(); change them together, or the
  // prepared text is not the text the rows ask for.
  for (size_t i = 0; i < names.size() && i < size_t(game.chapterCount()); ++i)
    Label::prepare(names[i], "Arial", kNameSize, {}, HAlign::Center);
}

std::vector<std::string> SelectPassLayer::pictures(const GameInfo& game) {
  std::vector<std::string> out = {
      "abg1.jpg",   game.selectTitle, game.selectPicture,  "bg_rank.png",
      "up1.png",    "up2.png",        game.chapterRowOpen, game.chapterRowLocked,
      "shuzi2.png", "level/done.png", "tip_bg.png"};
  // The pattern is tested in the loop condition, so a game without chapter pictures adds none.
  // Chapters count from 1, as in the file names the rows build.
  for (int c = 1; game.chapterPicture && c <= game.chapterCount(); ++c) {
    char file[64];
    std::snprintf(file, sizeof file, game.chapterPicture, c);
    out.push_back(file);
  }
  return out;
}

int SelectPassLayer::openChapterCount() const { return m_game->openChapterCount(); }

Size SelectPassLayer::tableCellSizeForIndex(TableView*, long) {
  return {610, m_game->chapterRowHeight};
}

long SelectPassLayer::numberOfCellsInTableView(TableView*) { return m_game->chapterCount(); }

Ptr<TableViewCell> SelectPassLayer::tableCellAtIndex(TableView* table, long idx) {
  auto cell = table->dequeueCell();
  if (!cell) cell = TableViewCell::create();
  cell->removeAllChildren();
  // Rows count from 0, so with 3 chapters open rows 0 to 2 are open and row 3 is the first locked
  // one.
  const bool open = idx < openChapterCount();

  auto bg = Sprite::create(open ? m_game->chapterRowOpen : m_game->chapterRowLocked);
  bg->setAnchorPoint({0, 0});
  bg->setPosition(0, 0);
  cell->addChild(bg);

  // Built on demand, because a locked row in the name style gets no number at all.
  auto number = [&] {
    auto digits = LabelAtlas::create(std::to_string(idx + 1), "shuzi2.png", 26, 50, '0');
    digits->setAnchorPoint({0, 0});
    digits->setPosition(50, 24);
    return digits;
  };
  if (!m_game->chapterPicture) {
    if (open) cell->addChild(number());
    const std::vector<std::string> names = chapterNames();
    // A chapter beyond the end of the name list gets an empty label instead of an out-of-range
    // read.
    std::string name = idx < static_cast<long>(names.size()) ? names[idx] : std::string();
    auto label = Label::create(name, "Arial", kNameSize, {}, HAlign::Center);
    label->setTextColor({0, 0, 0, 255});
    label->setAnchorPoint({0, 0});
    label->setPosition(200, 30);
    cell->addChild(label);
  } else {
    // The chapter picture goes over the number; it is clear where the number sits.
    cell->addChild(number());
    char file[64];
    std::snprintf(file, sizeof file, m_game->chapterPicture, static_cast<int>(idx) + 1);
    auto pic = Sprite::create(file);
    pic->setAnchorPoint({0, 0});
    pic->setPosition(0, 0);
    cell->addChild(pic);
  }
  // Progress is asked for by 1-based chapter, and locked rows show none.
  if (open) addProgress(cell.get(), static_cast<int>(idx) + 1);
  return cell;
}

void SelectPassLayer::addProgress(TableViewCell* cell, int chapter) {
  // Read each time a row is built, so a row made after more levels are finished shows the new
  // count.
  const ChapterProgress p = g_chapterProgress(*m_game, chapter);
  // Right of the name on the short rows; on the verse rows' upper right, clear of the title art.
  const bool tall = m_game->chapterPicture != nullptr;
  const float y = tall ? 118 : m_game->chapterRowHeight / 2;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d/%d", p.finished, p.total);
  auto count = Label::create(buf, "Arial", 28, {}, HAlign::Right);
  count->setTextColor({94, 64, 40, 255});
  // Anchored at its right edge, so a longer count such as 10/24 grows to the left and keeps clear
  // of the seal at x 565.
  count->setAnchorPoint({1, 0.5f});
  count->setPosition(tall ? 520 : 530, y);
  cell->addChild(count, 2, kCountTag);
  if (!p.complete()) return;
  auto done = Sprite::create("level/done.png");
  done->setPosition(565, y);
  cell->addChild(done, 2, kCompleteTag);
}

void SelectPassLayer::tableCellTouched(TableView*, TableViewCell* cell) {
  g_playSound("click.mp3");
  const long idx = cell->getIdx();
  // The open count is asked for again here rather than remembered from when the row was drawn.
  if (idx >= openChapterCount()) {
    LockedToast::show(this, "locked_chapter");
    return;
  }
  g_showLevelChoice(*m_game, static_cast<int>(idx) + 1);
}

void SelectPassLayer::scrollViewDidScroll(ScrollView* view) { keepListInBounds(view); }

void SelectPassLayer::returnUpLevel(Node*) { mykeyBackClicked(); }

void SelectPassLayer::keyBackClickedProcess(KeyCode code) {
  if (code == KeyCode::Back) mykeyBackClicked();
}

void SelectPassLayer::mykeyBackClicked() {
  g_playSound("click.mp3");
  g_showStartMenu();
}
