// The player's walk: start menu, chapter select, level pages, the board, the result dialog. Every
// tap point comes from the dump; the only things known beforehand are the idioms, that the game
// has ten chapters, and which pictures mean what on screen.
#include "Player.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>

#include "Driving.h"
#include "KeyWalk.h"

namespace xxlplayer {

namespace {

constexpr double kAfterFour = 0.5;  // a wrong four is cleared after 0.3 s

// What the play screen shows of the level.
struct Board {
  int panel = -1;
  std::vector<Tile> tiles;         // tiles in play, not yet matched
  std::vector<std::string> slots;  // the idiom shown in each answer slot, by slot number
  int filled() const {
    int n = 0;
    for (const auto& s : slots) n += !s.empty();
    return n;
  }
};

Board readBoard(const SceneDump& d, const std::set<int>& gone) {
  Board b;
  if (!onScreen(d, "XXL_GameLayer")) return b;
  int layer = screenLayer(d);
  b.panel = d.find(byImage("xxl_box_panel.png"), layer);
  if (b.panel >= 0) {
    for (int c : d.at(b.panel).children) {
      const DumpNode& n = d.at(c);
      if (n.cls != "XXL_Block" || !n.visible || n.opacity < 255 || gone.count(n.tag)) continue;
      b.tiles.push_back({n.tag, n.text, n.x, n.y});
    }
  }
  int box = d.find(byImage("xxl_ciContainer.png"), layer);
  if (box >= 0) {
    std::map<int, std::string> byTag;
    for (int c : d.at(box).children) {
      if (d.at(c).cls != "Button") continue;
      int label = d.child(c, [](const DumpNode& n) { return n.tag == 1 && !n.text.empty(); });
      byTag[d.at(c).tag] = label >= 0 ? d.at(label).text : std::string();
    }
    for (const auto& [tag, text] : byTag) b.slots.push_back(text);
  }
  return b;
}

std::string characters(const std::vector<Tile>& tiles) {
  std::string s;
  for (const auto& t : tiles) s += t.character;
  return s;
}

}  // namespace

bool Player::awaitBoard() {
  std::vector<std::pair<float, float>> last;
  // Tiles fly in from above; the board is ready when every tile is inside the panel and at rest.
  auto settled = [&](const SceneDump& d) {
    if (!onScreen(d, "XXL_GameLayer")) return false;
    if (d.find(byClass("XXL_FinishDlgLayer"), screenLayer(d)) >= 0) return false;
    Board b = readBoard(d, {});
    if (b.panel < 0 || b.tiles.empty()) return false;
    const DumpNode& p = d.at(b.panel);
    std::vector<std::pair<float, float>> now;
    for (const auto& t : b.tiles) {
      if (std::fabs(t.x - p.x) > p.w / 2 || std::fabs(t.y - p.y) > p.h / 2) return false;
      now.emplace_back(t.x, t.y);
    }
    bool still = now == last;
    last = std::move(now);
    return still;
  };
  return until(settled, "a board at rest", {1, 0.5});
}

bool Player::clearBoard() {
  std::set<int> gone;              // tags of matched tiles that may still be fading
  std::set<std::string> ruledOut;  // idioms tried on this board that are not among its idioms
  for (;;) {
    Board b = readBoard(scene_, gone);
    if (b.slots.empty()) return fail("the board shows no answer slots");
    int found = b.filled();
    if (found == static_cast<int>(b.slots.size())) {
      if (!b.tiles.empty())
        return fail("every answer slot is filled, but " + std::to_string(b.tiles.size()) +
                    " tiles are left: " + characters(b.tiles));
      return true;
    }
    if (b.tiles.empty())
      return fail("no tiles are left, but only " + std::to_string(found) + " of " +
                  std::to_string(b.slots.size()) + " answer slots are filled");
    IdiomBook::Pick pick;
    if (!idioms_.findOnBoard(b.tiles, ruledOut, pick))
      return fail("no idiom I know can be spelled from the " + std::to_string(b.tiles.size()) +
                  " tiles left: " + characters(b.tiles));
    std::vector<std::string> cmds;
    std::string error;
    if (keys_) {
      std::vector<Point> at;
      for (const Tile& t : b.tiles) at.emplace_back(t.x, t.y);
      for (int i : pick.tiles)
        if (!keyToTile(game_, scene_, {b.tiles[i].x, b.tiles[i].y}, at, "enter", error))
          return fail("by keys: " + error);
    } else {
      for (int i : pick.tiles) cmds.push_back(tapLine(b.tiles[i].x, b.tiles[i].y));
    }
    cmds.push_back("wait " + num(kAfterFour));
    if (!game_.dump(cmds, scene_, error)) return fail(error);
    Board after = readBoard(scene_, gone);
    if (after.slots.size() != b.slots.size())
      return fail("the answer slots changed from " + std::to_string(b.slots.size()) + " to " +
                  std::to_string(after.slots.size()) + " during play");
    int now = after.filled();
    if (now == found) {
      ruledOut.insert(pick.idiom);
      ++misses_;
      continue;
    }
    if (now != found + 1)
      return fail("tapping " + pick.idiom + " filled " + std::to_string(now - found) +
                  " answer slots");
    if (after.slots[static_cast<size_t>(found)] != pick.idiom)
      return fail("tapping " + pick.idiom + " put \"" + after.slots[static_cast<size_t>(found)] +
                  "\" into answer slot " + std::to_string(found + 1));
    for (int i : pick.tiles) gone.insert(b.tiles[i].tag);
    if (matchedOnce_.insert(pick.idiom).second) matched_.push_back(pick.idiom);
  }
}

bool Player::finishLevel(int chapter, int level, int levels, bool toPages) {
  float lastY = -1e9f;
  // The result panel slides in from above and comes to rest at the middle of the screen.
  auto landed = [&](const SceneDump& d) {
    if (!onScreen(d, "XXL_GameLayer")) return false;
    int dlg = d.find(byClass("XXL_FinishDlgLayer"), screenLayer(d));
    if (dlg < 0) return false;
    int panel = d.child(dlg, byImage("f_bg.jpg"));
    if (panel < 0) return false;
    float y = d.at(panel).y;
    bool still = y == lastY && std::fabs(y - 640) < 1;
    lastY = y;
    return still;
  };
  if (!until(landed, "the result dialog", {4, 0.25})) return false;
  const SceneDump& d = scene_;
  int dlg = d.find(byClass("XXL_FinishDlgLayer"), screenLayer(d));
  int story = d.find(byClass("wScrollLabel"), dlg);
  bool storyShown =
      story >= 0 &&
      d.find([](const DumpNode& n) { return n.cls == "Label" && !n.text.empty(); }, story) >= 0;
  if (!storyShown) return fail("the result dialog shows no idiom story");

  auto items = menuItems(d, dlg);
  bool last = level == levels;
  bool gameEnd = last && chapter == kChapters;
  std::string want, note;
  if (!last) {
    want = toPages ? "return_btn.png" : "next_btn.png";
    if (items.size() != 2 || !items.count("return_btn.png") || !items.count("next_btn.png"))
      return fail("the result dialog shows " + join(items) +
                  " instead of return_btn.png, next_btn.png");
  } else {
    want = gameEnd ? "return_btn.png" : "high_stage_btn.png";
    note = gameEnd ? "finsh_all_stage_txt.png" : "finsh_low_stage_txt.png";
    if (items.size() != 1 || !items.count(want))
      return fail("the result dialog at the end of the chapter shows " + join(items) +
                  " instead of " + want);
    if (d.find(byImage(note), dlg) < 0) return fail("the result dialog does not show " + note);
  }
  if (keys_) {
    // Enter is the main button (下一关, or the chapter list at a chapter's end), Escape is back.
    std::string error;
    const bool back = want == "return_btn.png" && !gameEnd;
    if (!game_.send({back ? "key back" : "key enter"}, error)) return fail(error);
    return true;
  }
  auto [x, y] = items[want];
  return tap(x, y);
}

bool Player::checkAllOpen(int chapter) {
  where_ = "after the last level";
  if (!openChapter(chapter)) return false;
  where_ = "after the last level, on the pages of chapter " + std::to_string(chapter);
  int levels = 0, open = 0;
  if (!openLevel(chapter, 1, levels, open)) return false;
  if (open != levels)
    return fail(std::to_string(open) + " of " + std::to_string(levels) + " levels are open");
  return true;
}

bool Player::play(int chapters) {
  if (!enterGame("xxlstart1.png", "the idiom match button")) return false;
  for (int chapter = 1; chapter <= chapters; ++chapter) {
    if (!openChapter(chapter)) return false;
    int levels = 0, open = 0, missesBefore = misses_;
    auto started = std::chrono::steady_clock::now();
    where_ = "on the pages of chapter " + std::to_string(chapter);
    if (!openLevel(chapter, 1, levels, open)) return false;
    // Each chapter is reached by finishing the one before, so only its first level is open.
    if (open != 1)
      return fail(std::to_string(open) + " levels are open where only the first should be");
    for (int level = 1; level <= levels; ++level) {
      where_ = "at level " + std::to_string(played_ + 1) + " (chapter " + std::to_string(chapter) +
               ", level " + std::to_string(level) + " of " + std::to_string(levels) + ")";
      // After a chapter's first level the player goes back to the pages, which must show the
      // second level open now, and starts it from there; later levels follow with "next".
      bool toPages = level == 1 && levels > 1;
      if (!awaitBoard() || !clearBoard() || !finishLevel(chapter, level, levels, toPages))
        return false;
      ++played_;
      if (toPages) {
        int shown = 0;
        if (!openLevel(chapter, 2, shown, open)) return false;
        if (open != 2 || shown != levels)
          return fail("back on the pages, " + std::to_string(open) + " of " +
                      std::to_string(shown) + " levels are open instead of 2 of " +
                      std::to_string(levels));
      }
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    log_ << "xxl_player: chapter " << chapter << " done, " << levels << " levels in "
         << num(static_cast<float>(seconds)) << " s (" << played_ << " in all, "
         << misses_ - missesBefore << " wrong guesses)" << std::endl;
  }
  if (chapters == kChapters) return checkAllOpen(kChapters);
  where_ = "after chapter " + std::to_string(chapters);
  return arrive("SelectPassLayer", "the chapter select");
}

}  // namespace xxlplayer
