// The walk through the menus both scripted players share: start menu, chapter select, level
// pages, and waiting for a screen to show and come to rest.
#pragma once
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <utility>

#include "Driving.h"
#include "GameProcess.h"
#include "SceneDump.h"

namespace xxlplayer {

// A number as the driver reads it ("%.2f").
std::string num(float v);
std::string tapLine(float x, float y);
int screenLayer(const SceneDump& d);
// The pictures of menu items, for a failure line.
std::string join(const MenuItems& items);

// Game seconds before the first look at a changing screen, and between two looks.
struct Pace {
  double first = 0, step = 0.25;
};

class MenuWalk {
 public:
  // `name` starts every failure line.
  MenuWalk(GameProcess& game, std::ostream& log, std::string name)
      : game_(game), log_(log), name_(std::move(name)) {}

 protected:
  using Check = std::function<bool(const SceneDump&)>;

  // Prints one failure line naming where the player is; always false.
  bool fail(const std::string& what);
  // Dumps until `ok` holds, for at most 15 s of game time.
  bool until(const Check& ok, const std::string& waitingFor, Pace pace = {});
  // Waits for a screen and for its fade-in to end (nothing is touchable while screens fade).
  bool arrive(const std::string& screen, const std::string& name);
  bool tap(float x, float y);

  // On the start menu: taps the game's button once it has slid in.
  bool enterGame(const std::string& startPicture, const std::string& name);
  bool openChapter(int chapter);
  // On the level pages: counts the levels and the open ones, and taps level `level`, turning to
  // its page when another one is shown.
  bool openLevel(int chapter, int level, int& levels, int& open);

 private:
  // Counts the levels and open ones and finds where level `level` is (off screen on another page).
  bool findLevel(int chapter, int level, int& levels, int& open, float& x, float& y);

 protected:
  GameProcess& game_;
  std::ostream& log_;
  SceneDump scene_;
  std::string where_ = "on the start menu";

 private:
  std::string name_;
};

}  // namespace xxlplayer
