// BookKeyboard: the keys laid out as the crossword's, each a picture with its letter on it.
#include "menus/BookKeyboard.h"

#include <string>

#include "engine/core/Label.h"
#include "engine/core/Sprite.h"
#include "shell/Helpers.h"

using namespace eng;

namespace {
// Turns taps on picture keys into single characters passed to m_onKey, and keeps no typed text
// itself. init puts the tray down first, then fills one menu with the letters of kRows and the two
// wide keys, all made by key(). Letter tags are their character codes, 65 to 90, so the delete and
// done tags, 100 and 101, can't collide with them in that shared menu.
constexpr const char* kRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
constexpr float kStep = 70;  // key pitch
constexpr float kRowY[] = {250, 165, 80};

Ptr<MenuItemImage> key(const std::string& normal, const std::string& pressed,
                       const std::string& text, float size, Color4B colour,
                       std::function<void()> press) {
  // The handler holds its own copy of press, because the item outlives this call.
  auto item = MenuItemImage::create(normal, pressed, [press](Node*) { press(); });
  auto label = Label::create(text, "Arial", size, {}, HAlign::Center);
  label->setTextColor(colour);
  const Size s = item->getContentSize();
  label->setPosition(s.width / 2, s.height / 2);
  item->addChild(label, 1);
  return item;
}
}  // namespace

bool BookKeyboard::init() {
  if (!Node::init()) return false;
  auto tray = Sprite::create("book/keys_bg.png");
  tray->setAnchorPoint({0.5f, 0});
  tray->setPosition(360, 0);
  addChild(tray);

  m_menu = Menu::create();
  m_menu->setPosition(0, 0);
  for (int r = 0; r < 3; ++r) {
    const std::string row = kRows[r];
    // The last row moves left to make room for delete and done.
    const float left = r == 2 ? 40 : 360 - kStep * (static_cast<float>(row.size()) - 1) / 2;
    // Ten keys start at 360 - 70 * 9 / 2 = 45 and end at 675, nine run from 80 to 640. The last
    // row runs from 40 to 460, which leaves the delete key at 545 clear.
    for (size_t i = 0; i < row.size(); ++i) {
      const char c = row[i];
      auto item = key("book/key.png", "book/key2.png", std::string(1, c), 34, {74, 47, 26, 255},
                      [this, c] { m_onKey(c); });
      item->setPosition(left + kStep * static_cast<float>(i), kRowY[r]);
      m_menu->addChild(item, 0, c);
    }
  }
  auto del = key("book/key_wide.png", "book/key_wide2.png", g_getDicString("book_delete"), 28,
                 {247, 238, 219, 255}, [this] { m_onKey('\b'); });
  del->setPosition(545, kRowY[2]);
  m_menu->addChild(del, 0, kDeleteTag);
  auto done = key("book/key_wide.png", "book/key_wide2.png", g_getDicString("book_done"), 28,
                  {247, 238, 219, 255}, [this] { m_onKey('\n'); });
  done->setPosition(655, kRowY[2]);
  m_menu->addChild(done, 0, kDoneTag);
  addChild(m_menu);
  return true;
}
