// Pieces every scripted player needs around the game process: a fresh data directory and
// looking at the game until it shows what the player waits for.
#pragma once
#include <functional>
#include <map>
#include <string>

#include "GameProcess.h"
#include "SceneDump.h"

namespace xxlplayer {

// A new empty directory "<prefix>.XXXXXX" under $TMPDIR (or /tmp); empty on failure.
std::string makeTempDir(const std::string& prefix);

// Dumps into `scene` until `ok` holds: first after `first` seconds of game time, then every
// `step`, for at most `settle`. False with `error` set when it never held or the game failed.
bool dumpUntil(GameProcess& game, SceneDump& scene, const std::function<bool(const SceneDump&)>& ok,
               const std::string& waitingFor, double first, double step, double settle,
               std::string& error);

// The running scene's first layer is of class `cls`.
bool onScreen(const SceneDump& d, const std::string& cls);

// Waits until `screen` shows, then for its fade-in to end (nothing is touchable while screens
// fade); false with `error` when it does not show or goes away by itself.
bool arriveAt(GameProcess& game, SceneDump& scene, const std::string& screen,
              const std::string& name, double settle, double fade, std::string& error);

// Visible menu items below `root` by the picture they show: an item's picture is its visible
// child sprite. Values are the items' centres.
using MenuItems = std::map<std::string, std::pair<float, float>>;
MenuItems menuItems(const SceneDump& d, int root);

// Waits on the start menu until the game button showing `picture` stands still (the buttons
// slide in); its centre goes into x, y.
bool awaitStartButton(GameProcess& game, SceneDump& scene, const std::string& picture,
                      const std::string& name, double settle, float& x, float& y,
                      std::string& error);

// The data directory of a run: a new temporary one when `dir` is empty (then `temporary` is
// set), else `dir`, made when missing, which must not hold a game's progress yet.
bool prepareDataDir(std::string& dir, bool& temporary, const std::string& player,
                    std::string& error);

// After a run: a temporary data directory goes after a good run, or when the game never wrote
// into it; otherwise the player says where the game's data was kept.
void tidyDataDir(const std::string& dir, bool temporary, bool ok, const std::string& player);

}  // namespace xxlplayer
