// The crossword player's walk. Cells are found in the dump by class and turned into grid places by
// the board's layout (68 points a column from x 49, 65 a row from y 597); a solved cell shows its
// character, a typed one its letter; the selected one carries the focus frame.
#include "TzPlayer.h"

#include <chrono>
#include <cmath>

namespace tzplayer {

using xxlplayer::byClass;
using xxlplayer::byImage;
using xxlplayer::DumpNode;
using xxlplayer::menuItems;
using xxlplayer::num;
using xxlplayer::onScreen;
using xxlplayer::Pace;
using xxlplayer::SceneDump;
using xxlplayer::screenLayer;
using xxlplayer::tapLine;

namespace {

// Places run from 0 to kGrid - 1 both ways; swipe wraps round at this size.
constexpr int kGrid = 10;

// Counts bytes: a Chinese character takes three in UTF-8, a typed letter one and an empty cell
// none.
bool solved(const std::string& text) { return text.size() == 3; }

std::string place(std::pair<int, int> p) {
  return "(" + std::to_string(p.first) + "," + std::to_string(p.second) + ")";
}

}  // namespace

// Reads the dump already held in scene_ and asks the game for nothing, so callers must refresh
// scene_ first to see the effect of what they sent. Off the game screen the board comes back empty
// with dialog at -1.
TzPlayer::Board TzPlayer::readBoard() const {
  Board b;
  const SceneDump& d = scene_;
  if (!onScreen(d, "TZ_GameLayer")) return b;
  const int layer = screenLayer(d);
  auto labelOf = [&d](int node) {
    const int l = d.child(node, [](const DumpNode& n) { return n.cls == "Label" && n.visible; });
    return l >= 0 ? d.at(l).text : std::string();
  };
  for (int i : d.findAll(byClass("ChengYu_Box"), layer)) {
    const DumpNode& n = d.at(i);
    Cell c;
    c.x = n.x;
    c.y = n.y;
    c.text = labelOf(i);
    c.selected = d.child(i, byImage("sel_box.png")) >= 0;
    // Inverts the layout and rounds to the nearest place: a box at x 185, y 727 gives (185 - 49) /
    // 68 = 2 and (727 - 597) / 65 = 2, so place (2,2). Rounding absorbs small offsets.
    b.cells[{static_cast<int>(std::lround((n.x - 49) / 68)),
             static_cast<int>(std::lround((n.y - 597) / 65))}] = c;
  }
  for (int i : d.findAll(byClass("TZ_Box"), layer)) {
    const std::string letter = labelOf(i);
    if (letter.size() == 1) b.keys[letter[0]] = {d.at(i).x, d.at(i).y};
  }
  b.dialog = d.find(byClass("TZ_FinishDlgLayer"), layer);
  b.buttons = menuItems(d, layer);
  // The score is recognised by its tag alone; without such a node the text stays empty.
  const int score = d.child(layer, [](const DumpNode& n) { return n.tag == 10; });
  if (score >= 0) b.score = d.at(score).text;
  return b;
}

bool TzPlayer::look() {
  std::string error;
  if (!game_.dump({}, scene_, error)) return fail(error);
  return true;
}

// The check looks at its argument and, through readBoard, at scene_, so both must be the same
// dump.
bool TzPlayer::awaitBoard(int p) {
  const CrosswordAnswer& a = answers_.crossword(p);
  auto ready = [&](const SceneDump& d) {
    if (!onScreen(d, "TZ_GameLayer")) return false;
    Board b = readBoard();
    // Equal counts here and every expected place found below together mean that the cells are
    // exactly those of the file, with none left over from another crossword. All 26 keys must be
    // there too, since solving looks keys up with at().
    if (b.dialog >= 0 || b.cells.size() != a.letters.size() || b.keys.size() != 26) return false;
    for (const auto& [pos, letter] : a.letters)
      if (!b.cells.count(pos)) return false;
    return true;
  };
  return until(ready, "the board of crossword " + std::to_string(p), {0.1, 0.25});
}

// Sends the whole solution as one batch worked out from the single board `b`, without looking in
// between. `b` must hold every cell of crossword p and a key for each letter, which awaitBoard has
// established. A cell with a typed letter is typed again; one already showing its character, after
// a tip for instance, is skipped.
bool TzPlayer::solveByTaps(int p, const Board& b) {
  std::vector<std::string> cmds;
  for (const auto& [pos, letter] : answers_.crossword(p).letters) {
    const Cell& c = b.cells.at(pos);
    if (solved(c.text)) continue;
    cmds.push_back(tapLine(c.x, c.y));
    auto k = b.keys.at(letter);
    cmds.push_back(tapLine(k.first, k.second));
  }
  std::string error;
  if (!game_.send(cmds, error)) return fail(error);
  return true;
}

// `direction` indexes the tables below: 0 right, 1 left, 2 up, 3 down. Rows count upwards, so up
// adds one to the row. The cell that should take the focus is worked out before the drag and
// compared with the dump taken after it.
bool TzPlayer::swipe(int p, int direction) {
  const int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
  const char* names[] = {"right", "left", "up", "down"};
  Board b = readBoard();
  std::pair<int, int> from{-1, -1};
  for (const auto& [pos, c] : b.cells)
    if (c.selected) from = pos;
  if (from.first < 0) return fail("no cell is selected");
  std::pair<int, int> want = from;
  // Expects the focus on the nearest cell in that direction, skipping gaps and wrapping at the
  // edge: from column 8 to the right, k = 1 tries column 9 and k = 2 tries (8 + 2 + 10) % 10 = 0.
  // Adding kGrid keeps the remainder from going negative. At k = 10 the search is back at the
  // starting cell, so a cell alone in its line is expected to keep the focus.
  for (int k = 1; k <= kGrid; ++k) {
    const std::pair<int, int> at{(from.first + dx[direction] * k + kGrid) % kGrid,
                                 (from.second + dy[direction] * k + kGrid) % kGrid};
    if (b.cells.count(at)) {
      want = at;
      break;
    }
  }
  // The swipe starts on a free place of the grid, so no cell takes the touch.
  std::pair<int, int> start{-1, -1};
  for (int x = 0; x < kGrid && start.first < 0; ++x)
    for (int y = 0; y < kGrid && start.first < 0; ++y)
      if (!b.cells.count({x, y})) start = {x, y};
  // The reverse of the conversion in readBoard, from a grid place back to points.
  const float sx = 68.0f * start.first + 49, sy = 65.0f * start.second + 597;
  std::string error;
  if (!game_.dump({"drag " + num(sx) + " " + num(sy) + " " + num(sx + 80.0f * dx[direction]) + " " +
                   num(sy + 80.0f * dy[direction]) + " 0.2"},
                  scene_, error))
    return fail(error);
  // The drag's dump has replaced scene_, so the board must be read anew before the focus is
  // checked.
  b = readBoard();
  if (!b.cells.count(want) || !b.cells.at(want).selected)
    return fail("a swipe " + std::string(names[direction]) + " from " + place(from) +
                " did not select " + place(want));
  ++swipes_;
  return true;
}

// Each step takes a fresh dump and does one thing: it types into the selected cell if that lacks
// its letter, otherwise it taps the first unfinished cell. Where the focus goes after a letter is
// left to the game and seen in the next step's dump. The result dialog ends the loop with success.
bool TzPlayer::solveByFocus(int p) {
  const CrosswordAnswer& a = answers_.crossword(p);
  // Bounds the loop so that a focus going in circles ends in a failure: 20 cells allow 160 steps.
  for (int step = 0; step < 8 * static_cast<int>(a.letters.size()); ++step) {
    if (!look()) return false;
    Board b = readBoard();
    if (b.dialog >= 0) return true;
    // Swipes fall on steps 3, 9, 15 and 21, going right, left, up and down, and then start over
    // with right at step 27. The board is read again afterwards because a swipe moves the focus
    // and renews scene_.
    if (step % 6 == 3 && !swipe(p, step / 6 % 4)) return false;
    b = readBoard();
    std::pair<int, int> sel{-1, -1};
    for (const auto& [pos, c] : b.cells)
      if (c.selected) sel = pos;
    if (sel.first < 0) return fail("no cell is selected");
    const Cell& c = b.cells.at(sel);
    const char want = a.letters.at(sel);
    std::string error;
    if (!solved(c.text) && c.text != std::string(1, want)) {
      auto k = b.keys.at(want);
      if (!game_.send({tapLine(k.first, k.second)}, error)) return fail(error);
      continue;
    }
    // The focus rests on a finished cell: go to one still to fill.
    bool moved = false;
    for (const auto& [pos, other] : b.cells) {
      if (solved(other.text) || other.text == std::string(1, a.letters.at(pos))) continue;
      if (!game_.send({tapLine(other.x, other.y)}, error)) return fail(error);
      moved = true;
      break;
    }
    if (!moved) return fail("every cell holds its letter, yet the crossword is not finished");
  }
  return fail("following the focus did not finish the crossword");
}

// Needs a board with at least one empty cell, so play calls it before solving. The character it
// reveals is then skipped by both ways of solving.
bool TzPlayer::useTip(int p) {
  if (!look()) return false;
  const Board b = readBoard();
  for (const auto& [pos, c] : b.cells) {
    if (!c.text.empty()) continue;
    auto tip = b.buttons.find("tz/btn_tip_on.png");
    if (tip == b.buttons.end()) return fail("there is no tip button");
    // Taken before the tap, because the dump below overwrites scene_; the tip must cost exactly 2,
    // say 100 down to 98.
    const int before = std::atoi(b.score.c_str());
    std::string error;
    if (!game_.dump({tapLine(c.x, c.y), tapLine(tip->second.first, tip->second.second)}, scene_,
                    error))
      return fail(error);
    const Board after = readBoard();
    if (!solved(after.cells.at(pos).text))
      return fail("the tip did not reveal the character of " + place(pos));
    if (std::atoi(after.score.c_str()) != before - 2)
      return fail("the tip took the score from " + std::to_string(before) + " to " + after.score);
    ++tips_;
    return true;
  }
  return fail("no empty cell for a tip");
}

// A restarted game begins at the start menu and needs the whole walk through the menus; after the
// return button or the back key only the crossword itself is opened again. The counts from
// openLevel are not needed here.
bool TzPlayer::backToCrossword(int p, int chapter, int level, bool fromStart) {
  if (fromStart && (!enterGame("tzstart1.png", "the crossword button") || !openChapter(chapter)))
    return false;
  int levels = 0, open = 0;
  return openLevel(chapter, level, levels, open) && awaitBoard(p);
}

// Types two correct letters, leaves in the given way, comes back and compares both cells. On
// success the board of crossword p is up again, so play can carry on solving it.
bool TzPlayer::leaveHalfway(int p, int chapter, int level, Way way) {
  const CrosswordAnswer& a = answers_.crossword(p);
  if (!look()) return false;
  Board b = readBoard();
  // Two letters solve no idiom, so the crossword stays unfinished and nothing new opens.
  std::map<std::pair<int, int>, std::string> typed;
  std::vector<std::string> cmds;
  for (const auto& [pos, c] : b.cells) {
    // Takes the first two cells in map order, by column and then row.
    if (typed.size() == 2) break;
    const char letter = a.letters.at(pos);
    typed[pos] = std::string(1, letter);
    cmds.push_back(tapLine(c.x, c.y));
    cmds.push_back(tapLine(b.keys.at(letter).first, b.keys.at(letter).second));
  }
  std::string error;
  // A dump rather than a plain send, because the return button is looked up in the resulting
  // scene_.
  if (!game_.dump(cmds, scene_, error)) return fail(error);
  const char* how[] = {"the return button", "the back key", "stopping the game"};
  switch (way) {
    case Way::ReturnButton: {
      const Board now = readBoard();
      auto back = now.buttons.find("tz/returnBtn.png");
      if (back == now.buttons.end()) return fail("there is no return button");
      if (!tap(back->second.first, back->second.second)) return false;
      break;
    }
    case Way::BackKey:
      if (!game_.send({"key back"}, error)) return fail(error);
      break;
    case Way::Stop: {
      // The new process gets nothing from the old one but the data directory, so the letters can
      // only come back from what was stored there.
      const int rc = game_.stop();
      if (rc != 0) return fail("the game stopped with " + game_.endReason() + ", not status 0");
      if (!restart_(error)) return fail("restarting: " + error);
      break;
    }
  }
  if (!backToCrossword(p, chapter, level, way == Way::Stop)) return false;
  b = readBoard();
  for (const auto& [pos, letter] : typed)
    if (b.cells.at(pos).text != letter)
      return fail(std::string("after leaving by ") + how[static_cast<int>(way)] + ", cell " +
                  place(pos) + " shows \"" + b.cells.at(pos).text + "\" instead of " + letter);
  // Also picks the next way of leaving in play, so the three ways take turns.
  ++halfway_;
  return true;
}

bool TzPlayer::finish(int p, bool chapterEnd, bool gameEnd, const std::string& button) {
  // A value no panel can have, so the first sighting never counts as standing still.
  float lastX = -1e9f;
  // The panel waits 1.5 s, then slides in from the left to the middle.
  auto landed = [&](const SceneDump& d) {
    if (!onScreen(d, "TZ_GameLayer")) return false;
    const int dlg = d.find(byClass("TZ_FinishDlgLayer"), screenLayer(d));
    if (dlg < 0) return false;
    const int panel = d.child(dlg, byImage("finish_bg.png"));
    if (panel < 0) return false;
    const float x = d.at(panel).x;
    // Both conditions matter: the same x in two dumps running shows that the panel has stopped,
    // and being within a point of 360 that it stopped in the middle rather than waiting outside
    // before its slide.
    const bool still = x == lastX && std::fabs(x - 360) < 1;
    lastX = x;
    return still;
  };
  if (!until(landed, "the result dialog of crossword " + std::to_string(p), {1.8, 0.25}))
    return false;
  const SceneDump& d = scene_;
  const int dlg = d.find(byClass("TZ_FinishDlgLayer"), screenLayer(d));
  auto items = menuItems(d, dlg);
  // A chapter's last crossword offers a single button and a note, which differs for the last
  // chapter; any other offers return and next.
  if (chapterEnd) {
    const char* note = gameEnd ? "finsh_all_txt.png" : "finsh_low_stage_txt.png";
    if (items.size() != 1 || !items.count("high_stage_btn.png"))
      return fail("the result dialog at the end of a chapter shows " + xxlplayer::join(items));
    if (d.find(byImage(note), dlg) < 0)
      return fail(std::string("the dialog does not show ") + note);
  } else if (items.size() != 2 || !items.count("return_btn.png") || !items.count("next_btn.png")) {
    return fail("the result dialog shows " + xxlplayer::join(items));
  }
  // `button` must be one of those just checked, since indexing the map with another name would
  // give the point (0,0).
  auto [x, y] = items[button];
  return tap(x, y);
}

// Walks chapter by chapter, with p counting crosswords across all of them. Each one is awaited,
// perhaps left halfway, perhaps given a tip, then solved and its dialog pressed away. `where_` is
// kept up to date with the place reached.
bool TzPlayer::play(int last) {
  if (!enterGame("tzstart1.png", "the crossword button")) return false;
  int p = 0;
  const Way ways[] = {Way::ReturnButton, Way::BackKey, Way::Stop};
  for (int chapter = 1; chapter <= kChapters; ++chapter) {
    const auto started = std::chrono::steady_clock::now();
    where_ = "on the chapter select";
    if (!openChapter(chapter)) return false;
    int levels = 0, open = 0;
    where_ = "on the pages of chapter " + std::to_string(chapter);
    if (!openLevel(chapter, 1, levels, open)) return false;
    // With no progress stored, only the first crossword of a newly reached chapter may be open;
    // this also checks that the previous chapter's end opened nothing more.
    if (levels != kChapterSizes[chapter - 1] || open != 1)
      return fail(std::to_string(open) + " of " + std::to_string(levels) +
                  " crosswords are open where only the first of " +
                  std::to_string(kChapterSizes[chapter - 1]) + " should be");
    for (int level = 1; level <= levels; ++level) {
      ++p;
      where_ = "at crossword " + std::to_string(p) + " (chapter " + std::to_string(chapter) +
               ", crossword " + std::to_string(level) + " of " + std::to_string(levels) + ")";
      if (!awaitBoard(p)) return false;
      // The extras run on different cycles: leaving at 7, 23, 39, a tip at 3, 8, 13 and solving by
      // focus at 2, 9, 16. They can meet: crossword 23 gets all three, in this order, as the tip
      // and the solving need the board that leaveHalfway returns to.
      if (p % 16 == 7 && !leaveHalfway(p, chapter, level, ways[halfway_ % 3])) return false;
      if (p % 5 == 3 && !useTip(p)) return false;
      if (p % 7 == 2) {
        if (!solveByFocus(p)) return false;
      } else if (!look() || !solveByTaps(p, readBoard())) {
        return false;
      }
      const bool chapterEnd = level == levels;
      // After a chapter's first crossword the walk goes back to the pages, so that the number of
      // open crosswords can be seen to grow from 1 to 2.
      const bool toPages = level == 1 && !chapterEnd;
      if (!finish(p, chapterEnd, chapterEnd && chapter == kChapters,
                  chapterEnd ? "high_stage_btn.png"
                  : toPages  ? "return_btn.png"
                             : "next_btn.png"))
        return false;
      ++played_;
      // The screen to expect depends on the button just pressed: the chapter select, the pages or
      // the next board.
      if (p == last)
        return arrive(chapterEnd ? "SelectPassLayer"
                      : toPages  ? "LevelView"
                                 : "TZ_GameLayer",
                      "the screen after the last crossword");
      // Opening crossword 2 from the pages stands in for the next button, so the following round
      // finds its board either way.
      if (toPages) {
        int shown = 0;
        if (!openLevel(chapter, 2, shown, open)) return false;
        if (open != 2) return fail(std::to_string(open) + " crosswords are open instead of 2");
      }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    log_ << "tz_player: chapter " << chapter << " done, " << levels << " crosswords in "
         << num(static_cast<float>(seconds)) << " s (" << played_ << " in all)" << std::endl;
  }
  where_ = "after the last crossword";
  return arrive("SelectPassLayer", "the chapter select");
}

}  // namespace tzplayer
