// Text-button menus for the stand-in screens.
#include "shell/placeholder/PlaceholderMenu.h"

#include "engine/core/Label.h"
#include "menus/Screens.h"

namespace placeholder {

eng::Ptr<eng::Menu> textMenu(const std::vector<Entry>& entries, float y) {
  std::vector<eng::Ptr<eng::MenuItem>> items;
  for (size_t k = 0; k < entries.size(); ++k) {
    auto label = eng::Label::create(entries[k].first, "Arial", 40);
    // The callback keeps its own copy, since callers pass a temporary list that is gone before any
    // press. An entry with an empty function would throw when pressed.
    auto fn = entries[k].second;
    auto item = eng::MenuItemLabel::create(label, [fn](eng::Node*) { fn(); });
    // Tags follow the list order, so the first entry gets 11 and the second 12; reordering entries
    // changes which tag finds which button.
    item->setTag(11 + static_cast<int>(k));
    items.push_back(item);
  }
  auto menu = eng::Menu::create(items);
  menu->alignItemsVerticallyWithPadding(30);
  menu->setPosition(360, y);
  return menu;
}

eng::Ptr<eng::Node> textLine(const std::string& text, float y) {
  auto label = eng::Label::create(text, "Arial", 32);
  label->setAnchorPoint({0.5f, 0.5f});
  label->setPosition(360, y);
  return label;
}

void backToStart() { g_showStartMenu(); }

}  // namespace placeholder
