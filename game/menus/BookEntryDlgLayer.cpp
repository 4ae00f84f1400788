// BookEntryDlgLayer: the page panel, its labels and the scrolling text, modal over the book.
#include "menus/BookEntryDlgLayer.h"

#include "engine/core/Label.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "menus/wScrollLabel.h"
#include "shell/DialogKeys.h"
#include "shell/Helpers.h"

using namespace eng;

// Builds one page from the entry it holds and shows it as a modal layer. init lays out the panel,
// its labels, the scrolling text and the return button, and pageText joins the sections into the
// single string the scroll label takes, dropping a section with no text together with its heading.
// text() finds that label again by going through the page's tag, so the label has to stay a child
// of the page. close ends it all by taking the layer out of its parent.
std::string BookEntryDlgLayer::pageText(const book::Entry& e) {
  std::string out;
  for (const auto& [heading, text] : e.sections) {
    if (text.empty()) continue;
    if (!out.empty()) out += "\n\n";
    out += heading + "\n" + text;
  }
  return out;
}

bool BookEntryDlgLayer::init() {
  if (!initModal({20, 18, 16, 150})) return false;
  auto page = Sprite::create("book/page.png");
  page->setPosition(360, 640);
  addChild(page, 0, kPageTag);

  // The labels are children of the page sprite, so their positions count from the page's corner,
  // not the screen's.
  auto title = Label::create(m_entry.title, "Arial", 52, {}, HAlign::Center);
  title->setTextColor({178, 53, 34, 255});
  title->setPosition(350, 1070);
  page->addChild(title, 1, kTitleTag);
  if (!m_entry.subtitle.empty()) {
    auto sub = Label::create(m_entry.subtitle, "Arial", 30, {}, HAlign::Center);
    sub->setTextColor({94, 64, 40, 255});
    sub->setPosition(350, 1008);
    page->addChild(sub, 1);
  }
  auto where = Label::create(g_getDicString("book_where") + " " + m_entry.where, "Arial", 24, {},
                             HAlign::Center);
  where->setTextColor({130, 112, 90, 255});
  // A crossword's idiom has no reading line: where it was met moves up into that place.
  where->setPosition(350, m_entry.subtitle.empty() ? 1010 : 960);
  page->addChild(where, 1);

  // If the scroll label can't be made, the page still opens without its text, and text() then
  // returns null.
  if (auto text = wScrollLabel::createScrollLabel({640, 790}, {255, 255, 255, 0}, pageText(m_entry),
                                                  "Arial", 30)) {
    text->setTextColor({56, 46, 38});
    text->setPosition(30, 140);
    page->addChild(text, 1, kTextTag);
  }

  auto back = MenuItemImage::create("dlg_return_btn.png", "dlg_return_btn2.png",
                                    [this](Node* s) { close(s); });
  auto menu = Menu::createWithItems(back);
  menu->setPosition(360, 135);
  addChild(menu, 2);
  setModalMenu(menu);
  // The same button is passed twice because the page has one action, returning to the list.
  DialogKeys::attach(this, back.get(), back.get());
  return true;
}

wScrollLabel* BookEntryDlgLayer::text() const {
  Node* page = getChildByTag(kPageTag);
  return page ? page->getChildByTag<wScrollLabel>(kTextTag) : nullptr;
}

void BookEntryDlgLayer::close(Node*) {
  g_playSound("click.mp3");
  // This can drop the last reference to the layer, so nothing may touch its members afterwards.
  removeFromParent(true);
}
