// CrosswordIdiomsPanel: a heading and a scroll label of the idioms with their meanings.
#include "tz/CrosswordIdiomsPanel.h"

#include "engine/core/Label.h"
#include "menus/wScrollLabel.h"
#include "shell/Helpers.h"

using namespace eng;

std::string CrosswordIdiomsPanel::text(const Idioms& idioms) {
  std::string out;
  for (const auto& [idiom, meaning] : idioms) {
    // Each entry holds at least the colon, so `out` is empty only before the first one and no
    // newline leads or trails the text.
    if (!out.empty()) out += "\n";
    out += idiom + "：" + meaning;
  }
  return out;
}

bool CrosswordIdiomsPanel::init() {
  if (!Node::init()) return false;
  auto heading = Label::create(g_getDicString("tz_idioms"), "Arial", 30, {}, HAlign::Center);
  heading->setTextColor({178, 53, 34, 255});
  heading->setPosition(0, 0);
  addChild(heading);
  // If no list can be created the panel still succeeds with its heading alone, so a lookup by
  // kListTag may find nothing.
  if (auto list = wScrollLabel::createScrollLabel(kListSize, {255, 255, 255, 0}, text(m_idioms),
                                                  "Arial", 26)) {
    list->setTextColor({56, 46, 38});
    list->setPosition(-kListSize.width / 2, -kListSize.height - 24);
    addChild(list, 0, kListTag);
  }
  return true;
}
