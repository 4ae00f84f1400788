// BookLayer: reads the records once, each tab when first shown, and lists it narrowed by the search.
#include "menus/BookLayer.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "menus/BookEntryDlgLayer.h"
#include "menus/BookKeyboard.h"
#include "menus/BookSearch.h"
#include "menus/ListBounds.h"
#include "menus/Screens.h"
#include "shell/Helpers.h"
#include "shell/Progress.h"

using namespace eng;

namespace {
// Shows the finished entries of one tab at a time, narrowed by typed initials. init loads the
// records and content, builds the nodes and ends in showTab, which reads a tab on its first
// showing. showTab and typeKey both lead to refresh, which recomputes m_found and the labels, then
// to layoutList, which sizes the table and makes it ask for its rows again. m_found holds indices
// into the current tab's entries, so a change of m_tab or m_query must be followed by refresh
// before a row is used.
constexpr float kListX = 30;
constexpr float kListTop = 925;    // the list's upper edge, under the search box
constexpr float kListBottom = 40;  // its lower edge without the keyboard
constexpr float kListWidth = 660;

// Exactly two conversions, both "%d".
bool takesTwoNumbers(const std::string& format) {
  int numbers = 0;
  // Each step skips the two characters of a "%d". "%d/%d" counts two and passes, while "%s",
  // "%5d", "%%" or a lone "%" at the end is refused at once.
  for (size_t i = format.find('%'); i != std::string::npos; i = format.find('%', i + 2)) {
    if (i + 1 >= format.size() || format[i + 1] != 'd') return false;
    ++numbers;
  }
  return numbers == 2;
}

std::vector<std::string> tabNames() {
  std::vector<std::string> names;
  g_splitString(g_getDicString("book_tabs"), {","}, names);
  // Missing names become empty and extra ones are dropped, so init can index one name per tab
  // whatever the dictionary holds.
  names.resize(book::kTabCount);
  return names;
}
}  // namespace

bool BookLayer::init() {
  if (!Layer::init()) return false;
  m_records = {Progress::bookRecord(GAME_TYPE_XXL), Progress::bookRecord(GAME_TYPE_PPL),
               Progress::bookRecord(GAME_TYPE_TZ)};
  m_content = book::shippedContent();

  const Size win = director().getWinSize();
  auto bg = Sprite::create("abg1.jpg");
  bg->setPosition(win.width / 2, win.height / 2);
  addChild(bg);

  auto title = Label::create(g_getDicString("book_title"), "Arial", 60, {}, HAlign::Center);
  title->setTextColor({178, 53, 34, 255});
  title->setPosition(360, 1209);
  addChild(title);

  auto menu = Menu::create();
  // With the menu at the origin, the positions of its items are screen positions.
  menu->setPosition(0, 0);
  auto up = MenuItemImage::create("up1.png", "up2.png", [this](Node*) { leave(); });
  up->setPosition(60, 1209);
  menu->addItem(up);

  const std::vector<std::string> names = tabNames();
  for (int t = 0; t < book::kTabCount; ++t) {
    auto item = MenuItemImage::create("book/tab_off.png", "book/tab_on.png",
                                      [this, t](Node*) { showTab(t); });
    auto label = Label::create(names[t], "Arial", 34, {}, HAlign::Center);
    const Size s = item->getContentSize();
    label->setPosition(s.width / 2, s.height / 2);
    // showTab looks this label up by tag 1 to recolour it.
    item->addChild(label, 1, 1);
    item->setPosition(140 + 220.0f * t, 1100);
    menu->addChild(item, 0, kTabTag + t);
    m_tabs.push_back(item);
  }

  // The same item opens and closes the keyboard, depending on whether one is there now.
  auto search = MenuItemImage::create("book/search.png", "book/search.png",
                                      [this](Node*) { showKeyboard(!keyboard()); });
  search->setPosition(360, 970);
  auto query = Label::create("", "Arial", 30, {}, HAlign::Left);
  query->setAnchorPoint({0, 0.5f});
  query->setPosition(28, search->getContentSize().height / 2);
  search->addChild(query, 1, kQueryTag);
  // The box shares the tabs' menu, and refresh relies on that: it reaches the box through the
  // parent of the first tab.
  menu->addChild(search, 0, kSearchTag);
  addChild(menu, 1);

  auto count = Label::create("", "Arial", 28, {}, HAlign::Right);
  count->setTextColor({94, 64, 40, 255});
  count->setAnchorPoint({1, 0.5f});
  count->setPosition(690, 1035);
  addChild(count, 1, kCountTag);

  auto empty = Label::create("", "Arial", 32, {600, 0}, HAlign::Center);
  empty->setTextColor({94, 64, 40, 255});
  empty->setPosition(360, 700);
  addChild(empty, 1, kEmptyTag);

  // The table is made at its full height of 885; layoutList changes that as soon as the first tab
  // is shown.
  m_table = TableView::create(this, Size(kListWidth, kListTop - kListBottom));
  m_table->setDirection(ScrollView::Direction::Vertical);
  m_table->setVerticalFillOrder(TableView::FillOrder::TopDown);
  m_table->setTableDelegate(this);
  m_table->setPosition(kListX, kListBottom);
  addChild(m_table, 1);

  auto keys = KeyListener::create();
  keys->onKeyReleased = [this](KeyCode k) { keyReleased(k); };
  addKeyListener(keys);

  // This must come last, since it fills the labels and the table made above. m_tab already is
  // kIdioms, so the first showing makes no click.
  showTab(book::kIdioms);
  return true;
}

std::vector<std::string> BookLayer::pictures() {
  // The list covers the keyboard and the entry page as well as this screen, so a picture added to
  // either of them belongs here too.
  return {"abg1.jpg",
          "up1.png",
          "up2.png",
          "book/tab_on.png",
          "book/tab_off.png",
          "book/search.png",
          "book/row.png",
          "book/keys_bg.png",
          "book/key.png",
          "book/key2.png",
          "book/key_wide.png",
          "book/key_wide2.png",
          "book/page.png",
          "dlg_return_btn.png",
          "dlg_return_btn2.png"};
}

std::vector<const book::Entry*> BookLayer::shown() const {
  std::vector<const book::Entry*> out;
  // The pointers aim into m_book, so they must not be kept longer than the layer.
  for (int i : m_found) out.push_back(&m_book.entries[m_tab][i]);
  return out;
}

BookKeyboard* BookLayer::keyboard() const { return getChildByTag<BookKeyboard>(kKeyboardTag); }

BookEntryDlgLayer* BookLayer::entryPage() const {
  return getChildByTag<BookEntryDlgLayer>(kEntryTag);
}

void BookLayer::showTab(int tab) {
  // A tab out of range is ignored before it can index the arrays below.
  if (tab < 0 || tab >= book::kTabCount) return;
  if (tab != m_tab) g_playSound("click.mp3");
  m_tab = tab;
  // A tab is read from the content the first time it is shown.
  if (!m_read[tab]) {
    m_read[tab] = true;
    m_book.entries[tab] = book::entriesOf(static_cast<book::Tab>(tab), m_records, *m_content);
    m_book.totals[tab] = m_content->total(static_cast<book::Tab>(tab));
  }
  for (int t = 0; t < static_cast<int>(m_tabs.size()); ++t) {
    m_tabs[t]->setNormalImageFile(t == tab ? "book/tab_on.png" : "book/tab_off.png");
    if (auto* label = m_tabs[t]->getChildByTag<Label>(1))
      label->setTextColor(t == tab ? Color4B{255, 251, 239, 255} : Color4B{74, 47, 26, 255});
  }
  // The query is kept across tabs, so the new tab opens already narrowed by the letters typed in
  // the old one.
  refresh();
}

void BookLayer::refresh() {
  const auto& entries = m_book.entries[m_tab];
  std::vector<std::string> initials;
  // One string is added per entry, even if it is empty, so that the indices search returns fit the
  // entries.
  for (const book::Entry& e : entries) initials.push_back(e.initials);
  // The search starts from the whole tab rather than the last result, so deleting a letter brings
  // rows back.
  m_found = book::search(initials, m_query);

  char buf[64];
  // The first number counts the tab's entries, not m_found, so typing a query doesn't change it.
  const std::string format = g_getDicString("book_count");
  // Our own dictionary text, but it goes to snprintf: only the two numbers it is meant to take.
  if (takesTwoNumbers(format))
    std::snprintf(buf, sizeof buf, format.c_str(), static_cast<int>(entries.size()),
                  m_book.totals[m_tab]);
  else
    std::snprintf(buf, sizeof buf, "%d/%d", static_cast<int>(entries.size()), m_book.totals[m_tab]);
  if (auto* count = getChildByTag<Label>(kCountTag)) count->setString(buf);

  Node* menu = m_tabs.empty() ? nullptr : m_tabs.front()->getParent();
  if (Node* box = menu ? menu->getChildByTag(kSearchTag) : nullptr)
    if (auto* q = box->getChildByTag<Label>(kQueryTag)) {
      // An empty query shows the hint text instead, smaller and greyer than typed letters.
      q->setString(m_query.empty() ? g_getDicString("book_search") : m_query);
      q->setFontSize(m_query.empty() ? 28 : 36);
      q->setTextColor(m_query.empty() ? Color4B{150, 136, 116, 255} : Color4B{47, 122, 102, 255});
    }
  // A tab with no entries gets its own text even while a query is typed; the "none found" text
  // needs entries that the query ruled out.
  if (auto* empty = getChildByTag<Label>(kEmptyTag))
    empty->setString(!m_found.empty()  ? std::string()
                     : entries.empty() ? g_getDicString("book_empty")
                                       : g_getDicString("book_none_found"));
  layoutList();
}

void BookLayer::typeKey(char c) {
  // Done closes the keyboard but keeps the query, so the list stays narrowed.
  if (c == '\n') {
    showKeyboard(false);
    return;
  }
  if (c == '\b') {
    // With nothing to delete the list is left alone, which spares a search and a reload.
    if (m_query.empty()) return;
    m_query.pop_back();
  } else if (c >= 'A' && c <= 'Z') {
    // An idiom has four characters, a verse title rarely more than eight.
    if (m_query.size() >= 8) return;
    m_query += c;
  } else {
    return;
  }
  refresh();
}

void BookLayer::showKeyboard(bool shown) {
  const bool now = keyboard() != nullptr;
  // Asking for the state it is already in does nothing, so the physical Enter key makes no click
  // when the keyboard is closed.
  if (shown == now) return;
  g_playSound("click.mp3");
  float bottom = kListBottom;
  if (shown) {
    auto keys = makeNode<BookKeyboard>([this](char c) { typeKey(c); });
    // Leaving here keeps m_listBottom as it was, so the list isn't shortened for a keyboard that
    // never appeared.
    if (!keys) return;
    addChild(keys, 5, kKeyboardTag);
    // The list now ends at 310, ten above the tray, which leaves it 925 - 310 = 615 of height.
    bottom = BookKeyboard::kHeight + 10;
  } else {
    removeChildByTag(kKeyboardTag, true);
  }
  m_listBottom = bottom;
  layoutList();
}

void BookLayer::layoutList() {
  // A short list hangs from the search box instead of lying at the bottom of a taller view.
  const float room = kListTop - m_listBottom;
  const float rows = kRowHeight * static_cast<float>(m_found.size());
  // Without the keyboard the room is 885: two rows give a height of 240 and a bottom at 685, ten
  // rows are cut to 885 with the bottom at 40. No rows still give one row's height, so the view is
  // never flat.
  const float height = std::max(kRowHeight, std::min(room, rows));
  m_table->setViewSize({kListWidth, height});
  m_table->setPosition(kListX, kListTop - height);
  m_table->reloadData();
}

void BookLayer::openEntry(int row) {
  // The row counts within m_found, not within the tab's entries. An open page blocks a second one
  // from being stacked on it.
  if (row < 0 || row >= static_cast<int>(m_found.size()) || entryPage()) return;
  g_playSound("click.mp3");
  // The page keeps an entry of its own, so it doesn't depend on m_book or on the tab after this.
  auto page =
      makeNode<BookEntryDlgLayer>(book::withStory(m_book.entries[m_tab][m_found[row]], *m_content));
  // The order 666 puts the page above the table at 1 and the keyboard at 5.
  if (page) addChild(page, 666, kEntryTag);
}

void BookLayer::leave() {
  g_playSound("click.mp3");
  g_showStartMenu();
}

void BookLayer::keyReleased(KeyCode k) {
  if (entryPage()) return;  // the page takes its own keys
  if (k == KeyCode::Back) {
    // Back first closes the keyboard, and a second press leaves the screen.
    if (keyboard())
      showKeyboard(false);
    else
      leave();
    return;
  }
  if (k == KeyCode::Backspace) return typeKey('\b');
  if (k == KeyCode::Enter) return typeKey('\n');
  if (k == KeyCode::Tab || k == KeyCode::Right) return showTab((m_tab + 1) % book::kTabCount);
  // Adding the tab count before taking the remainder keeps the value from going below zero: from
  // tab 0 of three, (0 + 3 - 1) % 3 gives 2, the last tab.
  if (k == KeyCode::Left) return showTab((m_tab + book::kTabCount - 1) % book::kTabCount);
  // This counts on the key codes from A to Z following one another, so the distance from A is also
  // the distance in letters.
  if (k >= KeyCode::A && k <= KeyCode::Z)
    typeKey(static_cast<char>('A' + (static_cast<int>(k) - static_cast<int>(KeyCode::A))));
}

Size BookLayer::tableCellSizeForIndex(TableView*, long) { return {kListWidth, kRowHeight}; }

long BookLayer::numberOfCellsInTableView(TableView*) { return static_cast<long>(m_found.size()); }

Ptr<TableViewCell> BookLayer::tableCellAtIndex(TableView* table, long idx) {
  auto cell = table->dequeueCell();
  if (!cell) cell = TableViewCell::create();
  // A reused cell still carries the row it showed before, so its children go before new ones are
  // added.
  cell->removeAllChildren();
  if (idx < 0 || idx >= static_cast<long>(m_found.size())) return cell;
  const book::Entry& e = m_book.entries[m_tab][m_found[idx]];

  auto bg = Sprite::create("book/row.png");
  bg->setAnchorPoint({0, 0});
  bg->setPosition(0, 4);
  cell->addChild(bg);
  auto title = Label::create(e.title, "Arial", 38, {}, HAlign::Left);
  title->setTextColor({56, 36, 24, 255});
  title->setAnchorPoint({0, 0.5f});
  // A title alone sits in the middle of the 120 high row; with a subtitle it moves up to 76 to
  // leave space for the line at 34.
  title->setPosition(32, e.subtitle.empty() ? 60 : 76);
  cell->addChild(title, 1, kRowTitleTag);
  if (!e.subtitle.empty()) {
    auto sub = Label::create(e.subtitle, "Arial", 24, {}, HAlign::Left);
    sub->setTextColor({120, 96, 70, 255});
    sub->setAnchorPoint({0, 0.5f});
    sub->setPosition(34, 34);
    cell->addChild(sub, 1, kRowSubtitleTag);
  }
  auto where = Label::create(e.where, "Arial", 22, {}, HAlign::Right);
  where->setTextColor({47, 122, 102, 255});
  where->setAnchorPoint({1, 0.5f});
  where->setPosition(kListWidth - 28, 60);
  cell->addChild(where, 1);
  return cell;
}

void BookLayer::tableCellTouched(TableView*, TableViewCell* cell) {
  openEntry(static_cast<int>(cell->getIdx()));
}

void BookLayer::scrollViewDidScroll(ScrollView* view) { keepListInBounds(view); }
