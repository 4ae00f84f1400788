// Temporary data directories and waiting on the game's dumps.
#include "Driving.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <vector>

namespace xxlplayer {

namespace {
// Two decimals, for wait commands and messages alike, so steps finer than 0.01 s would be lost.
std::string seconds(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}
}  // namespace

// mkdtemp writes the final name over the X's in place, so it gets the string's own buffer and the
// same string is returned. An empty TMPDIR counts as unset.
std::string makeTempDir(const std::string& prefix) {
  const char* base = std::getenv("TMPDIR");
  std::string tmpl = std::string(base && base[0] ? base : "/tmp") + "/" + prefix + ".XXXXXX";
  if (!::mkdtemp(tmpl.data())) return {};
  return tmpl;
}

// `ok` is called exactly once for each dump, which checks that remember the previous dump rely on.
bool dumpUntil(GameProcess& game, SceneDump& scene, const std::function<bool(const SceneDump&)>& ok,
               const std::string& waitingFor, double first, double step, double settle,
               std::string& error) {
  std::vector<std::string> before;
  if (first > 0) before.push_back("wait " + seconds(first));
  if (!game.dump(before, scene, error)) return false;
  // Counts the game time asked for, not real time. The check comes before the limit, so the dump
  // taken at the limit still counts: with first 0, step 0.25 and settle 1 there are five looks, at
  // 0, 0.25, 0.5, 0.75 and 1.
  for (double waited = first; !ok(scene); waited += step) {
    if (waited >= settle) {
      error = waitingFor + " did not show within " + seconds(settle) + " s (the screen is " +
              (scene.screen().empty() ? "empty" : scene.screen()) + ")";
      return false;
    }
    if (!game.dump({"wait " + seconds(step)}, scene, error)) return false;
  }
  return true;
}

// A dump without nodes counts as no screen; testing that first keeps at(0) valid.
bool onScreen(const SceneDump& d, const std::string& cls) {
  return !d.nodes().empty() && d.at(0).cls == "Scene" && d.screen() == cls;
}

bool arriveAt(GameProcess& game, SceneDump& scene, const std::string& screen,
              const std::string& name, double settle, double fade, std::string& error) {
  auto shown = [&](const SceneDump& d) { return onScreen(d, screen); };
  if (!dumpUntil(game, scene, shown, name, 0, 0.25, settle, error)) return false;
  // The screen is checked again after the fade, since one that shows only briefly would pass the
  // first wait.
  if (!game.dump({"wait " + seconds(fade)}, scene, error)) return false;
  if (onScreen(scene, screen)) return true;
  error = name + " went away by itself";
  return false;
}

MenuItems menuItems(const SceneDump& d, int root) {
  MenuItems out;
  auto items = d.findAll(
      [](const DumpNode& n) { return n.cls == "MenuItemSprite" || n.cls == "MenuItemImage"; },
      root);
  for (int i : items) {
    if (!d.at(i).visible) continue;
    int pic = d.child(i, [](const DumpNode& n) { return n.visible && !n.image.empty(); });
    // Items without a visible picture are left out, and of two items showing the same picture the
    // later one found replaces the earlier.
    if (pic >= 0) out[d.at(pic).image] = {d.at(i).x, d.at(i).y};
  }
  return out;
}

bool awaitStartButton(GameProcess& game, SceneDump& scene, const std::string& picture,
                      const std::string& name, double settle, float& x, float& y,
                      std::string& error) {
  // No real position equals this, so at least two dumps, 0.25 s of game time apart, must show the
  // button at the same x.
  float lastX = -1e9f;
  auto ready = [&](const SceneDump& d) {
    if (!onScreen(d, "StartLayer")) return false;
    auto items = menuItems(d, d.at(0).children.front());
    auto it = items.find(picture);
    if (it == items.end()) return false;
    const bool still = it->second.first == lastX;
    lastX = x = it->second.first;
    y = it->second.second;
    return still;
  };
  return dumpUntil(game, scene, ready, name, 0, 0.25, settle, error);
}

// When `dir` comes in empty it is overwritten with the new directory's name, which the caller
// needs for the game and for tidyDataDir.
bool prepareDataDir(std::string& dir, bool& temporary, const std::string& player,
                    std::string& error) {
  namespace fs = std::filesystem;
  temporary = dir.empty();
  if (temporary) {
    dir = makeTempDir(player);
    if (dir.empty()) error = "cannot make a temporary data directory";
    return !dir.empty();
  }
  std::error_code ec;
  fs::create_directories(dir, ec);
  // Only settings.db marks existing progress; other files in the directory do not matter.
  if (!fs::exists(fs::path(dir) / "settings.db")) return true;
  error = dir + " already holds a game's progress";
  return false;
}

void tidyDataDir(const std::string& dir, bool temporary, bool ok, const std::string& player) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // A directory the user named is never removed, whatever the outcome. If the emptiness test below
  // fails, it yields false and the directory is reported as kept.
  if (ok) {
    if (temporary) fs::remove_all(dir, ec);
  } else if (temporary && fs::is_empty(dir, ec)) {
    fs::remove(dir, ec);
  } else {
    std::cerr << player << ": the game's data is kept in " << dir << std::endl;
  }
}

}  // namespace xxlplayer
