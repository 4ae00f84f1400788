// The walk through the menus both scripted players share: waiting for screens, the start menu, the
// chapter select and the level pages, every tap point read from the dump.
#include "MenuWalk.h"

#include <cmath>
#include <cstdio>

#include "Driving.h"

namespace xxlplayer {

namespace {
constexpr double kSettle = 15;  // longest wait for a screen to appear and come to rest
constexpr double kFade = 0.6;   // screens fade into each other in 0.5 s, untouchable meanwhile
}  // namespace

std::string num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
  return buf;
}

std::string tapLine(float x, float y) { return "tap " + num(x) + " " + num(y); }

int screenLayer(const SceneDump& d) { return d.at(0).children.front(); }

std::string join(const MenuItems& items) {
  std::string s;
  for (const auto& [image, pos] : items) s += (s.empty() ? "" : ", ") + image;
  return s.empty() ? "no buttons" : s;
}

bool MenuWalk::fail(const std::string& what) {
  log_ << name_ << ": FAILED " << where_ << ": " << what << std::endl;
  return false;
}

bool MenuWalk::until(const Check& ok, const std::string& waitingFor, Pace pace) {
  std::string error;
  if (!dumpUntil(game_, scene_, ok, waitingFor, pace.first, pace.step, kSettle, error))
    return fail(error);
  return true;
}

bool MenuWalk::arrive(const std::string& screen, const std::string& name) {
  std::string error;
  if (!arriveAt(game_, scene_, screen, name, kSettle, kFade, error)) return fail(error);
  return true;
}

bool MenuWalk::tap(float x, float y) {
  std::string error;
  if (!game_.send({tapLine(x, y)}, error)) return fail(error);
  return true;
}

bool MenuWalk::enterGame(const std::string& startPicture, const std::string& name) {
  where_ = "on the start menu";
  float x = 0, y = 0;
  std::string error;
  if (!awaitStartButton(game_, scene_, startPicture, name, kSettle, x, y, error))
    return fail(error);
  return tap(x, y);
}

bool MenuWalk::openChapter(int chapter) {
  where_ = "on the chapter select, opening chapter " + std::to_string(chapter);
  if (!arrive("SelectPassLayer", "the chapter select")) return false;
  for (int drags = 0;; ++drags) {
    const SceneDump& d = scene_;
    int table = d.find(byClass("TableView"), screenLayer(d));
    if (table < 0) return fail("the chapter select shows no chapter list");
    const DumpNode& t = d.at(table);
    // An open row shows its chapter number; its background starts at the row's corner.
    float rowX = 0, rowY = 0;
    bool found = false;
    for (int cell : d.findAll(byClass("TableViewCell"), table)) {
      int number = d.child(cell, [&](const DumpNode& n) {
        return n.cls == "LabelAtlas" && n.text == std::to_string(chapter);
      });
      int bg = d.child(cell, byImage("bg_item_enable.png"));
      if (number < 0 || bg < 0) continue;
      rowX = d.at(cell).x + d.at(bg).w / 2;
      rowY = d.at(cell).y + d.at(bg).h / 2;
      found = true;
    }
    const float margin = 20;
    if (found && rowY >= t.y + margin && rowY <= t.y + t.h - margin) return tap(rowX, rowY);
    if (drags == 3) return fail("chapter " + std::to_string(chapter) + " is not shown open");
    // Later chapters lie further down: pull the list up (or down when the row is above the view).
    float cx = t.x + t.w / 2, from = t.y + t.h * 0.25f, to = t.y + t.h * 0.75f;
    if (found && rowY > t.y + t.h - margin) std::swap(from, to);
    std::string error;
    if (!game_.dump({"drag " + num(cx) + " " + num(from) + " " + num(cx) + " " + num(to) + " 0.5",
                     "wait 0.5"},
                    scene_, error))
      return fail(error);
  }
}

bool MenuWalk::openLevel(int chapter, int level, int& levels, int& open) {
  if (!arrive("LevelView", "the level pages")) return false;
  for (int turns = 0;; ++turns) {
    float x = 0, y = 0;
    if (!findLevel(chapter, level, levels, open, x, y)) return false;
    const float width = scene_.at(0).w;
    if (x >= 0 && x <= width) return tap(x, y);
    if (turns == 2) return fail("level " + std::to_string(level) + " is not on the page shown");
    // Pages follow the finger: pull the next page in from the right, or the one before from the
    // left, and let it snap.
    const bool next = x > width;
    const float from = next ? width * 0.8f : width * 0.2f, to = next ? width * 0.2f : width * 0.8f;
    std::string error;
    if (!game_.dump({"drag " + num(from) + " 640 " + num(to) + " 640 0.3", "wait 0.5"}, scene_,
                    error))
      return fail(error);
  }
}

bool MenuWalk::findLevel(int chapter, int level, int& levels, int& open, float& x, float& y) {
  const SceneDump& d = scene_;
  levels = open = 0;
  bool found = false, locked = false;
  for (int button : d.findAll(byClass("LsTouch"), screenLayer(d))) {
    ++levels;
    int pic = d.child(button, [](const DumpNode& n) { return n.tag == 100; });
    if (pic < 0) continue;
    const DumpNode& p = d.at(pic);
    if (p.image == "level/lock_level.png" && levels == level) locked = true;
    if (p.image != "level/unlock_level.png") continue;
    ++open;
    int label = d.child(pic, byClass("LabelBMFont"));
    if (label >= 0 && d.at(label).text == std::to_string(level)) {
      x = p.x;
      y = p.y;
      found = true;
    }
  }
  if (levels == 0) return fail("the pages show no levels");
  if (!found)
    return fail("level " + std::to_string(level) + " of chapter " + std::to_string(chapter) +
                (locked ? " is locked" : " is not on the pages"));
  return true;
}

}  // namespace xxlplayer
