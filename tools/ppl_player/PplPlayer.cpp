// The player's walk: start menu, chapter select, verse list, the tutorial, the board, the result
// dialog. Every tap point comes from the dump; what is known beforehand is the verse text of each
// pass, that a row of the board is a line of the verse, and which pictures mean what on screen.
#include "PplPlayer.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <set>

#include "Driving.h"
#include "KeyWalk.h"

namespace pplplayer {

using xxlplayer::byClass;
using xxlplayer::byImage;
using xxlplayer::DumpNode;
using xxlplayer::menuItems;
using xxlplayer::onScreen;

namespace {

// Plays the verse passes of a running game by sending it input and judging each answer from a
// fresh scene dump. play() leads: it walks the menus, then for each pass waits for the board to
// rest, solves it and deals with the result dialog. The steps share scene_, the latest dump, so a
// step that only sends input leaves it out of date until the next dump. Each step returns false
// after fail() has logged the reason together with where_, and that false ends the whole walk.
constexpr double kSettle = 20;  // longest wait for a screen to come to rest
constexpr double kFade = 0.6;   // screens fade into each other in 0.5 s
// This and kSwap both leave 0.1 s to spare: an exchange takes 0.5 + 0.1 = 0.6 s and the player
// waits 0.7 s, so the dump does not catch tiles in flight.
constexpr double kSwap = 0.7;   // an exchange flies 0.5 s and waits 0.1 s
constexpr int kTileMenuTag = 1024, kCtrlMenuTag = 883, kStepTag = 559;
constexpr int kTitleLabelTag = 223, kMeanPanelTag = 2323;

// Two decimals serve for tap points, waits and times alike, so 640 goes out as "640.00".
std::string num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

// Node 0 is the root, and its first child is taken as the current screen. The dump must have been
// filled and its root must have a child.
int screenLayer(const SceneDump& d) { return d.at(0).children.front(); }

int byTag(const SceneDump& d, int parent, int tag) {
  return d.child(parent, [tag](const DumpNode& n) { return n.tag == tag; });
}

std::string cell(const Tile& t) {
  return "(" + std::to_string(t.col) + ", " + std::to_string(t.row) + ")";
}

}  // namespace

// Locked tiles and punctuation count as right without a look at the verse, so they are never
// picked for an exchange. A tile on a cell the verse does not fill counts as wrong.
bool Board::wrong(const Tile& t) const {
  if (t.locked || t.punct) return false;
  auto it = want.find({t.col, t.row});
  return it == want.end() || it->second != t.zi;
}

int Board::wrongCount() const {
  int n = 0;
  for (const Tile& t : tiles) n += wrong(t);
  return n;
}

// The result is false in every case, so a caller can log and give up in one statement: return
// fail(...).
bool Player::fail(const std::string& what) {
  log_ << "ppl_player: FAILED " << where_ << ": " << what << std::endl;
  return false;
}

// The dumps land in scene_, and callers go on reading it after success. The wait is bounded by
// kSettle, so a screen that never comes ends in a logged failure.
bool Player::until(const Check& ok, const std::string& waitingFor, double first, double step) {
  std::string error;
  if (!xxlplayer::dumpUntil(game_, scene_, ok, waitingFor, first, step, kSettle, error))
    return fail(error);
  return true;
}

bool Player::arrive(const std::string& screen, const std::string& name) {
  std::string error;
  if (!xxlplayer::arriveAt(game_, scene_, screen, name, kSettle, kFade, error)) return fail(error);
  return true;
}

// Sends input without taking a dump: scene_ still shows the state before it, so the next step has
// to wait for its own screen first.
bool Player::send(const std::vector<std::string>& lines) {
  std::string error;
  if (!game_.send(lines, error)) return fail(error);
  return true;
}

bool Player::tap(float x, float y) { return send({"tap " + num(x) + " " + num(y)}); }

bool Player::enterGame() {
  float x = 0, y = 0;
  std::string error;
  if (!xxlplayer::awaitStartButton(game_, scene_, "pplstart1.png", "the verse puzzle button",
                                   kSettle, x, y, error))
    return fail(error);
  return tap(x, y);
}

// Finds the cell by its number and accepts it only with the enabled background. A cell showing the
// number on another picture is passed over, which ends in the "not shown open" failure.
bool Player::openChapter(int chapter) {
  where_ = "on the chapter select, opening chapter " + std::to_string(chapter);
  if (!arrive("SelectPassLayer", "the chapter select")) return false;
  const SceneDump& d = scene_;
  for (int c : d.findAll(byClass("TableViewCell"), screenLayer(d))) {
    int number = d.child(c, [&](const DumpNode& n) {
      return n.cls == "LabelAtlas" && n.text == std::to_string(chapter);
    });
    int bg = d.child(c, byImage("bg_item_enable_ppl.png"));
    // The cell's position is taken as the background's corner, so half the size is added to hit
    // the middle: a cell at (60, 400) with a 200 by 100 background is tapped at (160, 450).
    if (number >= 0 && bg >= 0) return tap(d.at(c).x + d.at(bg).w / 2, d.at(c).y + d.at(bg).h / 2);
  }
  return fail("chapter " + std::to_string(chapter) + " is not shown open");
}

bool Player::openFirstPass(int chapter) {
  where_ = "on the verse list of chapter " + std::to_string(chapter);
  if (!arrive("ListLayer", "the verse list")) return false;
  const SceneDump& d = scene_;
  for (int c : d.findAll(byClass("TableViewCell"), screenLayer(d))) {
    // The whole text is compared, full stop and space included, so "11. " is not taken for pass 1.
    int number = d.child(c, [](const DumpNode& n) { return n.tag == 14 && n.text == "1. "; });
    int bg = d.child(c, byImage("item_bg.png"));
    if (number >= 0 && bg >= 0) return tap(d.at(c).x + d.at(bg).w / 2, d.at(c).y + d.at(bg).h / 2);
  }
  return fail("pass 1 is not shown open");
}

bool Player::tutorial() {
  where_ = "on the tutorial";
  auto shown = [](const SceneDump& d) {
    return onScreen(d, "GameLayer") && d.find(byClass("TipDlgLayer"), screenLayer(d)) >= 0;
  };
  if (!until(shown, "the tutorial")) return false;
  for (int n = 1; n <= 4; ++n) {
    int dlg = scene_.find(byClass("TipDlgLayer"), screenLayer(scene_));
    if (dlg < 0) return fail("the tutorial closed after " + std::to_string(n - 1) + " taps");
    const std::string pic = "h" + std::to_string(n) + ".jpg";
    if (scene_.find(byImage(pic), dlg) < 0) return fail("picture " + pic + " is not shown");
    std::string error;
    // One call sends the input and refreshes scene_, so the next round looks at the picture that
    // this input brought up.
    if (!game_.dump({keys_ ? "key enter" : "tap 360 640", "wait 0.2"}, scene_, error))
      return fail(error);
  }
  if (scene_.find(byClass("TipDlgLayer"), screenLayer(scene_)) >= 0)
    return fail("the tutorial is still open after four taps");
  return true;
}

// Rebuilds the grid from tile positions alone: the distinct rounded x values become columns, the
// distinct y values rows, and the verse then says which character each cell wants. It reads scene_
// as it stands, so the caller must have taken a dump since the last move.
bool Player::readBoard(const Verse& v, Board& b) {
  b = Board();
  const SceneDump& d = scene_;
  if (!onScreen(d, "GameLayer")) return fail("the play screen is gone");
  const int layer = screenLayer(d);
  const int menu = byTag(d, layer, kTileMenuTag);
  if (menu < 0) return fail("the board shows no tiles");
  std::set<int> xs, ys;
  for (int i : d.at(menu).children) {
    const DumpNode& n = d.at(i);
    if (n.cls != "Box") continue;
    Tile t;
    t.zi = n.image;
    t.x = n.x;
    t.y = n.y;
    int face = d.child(i, [](const DumpNode& c) { return c.cls == "Sprite"; });
    // A box without a sprite under it holds a punctuation mark; otherwise the sprite's picture
    // tells whether the tile is locked.
    t.punct = face < 0;
    t.locked = face >= 0 && d.at(face).image == "ok_state.png";
    xs.insert(static_cast<int>(std::lround(n.x)));
    ys.insert(static_cast<int>(std::lround(n.y)));
    b.tiles.push_back(t);
  }
  size_t cols = 0;
  for (const auto& line : v.lines) cols = std::max(cols, line.size());
  // A tile off the grid would add a row or column of its own and shift the numbering of the
  // others, so a mismatch stops here before any cell is numbered.
  if (ys.size() != v.lines.size() || xs.size() != cols)
    return fail("the board has " + std::to_string(ys.size()) + " rows of " +
                std::to_string(xs.size()) + " columns, the verse " +
                std::to_string(v.lines.size()) + " lines of up to " + std::to_string(cols));
  const std::vector<int> colX(xs.begin(), xs.end()), rowY(ys.begin(), ys.end());
  // Every rounded coordinate is in the sorted list, so lower_bound finds it exactly: with columns
  // at 100, 180 and 260, a tile at 180 gets column 1.
  for (Tile& t : b.tiles) {
    t.col = static_cast<int>(std::lower_bound(colX.begin(), colX.end(), std::lround(t.x)) -
                             colX.begin());
    t.row = static_cast<int>(std::lower_bound(rowY.begin(), rowY.end(), std::lround(t.y)) -
                             rowY.begin());
  }
  const int lines = static_cast<int>(v.lines.size());
  for (int i = 0; i < lines; ++i)
    for (size_t j = 0; j < v.lines[static_cast<size_t>(i)].size(); ++j)
      b.want[{static_cast<int>(j), lines - 1 - i}] = v.lines[static_cast<size_t>(i)][j];
  // Without the label both counts stay at -1, which win() treats as having no moves left.
  int steps = byTag(d, layer, kStepTag);
  if (steps >= 0) std::sscanf(d.at(steps).text.c_str(), "%d/%d", &b.left, &b.total);
  return true;
}

bool Player::awaitBoard(const Verse& v) {
  size_t tiles = 0;
  for (const auto& line : v.lines) tiles += line.size();
  // Kept between polls, so that a board counts as resting only when two dumps in a row give the
  // same positions.
  std::vector<std::pair<float, float>> last;
  auto settled = [&](const SceneDump& d) {
    if (!onScreen(d, "GameLayer")) return false;
    const int layer = screenLayer(d);
    // The dialog of the pass just finished may still be up after its button was tapped; the board
    // behind it is not the one awaited.
    if (d.find(byClass("FinishDlgLayer"), layer) >= 0) return false;
    const int menu = byTag(d, layer, kTileMenuTag), ctrl = byTag(d, layer, kCtrlMenuTag);
    // The control bar slides in from the left; its menu is window-sized and centred when in place.
    if (menu < 0 || ctrl < 0 || d.at(ctrl).x != d.at(0).w / 2) return false;
    std::vector<std::pair<float, float>> now;
    for (int i : d.at(menu).children)
      if (d.at(i).cls == "Box") now.emplace_back(d.at(i).x, d.at(i).y);
    if (now.size() != tiles) return false;
    const bool still = now == last;
    last = std::move(now);
    return still;
  };
  return until(settled, "a board of " + std::to_string(tiles) + " tiles at rest", 2, 0.5);
}

bool Player::exchange(const Tile& a, const Tile& b, const Verse& v) {
  return twoTaps(a.x, a.y, b.x, b.y, v, false,
                 "exchanging " + a.zi + " " + cell(a) + " and " + b.zi + " " + cell(b));
}

bool Player::twoTaps(float ax, float ay, float bx, float by, const Verse& v, bool free,
                     const std::string& what) {
  // Taken from the current scene_ before any input, to have the move count that the later one is
  // measured against.
  Board before;
  if (!readBoard(v, before)) return false;
  std::string error;
  std::vector<std::string> lines = {"tap " + num(ax) + " " + num(ay),
                                    "tap " + num(bx) + " " + num(by)};
  if (keys_) {
    // Select with Enter, swap with Space on the other tile.
    std::vector<xxlplayer::Point> at;
    for (const Tile& t : before.tiles) at.emplace_back(t.x, t.y);
    if (!xxlplayer::keyToTile(game_, scene_, {ax, ay}, at, "enter", error) ||
        !xxlplayer::keyToTile(game_, scene_, {bx, by}, at, "space", error))
      return fail("by keys: " + error);
    // The keys have already made the exchange, so the taps are dropped and just the wait remains.
    lines.clear();
  }
  lines.push_back("wait " + num(kSwap));
  if (!game_.dump(lines, scene_, error)) return fail(error);
  // The exchange may have ended the pass. The result dialog is then the answer, and the move count
  // is not checked.
  if (scene_.find(byClass("FinishDlgLayer"), screenLayer(scene_)) >= 0) return true;
  Board after;
  if (!readBoard(v, after)) return false;
  // With 12 moves left, an exchange must leave 11 and a free action 12; anything else means the
  // taps did not do what was meant.
  const int cost = free ? 0 : 1;
  if (after.left != before.left - cost)
    return fail(what + " left " + std::to_string(after.left) + " moves of " +
                std::to_string(before.left));
  return true;
}

// Every exchange puts at least one tile in place, and two where possible. With cells wanting A B C
// and tiles B C A, no pair fixes both, so the first and third are exchanged, giving A C B; the
// next exchange then settles the last two together.
bool Player::win(const Verse& v) {
  for (int guard = 0; guard < 200; ++guard) {
    if (scene_.find(byClass("FinishDlgLayer"), screenLayer(scene_)) >= 0) return true;
    Board b;
    if (!readBoard(v, b)) return false;
    if (b.wrongCount() == 0) return true;
    if (b.left <= 0)
      return fail("no moves left with " + std::to_string(b.wrongCount()) + " tiles wrong");
    const Tile *first = nullptr, *partner = nullptr;
    for (const Tile& t : b.tiles) {
      if (!b.wrong(t)) continue;
      for (const Tile& u : b.tiles) {
        if (&u == &t || !b.wrong(u) || u.zi != b.want[{t.col, t.row}]) continue;
        // The first pair found is kept as a fallback; a later one replaces it only if both tiles
        // land where they belong, and that ends the search.
        if (!first || t.zi == b.want[{u.col, u.row}]) {
          first = &t;
          partner = &u;
        }
        if (t.zi == b.want[{u.col, u.row}]) break;
      }
      if (partner && first->zi == b.want[{partner->col, partner->row}]) break;
    }
    if (!partner) return fail("no tile on the board belongs where a wrong one stands");
    if (!exchange(*first, *partner, v)) return false;
  }
  return fail("the verse is not solved after 200 exchanges");
}

// Spends the moves on exchanges that put neither tile in place, so the count of wrong tiles never
// falls and the pass cannot be solved by accident. It ends when the result dialog opens.
bool Player::lose(const Verse& v) {
  for (int guard = 0; guard < 200; ++guard) {
    if (scene_.find(byClass("FinishDlgLayer"), screenLayer(scene_)) >= 0) return true;
    Board b;
    if (!readBoard(v, b)) return false;
    const Tile *x = nullptr, *y = nullptr;
    for (const Tile& t : b.tiles)
      for (const Tile& u : b.tiles)
        if (!x && &t != &u && b.wrong(t) && b.wrong(u) && u.zi != b.want[{t.col, t.row}] &&
            t.zi != b.want[{u.col, u.row}]) {
          x = &t;
          y = &u;
        }
    if (!x)
      return fail("no exchange is left that places nothing (" + std::to_string(b.left) +
                  " moves left)");
    if (!exchange(*x, *y, v)) return false;
  }
  return fail("the pass is not lost after 200 exchanges");
}

// Expects scene_ to hold a resting board, as awaitBoard leaves it. The button positions are read
// once here and serve for the search hint too.
bool Player::useHints(const Verse& v) {
  where_ += ", buying hints";
  const int layer = screenLayer(scene_);
  auto items = menuItems(scene_, byTag(scene_, layer, kCtrlMenuTag));
  for (const char* pic : {"btn_timutip_on.png", "btn_tip_on.png", "btn_search_off.png"})
    if (!items.count(pic)) return fail(std::string("the control bar has no ") + pic);
  std::string error;
  auto [tx, ty] = items["btn_timutip_on.png"];
  auto [mx, my] = items["btn_tip_on.png"];
  if (!game_.dump({"tap " + num(tx) + " " + num(ty), "tap " + num(mx) + " " + num(my), "wait 1.1"},
                  scene_, error))
    return fail(error);
  int title = byTag(scene_, screenLayer(scene_), kTitleLabelTag);
  // Tests that the label starts with the title; further text after it is accepted.
  if (title < 0 || scene_.at(title).text.rfind(v.title, 0) != 0)
    return fail("the title hint does not show \"" + v.title + "\"");
  int mean = byTag(scene_, screenLayer(scene_), kMeanPanelTag);
  if (mean < 0 || scene_.at(mean).image != "mean_bg.png")
    return fail("the meaning hint shows no panel");

  Board b;
  if (!readBoard(v, b)) return false;
  const Tile* pick = nullptr;
  for (const Tile& t : b.tiles)
    if (!pick && b.wrong(t)) pick = &t;
  if (!pick) return true;  // solved by the shuffle: nothing to search for
  auto [sx, sy] = items["btn_search_off.png"];
  // The second point is the search button, not a tile, and the call is marked free because this
  // hint must not use up a move.
  if (!twoTaps(pick->x, pick->y, sx, sy, v, true, "the search hint")) return false;
  if (scene_.find(byClass("FinishDlgLayer"), screenLayer(scene_)) >= 0) return true;
  Board after;
  if (!readBoard(v, after)) return false;
  // The old board's wanted characters still apply, as the verse is the same, so b can judge the
  // new tile on the picked cell.
  for (const Tile& t : after.tiles)
    if (t.col == pick->col && t.row == pick->row && b.wrong(t))
      return fail("the search hint left " + t.zi + " on a cell that wants " +
                  after.want[{t.col, t.row}]);
  return true;
}

bool Player::finish(const Verse& v, bool won, const std::string& button) {
  // No panel can be at this height, so the first dump never passes. Heights 600, 640, 640 pass on
  // the third, being unchanged and within 1 of 640.
  float lastY = -1e9f;
  auto landed = [&](const SceneDump& d) {
    if (!onScreen(d, "GameLayer")) return false;
    int dlg = d.find(byClass("FinishDlgLayer"), screenLayer(d));
    if (dlg < 0) return false;
    int panel = d.child(dlg, byImage("finish_bg.png"));
    if (panel < 0) return false;
    const float y = d.at(panel).y;
    const bool still = y == lastY && std::fabs(y - 640) < 1;
    lastY = y;
    return still;
  };
  if (!until(landed, "the result dialog", 2, 0.25)) return false;
  std::string error;
  // The rating dialog comes now and then when the panel has landed.
  if (!game_.dump({"wait 0.7"}, scene_, error)) return fail(error);
  int rating = scene_.find(byClass("SimpleDlgLayer"), screenLayer(scene_));
  if (rating >= 0) {
    auto items = menuItems(scene_, rating);
    // The first rating dialog of the run is declined and later ones accepted, so a run that meets
    // two of them covers both buttons.
    const std::string pick = ratingSeen_++ == 0 ? "goodmark_cancel.png" : "goodmark_ok.png";
    if (!items.count(pick)) return fail("the rating dialog has no " + pick);
    const std::string line = keys_
                                 ? (pick == "goodmark_ok.png" ? "key enter" : "key back")
                                 : "tap " + num(items[pick].first) + " " + num(items[pick].second);
    if (!game_.dump({line, "wait 0.1"}, scene_, error)) return fail(error);
    if (scene_.find(byClass("SimpleDlgLayer"), screenLayer(scene_)) >= 0)
      return fail("the rating dialog stays after " + pick);
  }
  // Looked up again because scene_ has been dumped anew, and node indices belong to the dump they
  // came from.
  const int dlg = scene_.find(byClass("FinishDlgLayer"), screenLayer(scene_));
  if (dlg < 0) return fail("the result dialog went away");
  if (won) {
    int title =
        scene_.find([&](const DumpNode& n) { return n.cls == "Label" && n.text == v.title; }, dlg);
    if (title < 0) return fail("the result dialog does not show the title \"" + v.title + "\"");
    if (scene_.find(byClass("wScrollLabel"), dlg) < 0)
      return fail("the result dialog shows no verse text");
    stars_ += static_cast<int>(scene_.findAll(byImage("starr1.png"), dlg).size());
  } else if (scene_.find(byClass("LabelAtlas"), dlg) < 0) {
    return fail("the lost dialog shows no count of wrong tiles");
  }
  auto items = menuItems(scene_, dlg);
  // The next button must be there after every win, even after the last pass, where the return
  // button is the one pressed.
  if (items.count("dlg_next_btn.png") != (won ? 1u : 0u))
    return fail(std::string("the next button is ") +
                (won ? "missing after a win" : "shown after a loss"));
  if (!items.count(button)) return fail("the result dialog has no " + button);
  // Enter is 下一首 after a win and 重来 after a loss; Escape is back.
  if (keys_) return send({button == "dlg_return_btn.png" ? "key back" : "key enter"});
  return tap(items[button].first, items[button].second);
}

bool Player::play(int chapters) {
  if (!enterGame()) return false;
  for (int chapter = 1; chapter <= chapters; ++chapter) {
    const auto& passes = verses_.chapter(chapter);
    if (passes.empty()) return fail("chapter " + std::to_string(chapter) + " has no verses");
    const auto started = std::chrono::steady_clock::now();
    const int starsBefore = stars_;
    // Only the first pass is opened from the list; the later ones are reached through the next
    // button of the result dialog.
    if (!openChapter(chapter) || !openFirstPass(chapter)) return false;
    if (chapter == 1 && !tutorial()) return false;
    const int n = static_cast<int>(passes.size());
    for (int pass = 1; pass <= n; ++pass) {
      const Verse& v = passes[static_cast<size_t>(pass - 1)];
      where_ = "at pass " + std::to_string(pass) + " of chapter " + std::to_string(chapter) + " (" +
               v.title + ")";
      if (!awaitBoard(v)) return false;
      if (chapter == 1 && pass == 2 && !keys_ && !useHints(v)) return false;
      if (pass == 3) {
        Board b;
        if (!readBoard(v, b)) return false;
        // Losing needs exchanges that place nothing. Two swapped tiles offer none, nor do three in
        // a ring: with B C A for A B C, every exchange puts one right. With B A D C for A B C D,
        // exchanging the first and third does.
        if (b.wrongCount() >= 4) {
          if (!lose(v) || !finish(v, false, "dlg_restart_btn.png") || !awaitBoard(v)) return false;
          ++lost_;
        }
      }
      // The last pass leaves by the return button, which leads to the verse list awaited after the
      // loop.
      if (!win(v) || !finish(v, true, pass < n ? "dlg_next_btn.png" : "dlg_return_btn.png"))
        return false;
      ++played_;
    }
    where_ = "after chapter " + std::to_string(chapter);
    // Going back from the list brings up the chapter select, where the next openChapter, or the
    // final check, expects to be.
    if (!arrive("ListLayer", "the verse list") || !send({"key back"})) return false;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    log_ << "ppl_player: chapter " << chapter << " done, " << n << " passes in " << num(seconds)
         << " s, " << stars_ - starsBefore << " stars" << std::endl;
  }
  where_ = "after chapter " + std::to_string(chapters);
  return arrive("SelectPassLayer", "the chapter select");
}

}  // namespace pplplayer
