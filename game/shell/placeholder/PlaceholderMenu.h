// Text-button menus for the stand-in screens (they need no pictures).
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Menu.h"

namespace placeholder {

using Entry = std::pair<std::string, std::function<void()>>;
// A vertical menu of text items at (360, y); item k gets tag 11 + k.
eng::Ptr<eng::Menu> textMenu(const std::vector<Entry>& entries, float y);
// A label, font "Arial" 32, centred at (360, y).
eng::Ptr<eng::Node> textLine(const std::string& text, float y);
// Back to a fresh start scene with a 0.5 s fade.
void backToStart();

}  // namespace placeholder
