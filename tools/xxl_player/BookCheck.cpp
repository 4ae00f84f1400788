// BookCheck: the back key to the start menu, the book's button, a tab, then one search an entry.
#include "BookCheck.h"

#include <cstdio>
#include <map>

namespace xxlplayer {

namespace {
constexpr float kBookButton[2] = {80, 472};
constexpr float kTabX[3] = {140, 360, 580};
constexpr float kTabY = 1100;
constexpr size_t kRowsOnScreen = 6;  // rows wholly inside the list under the search box
}  // namespace

bool BookCheck::toStartMenu() {
  // Play screen, level pages, chapter select: each back key goes one screen up.
  auto known = [](const std::string& screen) {
    for (const char* s : {"StartLayer", "SelectPassLayer", "LevelView", "ListLayer",
                          "XXL_GameLayer", "GameLayer", "TZ_GameLayer"})
      if (screen == s) return true;
    return false;
  };
  for (int i = 0; i < 4; ++i) {
    // Not a scene between two screens (a fade shows pictures of both).
    if (!until([&](const SceneDump& d) { return known(d.screen()); }, "a menu or play screen"))
      return false;
    if (scene_.screen() == "StartLayer") return arrive("StartLayer", "the start menu");
    std::string error;
    const std::string from = scene_.screen();
    // Keys wait while a screen fades in: the back key goes once it stands.
    if (!arrive(from, from)) return false;
    if (!game_.send({"key back"}, error)) return fail(error);
    if (!until([&](const SceneDump& d) { return known(d.screen()) && d.screen() != from; },
               "the screen above " + from, {0.3, 0.25}))
      return false;
  }
  return fail("the back key never led to the start menu");
}

bool BookCheck::find(const std::string& typed, const std::vector<const BookEntry*>& entries) {
  std::vector<std::string> lines;
  for (char c : typed) lines.push_back(std::string("key ") + c);
  lines.push_back("wait 0.05");
  std::string error;
  if (!game_.dump(lines, scene_, error)) return fail(error);
  std::vector<std::string> clear(typed.size(), "key backspace");
  if (!game_.send(clear, error)) return fail(error);
  for (const BookEntry* e : entries) {
    ++searched_;
    if (scene_.find([&](const DumpNode& n) { return n.cls == "Label" && n.text == e->title; }) < 0)
      return fail("searching " + typed + " does not show " + e->title);
  }
  return true;
}

bool BookCheck::check(int tab, const std::vector<BookEntry>& earned, int total) {
  where_ = "on the way to the book";
  if (!toStartMenu()) return false;
  if (!tap(kBookButton[0], kBookButton[1])) return false;
  if (!arrive("BookLayer", "the book")) return false;
  where_ = "in the book";
  if (!tap(kTabX[tab], kTabY)) return false;
  // The count's words are the edition's; its numbers end the label.
  char want[64];
  std::snprintf(want, sizeof want, " %zu/%d", earned.size(), total);
  const std::string tail = want;
  if (!until(
          [&](const SceneDump& d) {
            return d.find([&](const DumpNode& n) {
              return n.text.size() > tail.size() &&
                     n.text.compare(n.text.size() - tail.size(), tail.size(), tail) == 0;
            }) >= 0;
          },
          "the count \"" + tail.substr(1) + "\""))
    return false;
  // Entries that share their first two initials are looked for with those two letters at once
  // when the rows they fill are all on screen; the others with all their initials.
  std::map<std::string, std::vector<const BookEntry*>> byPrefix;
  for (const BookEntry& e : earned) byPrefix[e.initials.substr(0, 2)].push_back(&e);
  for (const auto& [prefix, entries] : byPrefix) {
    if (entries.size() <= kRowsOnScreen) {
      if (!find(prefix, entries)) return false;
      continue;
    }
    for (const BookEntry* e : entries)
      if (!find(e->initials, {e})) return false;
  }
  return true;
}

}  // namespace xxlplayer
