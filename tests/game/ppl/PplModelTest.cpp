// The PPL rules without a screen: verse rows into lines, board geometry, pre-placed tiles, the
// scramble and its bonus tiles, correctness on characters, bonus effects and their chaining, the
// auto-fix, stars and the unlock.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "ppl/QiPan.h"
#include "ppl/ShiCi.h"

namespace {

const std::vector<std::string> kMarks = {"。", "，", "？", "！"};

ShiCi verse(const std::string& content, const std::string& title = "t") {
  PoemTableRow row;
  row.title = title;
  row.content = content;
  ShiCi s;
  s.parseRow(row);
  return s;
}

// A random source that leaves every shuffle as it is.
long identity() { return 0; }

// A fixed pseudo-random sequence, the same in every run.
struct Sequence {
  unsigned long x = 12345;
  long operator()() {
    x = x * 6364136223846793005ul + 1442695040888963407ul;
    return static_cast<long>((x >> 33) & 0x7fffffff);
  }
};

// What the board reported, sorted by kind.
struct Tally {
  std::vector<std::string> sounds;
  std::vector<std::pair<int, BOX_STATE>> bonuses;
  int praise = 0;
  explicit Tally(const ppl::Events& events) {
    for (const ppl::Event& e : events) {
      if (e.kind == ppl::Event::Sound) sounds.push_back(e.sound);
      if (e.kind == ppl::Event::Bonus) bonuses.emplace_back(e.tile, e.bonus);
      praise += e.kind == ppl::Event::Praise;
    }
  }
  long count(const std::string& sound) const {
    return std::count(sounds.begin(), sounds.end(), sound);
  }
};

struct Board {
  ShiCi shici;
  QiPan pan;
  explicit Board(const std::string& content) : shici(verse(content)) {
    pan.initByShici(shici);
    pan.makeTiles(shici, kMarks);
  }
  // Every character tile scrambled, in the shuffle the source gives.
  void scramble(const ppl::Random& rnd = identity, const std::vector<int>& preplaced = {}) {
    pan.putZi(preplaced, rnd);
  }
  int tileOf(const std::string& zi) const {
    for (int i = 0; i < pan.tileCount(); ++i)
      if (pan.tiles[i].zi == zi) return i;
    return -1;
  }
  // Stands each listed tile on the given cell (the caller keeps the board a permutation).
  void place(const std::vector<std::tuple<int, int, int>>& tileColRow) {
    for (auto [t, c, r] : tileColRow) pan.putOneZi(c, r, t);
  }
};

}  // namespace

TEST(PplVerse, LinesKeepWholeCharactersAndMalformedRowsAreCutWithOneLine) {
  struct Case {
    const char* name;
    std::string content;
    std::vector<std::string> lines;
    bool reported;
  };
  const std::vector<Case> cases = {
      {"well formed", "床前明月光，|疑是地上霜。", {"床前明月光，", "疑是地上霜。"}, false},
      {"line of ten", "一二三四五六七八九十", {"一二三四五六七八九"}, true},
      {"nine lines",
       "一|二|三|四|五|六|七|八|九",
       {"一", "二", "三", "四", "五", "六", "七", "八"},
       true},
      {"ascii inside", "春a眠", {"春眠"}, true},
      {"cut last character", std::string("春眠") + std::string("\xe6\x99", 2), {"春眠"}, true},
      {"empty line", "春眠||晓", {"春眠", "", "晓"}, false},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    const ShiCi s = verse(c.content, "题");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(s.lines, c.lines) << c.name;
    EXPECT_EQ(s.lineCount, static_cast<int>(c.lines.size())) << c.name;
    if (c.reported) {
      EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.name << ": " << err;
      EXPECT_NE(err.find("题"), std::string::npos) << c.name;
    } else {
      EXPECT_EQ(err, "") << c.name;
    }
  }
  EXPECT_EQ(ppl::splitZi("白日依山尽").size(), 5u);
}

TEST(PplVerse, AnEmptyVerseGivesAnEmptySolvedBoard) {
  Board b("");
  b.scramble();
  ppl::Events ev;
  EXPECT_EQ(b.pan.rowNum, 0);
  EXPECT_EQ(b.pan.tileCount(), 0);
  EXPECT_EQ(b.pan.scrambledNum, 0);
  EXPECT_TRUE(b.pan.isSolved(b.pan.checkResult(ev, true)));
  EXPECT_TRUE(b.pan.solvedNow());
}

TEST(PplBoard, GeometryByLinesAndColumns) {
  struct Case {
    int lines, cols;
    float x0, colPitch, y0, rowPitch, scaleY;
  };
  const std::vector<Case> cases = {
      {4, 7, 130, 87, 373, 87, 1.0f},   // the first line at y 634
      {8, 5, 220, 87, 187, 75, 0.88f},  // rows up to 712
      {2, 9, 45, 75, 463, 87, 1.0f},   {7, 4, 265, 87, 232, 75, 0.88f},
      {6, 8, 85, 87, 283, 87, 1.0f},
  };
  for (const Case& c : cases) {
    std::string content;
    for (int l = 0; l < c.lines; ++l) {
      if (l) content += "|";
      for (int k = 0; k < c.cols; ++k) content += "字";
    }
    Board b(content);
    const std::string name = std::to_string(c.lines) + "x" + std::to_string(c.cols);
    ASSERT_EQ(b.pan.rowNum, c.lines) << name;
    ASSERT_EQ(b.pan.colNum, c.cols) << name;
    EXPECT_FLOAT_EQ(b.pan.getPosByIndex(0, 0).x, c.x0) << name;
    EXPECT_FLOAT_EQ(b.pan.getPosByIndex(1, 0).x - c.x0, c.colPitch) << name;
    EXPECT_FLOAT_EQ(b.pan.getPosByIndex(0, 0).y, c.y0) << name;
    if (c.lines > 1) {
      EXPECT_FLOAT_EQ(b.pan.getPosByIndex(0, 1).y - c.y0, c.rowPitch) << name;
    }
    EXPECT_FLOAT_EQ(ppl::tileScaleY(c.lines), c.scaleY) << name;
  }
  Board four("一二三四五六七|一二三四五六七|一二三四五六七|一二三四五六七");
  EXPECT_FLOAT_EQ(four.pan.getPosByIndex(6, 0).x, 652);
  EXPECT_FLOAT_EQ(four.pan.getPosByIndex(0, 3).y, 634);
  Board eight("一二三四五|一|一|一|一|一|一|一");
  EXPECT_FLOAT_EQ(eight.pan.getPosByIndex(0, 7).y, 712);
  EXPECT_FLOAT_EQ(eight.pan.getPosByIndex(4, 0).x, 568);
}

TEST(PplBoard, TilesInReadingOrderFirstLineOnTopPunctuationFixed) {
  Board b("白日依，|山尽。");
  ASSERT_EQ(b.pan.tileCount(), 7);
  EXPECT_EQ(b.pan.tiles[0].zi, "白");
  EXPECT_EQ(b.pan.tiles[0].row, 1);  // first line, top row
  EXPECT_EQ(b.pan.tiles[4].zi, "山");
  EXPECT_EQ(b.pan.tiles[4].row, 0);
  EXPECT_EQ(b.pan.tiles[3].type, BOX_TYPE_PUNCT);
  EXPECT_EQ(b.pan.tiles[6].type, BOX_TYPE_PUNCT);
  EXPECT_EQ(b.pan.answers[0][2], "");  // the short line leaves a cell that never matches
  b.scramble(Sequence());
  EXPECT_EQ(b.pan.scrambledNum, 5);
  for (int p : {3, 6}) {
    EXPECT_EQ(b.pan.tiles[p].col, p == 3 ? 3 : 2);
    EXPECT_EQ(b.pan.tiles[p].state, BOX_STATE_NORMAL);
    ppl::Events ev;
    EXPECT_EQ(b.pan.checkInPan(p, ev, true), 1);
    // The auto-fix never moves it.
    EXPECT_EQ(b.pan.findOkZiPartner(b.pan.tiles[p].col, b.pan.tiles[p].row), -1);
  }
}

TEST(PplBoard, PreplacedTilesByChapterAndSize) {
  struct Case {
    int chars, chapter, k;
  };
  const std::vector<Case> cases = {{10, 1, 1}, {10, 2, 1}, {10, 3, 2}, {10, 4, 2},
                                   {1, 3, 1},  {0, 1, 0},  {11, 1, 2}, {11, 2, 2},
                                   {11, 3, 5}, {20, 1, 5}, {28, 2, 7}, {28, 4, 14}};
  for (const Case& c : cases)
    EXPECT_EQ(ppl::preplacedCount(c.chars, c.chapter), c.k)
        << c.chars << " in chapter " << c.chapter;

  Board b("白日依山尽，|黄河入海流。|欲穷千里目，|更上一层楼。");
  const std::vector<int> ok = b.pan.genOkZiList(3, Sequence());
  EXPECT_EQ(ok.size(), 10u);
  EXPECT_EQ(std::set<int>(ok.begin(), ok.end()).size(), ok.size());
  for (int t : ok) EXPECT_EQ(b.pan.tiles[t].type, BOX_TYPE_CHAR);
  b.scramble(Sequence(), ok);
  for (int t : ok) {
    EXPECT_EQ(b.pan.tiles[t].state, BOX_STATE_OK);
    EXPECT_EQ(b.pan.answers[b.pan.tiles[t].row][b.pan.tiles[t].col], b.pan.tiles[t].zi);
  }
  EXPECT_EQ(b.pan.scrambledNum, 10);
}

TEST(PplBoard, BonusTilesAtTheSixthTwelfthAndTwentiethScrambledTile) {
  struct Case {
    int scrambled;
    std::vector<BOX_STATE> bonuses;  // in scrambling order
  };
  const std::vector<Case> cases = {
      {5, {}},
      {6, {BOX_STATE_YIZI}},
      {11, {BOX_STATE_YIZI}},
      {12, {BOX_STATE_YIZI, BOX_STATE_SHUZI}},
      {19, {BOX_STATE_YIZI, BOX_STATE_SHUZI}},
      {20, {BOX_STATE_YIZI, BOX_STATE_SHUZI, BOX_STATE_SHIZI}},
  };
  const std::string pool = "甲乙丙丁戊己庚辛壬癸子丑寅卯辰巳午未申酉戌亥";
  for (const Case& c : cases) {
    std::string content;
    for (int i = 0; i < c.scrambled; ++i)
      content += (i && i % 7 == 0 ? "|" : "") + pool.substr(3 * i, 3);
    Board b(content);
    b.scramble(Sequence());
    EXPECT_EQ(b.pan.scrambledNum, c.scrambled);
    std::vector<BOX_STATE> got;
    for (const ppl::Tile& t : b.pan.tiles)
      if (t.state != BOX_STATE_NORMAL) got.push_back(t.state);
    EXPECT_EQ(got, c.bonuses) << c.scrambled << " scrambled";
    // Shuffled among their own cells: each home cell holds exactly one tile.
    std::set<std::pair<int, int>> cells;
    for (const ppl::Tile& t : b.pan.tiles) cells.emplace(t.col, t.row);
    EXPECT_EQ(static_cast<int>(cells.size()), b.pan.tileCount());
    for (int i = 0; i < b.pan.tileCount(); ++i)
      EXPECT_EQ(b.pan.tileAt(b.pan.tiles[i].col, b.pan.tiles[i].row), i);
  }
}

TEST(PplBoard, TheStartCheckLocksTilesThatLandRightBonusesSilently) {
  Board b("甲乙丙丁戊己庚");  // 7 scrambled: the sixth carries the row bonus
  b.scramble(identity);       // every tile on its own cell
  ASSERT_EQ(b.pan.tiles[5].state, BOX_STATE_YIZI);
  ppl::Events ev;
  int locked = 0;
  EXPECT_EQ(b.pan.checkResultForInit(locked, ev), 7);
  EXPECT_EQ(locked, 7);
  EXPECT_EQ(b.pan.tiles[5].state, BOX_STATE_OK);
  const Tally t(ev);
  EXPECT_TRUE(t.sounds.empty());
  EXPECT_TRUE(t.bonuses.empty());
  EXPECT_EQ(t.praise, 0);
}

TEST(PplBoard, RepeatedCharactersAreRightOnEitherCell) {
  Board b("月甲月乙");
  b.scramble(identity);
  const int first = 0, second = 2;
  b.place({{first, 2, 0}, {second, 0, 0}});  // the two 月 trade cells
  ppl::Events ev;
  EXPECT_EQ(b.pan.checkResult(ev, true), 4);
  EXPECT_EQ(b.pan.tiles[first].state, BOX_STATE_OK);
  EXPECT_EQ(b.pan.tiles[second].state, BOX_STATE_OK);
  const Tally t(ev);
  EXPECT_EQ(t.count("ok.mp3"), 4);
  EXPECT_EQ(t.praise, 4);
}

// Two lines of seven: the sixth tile (六, top row) carries the row bonus, the twelfth (百, bottom
// row) the column bonus. With the two rows swapped wholesale, one exchange that puts 六 home
// solves the top row through the bonus, which brings 百 home, whose column bonus fires in turn.
TEST(PplBoard, ARowBonusSolvesItsRowWithoutMovesAndChainsIntoAColumnBonus) {
  Board b("一二三四五六七|八九十百千万亿");
  b.scramble(identity);
  ASSERT_EQ(b.pan.tiles[5].state, BOX_STATE_YIZI);
  ASSERT_EQ(b.pan.tiles[11].state, BOX_STATE_SHUZI);
  for (int c = 0; c < 7; ++c) b.place({{c, c, 0}, {7 + c, c, 1}});
  b.pan.exchange(5, 12);  // the player's exchange: 六 and 万 both home
  ppl::Events ev;
  b.pan.checkResult(ev, true);
  // One pass settles the board: the tiles the bonuses brought in are locked by the passes they run.
  EXPECT_TRUE(b.pan.solvedNow());
  for (const ppl::Tile& t : b.pan.tiles) EXPECT_EQ(t.state, BOX_STATE_OK) << t.zi;
  const Tally t(ev);
  ASSERT_EQ(t.bonuses.size(), 2u);
  EXPECT_EQ(t.bonuses[0], std::make_pair(5, BOX_STATE_YIZI));
  EXPECT_EQ(t.bonuses[1], std::make_pair(11, BOX_STATE_SHUZI));
  EXPECT_EQ(t.count("spec.mp3"), 2);
  // Every other tile locks once with its own sound and praise; a bonus after which the verse is
  // solved gives none.
  EXPECT_EQ(t.count("ok.mp3"), 12);
  EXPECT_EQ(t.praise, 12);
  // The row sweep plays at the bonus tile's own cell.
  for (const ppl::Event& e : ev)
    if (e.kind == ppl::Event::Bonus && e.tile == 5) {
      EXPECT_FLOAT_EQ(e.at.x, b.pan.getPosByIndex(5, 1).x);
      EXPECT_FLOAT_EQ(e.at.y, b.pan.getPosByIndex(5, 1).y);
    }
}

TEST(PplBoard, ACrossBonusSolvesItsRowAndItsColumn) {
  // 21 scrambled tiles: the twentieth (酉, bottom row of 3 lines of 7) carries the cross.
  Board b("甲乙丙丁戊己庚|辛壬癸子丑寅卯|辰巳午未申酉戌");
  b.scramble(identity);
  const int cross = b.tileOf("酉");
  ASSERT_EQ(b.pan.tiles[cross].state, BOX_STATE_SHIZI);
  // Rotate every column by one row, then bring 酉 home by hand.
  for (int c = 0; c < 7; ++c) b.place({{c, c, 0}, {7 + c, c, 2}, {14 + c, c, 1}});
  const int onHome = b.pan.tileAt(5, 0);
  b.pan.exchange(cross, onHome);
  ppl::Events ev;
  b.pan.checkInPan(cross, ev, true);
  for (int c = 0; c < 7; ++c) EXPECT_EQ(b.pan.tiles[b.pan.tileAt(c, 0)].zi, b.pan.answers[0][c]);
  for (int r = 0; r < 3; ++r) EXPECT_EQ(b.pan.tiles[b.pan.tileAt(5, r)].zi, b.pan.answers[r][5]);
  const Tally t(ev);
  ASSERT_FALSE(t.bonuses.empty());
  EXPECT_EQ(t.bonuses[0], std::make_pair(cross, BOX_STATE_SHIZI));
}

TEST(PplBoard, TheAutoFixLeavesARepeatedCharacterThatIsAlreadyRight) {
  // 风 twice: one already right on its cell, one far off. Fixing the empty 风 cell takes the one
  // that is wrong, not the one that is right.
  Board b("风甲乙|丙丁风");
  b.scramble(identity);
  const int rightOne = 0, offOne = 5;
  // 风(5) on 丙's cell, 丙 on the second 风 cell.
  b.place({{offOne, 0, 0}, {3, 2, 0}});
  ppl::Events ev;
  EXPECT_TRUE(b.pan.findOkZi(2, 0, ev));
  EXPECT_EQ(b.pan.tileAt(0, 1), rightOne);
  EXPECT_EQ(b.pan.tileAt(2, 0), offOne);
  EXPECT_EQ(b.pan.tileAt(0, 0), 3);
  // A cell whose tile is locked, or whose character is nowhere else, is left alone.
  b.pan.tiles[offOne].state = BOX_STATE_OK;
  EXPECT_FALSE(b.pan.findOkZi(2, 0, ev));
}

TEST(PplScore, StarsByMovesLeft) {
  struct Case {
    int total, left, stars;
  };
  const std::vector<Case> cases = {{12, 4, 3}, {13, 4, 2}, {13, 1, 0}, {0, 0, 0},  {12, 3, 2},
                                   {12, 2, 2}, {12, 1, 1}, {12, 0, 0}, {13, 6, 3}, {13, 5, 2},
                                   {13, 3, 1}, {13, 2, 1}, {20, 0, 0}, {5, 5, 3}};
  for (const Case& c : cases)
    EXPECT_EQ(ppl::starsFor(c.total, c.left), c.stars) << c.total << "/" << c.left;
}
