// The crossword's rules without a scene: building from a file, letters, focus, swipes, the saved
// strings and the scoring rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tz/TZ_Crossword.h"

namespace {

// Plays crosswords through tz::Crossword alone. Most tests make a Board, which turns Rows into the
// keyed entries of a crossword file and hands them to Crossword::build; they then press letters by
// grid position and look at solved idioms, locks, focus or the saved strings. Their usual
// crossword is kSmall, whose idiom down crosses the two across at (3,5) and (3,2). The last test
// takes the built dictionaries from disk instead and solves them with their own initials.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// One idiom as the file holds it, as plain strings: pos has an "x,y" pair for each character,
// split by semicolons, ori is "1" for an idiom running down, and sm has one initial for each
// character.
struct Row {
  std::string term, mean, pos, ori, sm;
};

// Keys count idioms from 1 while rows count from 0: with p at 7, rows[0] becomes "term7_1",
// "mean7_1" and so on. ciNum is the number of rows, whether or not they can be played.
eng::ValueMap fileOf(int p, const std::vector<Row>& rows) {
  eng::ValueMap m;
  auto put = [&m](const std::string& key, const std::string& v) { m[key].v = v; };
  put("ciNum" + std::to_string(p), std::to_string(rows.size()));
  for (size_t n = 1; n <= rows.size(); ++n) {
    const std::string s = std::to_string(p) + "_" + std::to_string(n);
    const Row& r = rows[n - 1];
    // An empty term leaves the key out altogether, so a row can stand for an entry the file lacks
    // while ciNum still counts it.
    if (!r.term.empty()) put("term" + s, r.term);
    put("mean" + s, r.mean);
    put("pos" + s, r.pos);
    put("ori" + s, r.ori);
    put("sm" + s, r.sm);
  }
  return m;
}

// Row 5 across, column 3 down from its last cell, row 2 across ending on that idiom's last cell.
// The two shared cells have different initials in their two idioms.
const std::vector<Row> kSmall = {
    {"一心一意", "专心", "0,5;1,5;2,5;3,5", "0", "YXYY"},
    {"意气风发", "奋发", "3,5;3,4;3,3;3,2", "1", "LQFF"},
    {"三心二意", "犹豫", "0,2;1,2;2,2;3,2", "2", "SXEY"},
};

struct Board {
  // Has to stay above c: members are built in the order they are declared, and build writes to log
  // while c is being made.
  std::ostringstream log;
  tz::Crossword c;
  explicit Board(const std::vector<Row>& rows = kSmall, int p = 7)
      : c(tz::Crossword::build(fileOf(p, rows), p, log)) {}
  int at(int x, int y) const { return c.cellAt(x, y); }
  // Presses letters[k] into cells[k] in order and drops the lists of solved idioms. It doesn't
  // select the cells, so tests of focus do that themselves. letters needs one letter for each
  // cell.
  void type(const std::vector<std::pair<int, int>>& cells, const std::string& letters) {
    for (size_t k = 0; k < cells.size(); ++k)
      c.setTianKong(at(cells[k].first, cells[k].second), letters[k]);
  }
};

TEST(TzModelTest, BuildsCellsSharedCellsAndDirections) {
  Board b;
  EXPECT_EQ(b.log.str(), "");
  ASSERT_EQ(b.c.idioms().size(), 3u);
  // Three idioms of 4 characters make 12, less one for each of the two shared cells.
  EXPECT_EQ(b.c.cells().size(), 10u);
  EXPECT_FALSE(b.c.idiom(0).ver);
  EXPECT_TRUE(b.c.idiom(1).ver);
  EXPECT_FALSE(b.c.idiom(2).ver);  // any "ori" but 1 runs across
  const tz::Cell& shared = b.c.cell(b.at(3, 5));
  EXPECT_EQ(shared.text, "意");
  // sm comes from the idiom listed first, the last letter of "YXYY", and sm2 from the second, the
  // first letter of "LQFF".
  EXPECT_EQ(shared.sm, 'Y');
  EXPECT_EQ(shared.sm2, 'L');
  EXPECT_EQ(shared.fathers, (std::vector<int>{0, 1}));
  EXPECT_EQ(b.c.cell(b.at(3, 2)).sm2, 'Y');
  // (9,9) is a free place on the grid and (10,0) is off it; both give -1.
  EXPECT_EQ(b.c.cellAt(9, 9), -1);
  EXPECT_EQ(b.c.cellAt(10, 0), -1);
}

TEST(TzModelTest, AnEntryThatCantBePlayedIsLeftOutWithOneLine) {
  struct Case {
    const char* what;
    Row row;
    const char* logged;
  } cases[] = {
      {"no term", {"", "m", "0,0;1,0;2,0;3,0", "0", "ABCD"}, "no \"term\" entry"},
      {"fewer positions", {"一心一意", "m", "0,0;1,0;2,0", "0", "YXYY"}, "fewer positions"},
      {"off the grid", {"一心一意", "m", "7,0;8,0;9,0;10,0", "0", "YXYY"}, "off the 10 by 10"},
      {"negative", {"一心一意", "m", "0,-1;1,0;2,0;3,0", "0", "YXYY"}, "off the 10 by 10"},
      {"lower case", {"一心一意", "m", "0,0;1,0;2,0;3,0", "0", "YxYY"}, "not A to Z"},
      {"short letters", {"一心一意", "m", "0,0;1,0;2,0;3,0", "0", "YXY"}, "fewer letters"},
      {"two bytes", {"\xc3\xa9", "m", "0,0", "0", "E"}, "not whole characters"},
      {"broken char", {"一\xe5\xbf", "m", "0,0;1,0", "0", "YX"}, "not whole characters"},
  };
  for (const Case& k : cases) {
    // The bad row goes in fourth behind three good ones, so the log must name idiom 4 and the
    // other three must survive.
    std::vector<Row> rows = kSmall;
    rows.push_back(k.row);
    Board b(rows, 12);
    EXPECT_EQ(b.c.idioms().size(), 3u) << k.what;
    const std::string log = b.log.str();
    EXPECT_NE(log.find("tz: crossword 12, idiom 4: "), std::string::npos) << k.what << ": " << log;
    EXPECT_NE(log.find(k.logged), std::string::npos) << k.what << ": " << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << k.what;
    // ciNum keeps the count the file claims, not the number of idioms built.
    EXPECT_EQ(b.c.ciNum(), 4) << k.what;
  }
}

TEST(TzModelTest, ACrosswordWithoutUsableIdiomsSaysSoAndIsNeverDone) {
  // The only row has "?" for its initial, which is not A to Z, so it is left out and no idiom
  // remains.
  Board none({{"一", "m", "0,0", "0", "?"}}, 3);
  EXPECT_TRUE(none.c.idioms().empty());
  EXPECT_NE(none.log.str().find("crossword 3 has no usable idiom"), std::string::npos);
  // With no idioms nothing is unsolved either, yet that must not pass for a finished crossword.
  EXPECT_FALSE(none.c.complete());
  EXPECT_EQ(none.c.jumpTpNextChengYu(), -1);

  std::ostringstream log;
  // An empty map lacks even the ciNum key.
  auto missing = tz::Crossword::build(eng::ValueMap{}, 5, log);
  EXPECT_FALSE(missing.complete());
  EXPECT_NE(log.str().find("crossword 5 has no usable idiom"), std::string::npos);
}

// A file whose idiom count is far past its entries (or past what a 10 by 10 grid can hold)
// opens at once with its real idioms, two lines, and a reward paid on what can be there.
TEST(TzModelTest, AnIdiomCountPastWhatTheGridHoldsIsBoundedWithOneLine) {
  eng::ValueMap file = fileOf(4, kSmall);
  file["ciNum4"].v = std::string("3000000");
  std::ostringstream log;
  const tz::Crossword c = tz::Crossword::build(file, 4, log);
  EXPECT_EQ(c.idioms().size(), 3u);
  // The count is cut to the limit, not to the three idioms found.
  EXPECT_EQ(c.ciNum(), tz::kMaxIdioms);
  // The 197 missing entries share one line, so a wild count can't flood the log.
  EXPECT_EQ(log.str(),
            "tz: crossword 4 claims 3000000 idioms; the grid holds at most 200, so only those are "
            "read\n"
            "tz: crossword 4, idioms 4 to 200: no \"term\" entry; they are left out\n");

  // A negative count is taken as 0, so none of the three rows is read.
  file["ciNum4"].v = std::string("-5");
  std::ostringstream none;
  EXPECT_EQ(tz::Crossword::build(file, 4, none).ciNum(), 0);
}

TEST(TzModelTest, AMeaningIsCutAtACharacterBoundaryBelowTheLimit) {
  std::string mean;
  // The character takes 3 bytes in UTF-8, so the meaning is 600 bytes long.
  for (int i = 0; i < 200; ++i) mean += "长";
  Board b({{"一心一意", mean, "0,0;1,0;2,0;3,0", "0", "YXYY"}});
  // 399 is the largest multiple of 3 below 400; a cut by bytes alone could split a character.
  EXPECT_EQ(b.c.idiom(0).mean.size(), 399u);
  EXPECT_TRUE(tz::isWholeCharacters(b.c.idiom(0).mean));
  // The title before it makes the text under the cell longer; it is cut the same way.
  const auto texts = b.c.meanings(0, "竖：", "横：");
  EXPECT_LT(texts[0].size(), 400u);
  EXPECT_TRUE(tz::isWholeCharacters(texts[0]));
  // The idiom runs across, so it gets the second title, which is two characters of 3 bytes.
  EXPECT_EQ(texts[0].substr(0, 6), "横：");
  // The second text is for a second idiom through the cell, and this cell has only one.
  EXPECT_EQ(texts[1], "");
  // The string is 5 bytes long and the result must be shorter than the limit: 5 drops the last
  // character, 6 keeps it.
  EXPECT_EQ(tz::cutAtCharacter("ab长", 5), "ab");
  EXPECT_EQ(tz::cutAtCharacter("ab长", 6), "ab长");
}

TEST(TzModelTest, ASharedCellAcceptsEitherLetterForBothIdioms) {
  for (char shared : {'Y', 'L'}) {
    Board b;
    b.type({{0, 5}, {1, 5}, {2, 5}}, "YXY");
    // Now both idioms lack only (3,5), which is the last cell of one and the first of the other.
    b.type({{3, 4}, {3, 3}, {3, 2}}, "QFF");
    // The last letter of both idioms: one press solves them both.
    const std::vector<int> solved = b.c.setTianKong(b.at(3, 5), shared);
    EXPECT_EQ(solved, (std::vector<int>{0, 1})) << shared;
    EXPECT_TRUE(b.c.cell(b.at(0, 5)).ok);
    EXPECT_TRUE(b.c.cell(b.at(3, 2)).ok);
    EXPECT_FALSE(b.c.cell(b.at(0, 2)).ok) << "idiom 3 is not solved";
  }
}

TEST(TzModelTest, AWrongLetterSolvesNothingAndRetypingUnlocksNothingItShouldnt) {
  Board b;
  b.type({{0, 5}, {1, 5}, {2, 5}}, "YXY");
  // Q is neither of the shared cell's initials, Y and L.
  EXPECT_TRUE(b.c.setTianKong(b.at(3, 5), 'Q').empty());
  EXPECT_FALSE(b.c.cell(b.at(0, 5)).ok);
  // Only idiom 0 is reported, since the idiom down has no letter beyond the shared one.
  EXPECT_EQ(b.c.setTianKong(b.at(3, 5), 'Y'), std::vector<int>{0});
  EXPECT_EQ(b.c.solvedCount(), 1);
  // Replacing a letter of a solved idiom (only a replay does) unsolves it first.
  EXPECT_TRUE(b.c.setTianKong(b.at(0, 5), 'A').empty());
  // The lock goes from the idiom's other cells too, not just from the one retyped.
  EXPECT_FALSE(b.c.cell(b.at(1, 5)).ok);
  EXPECT_EQ(b.c.solvedCount(), 0);
}

TEST(TzModelTest, TheCurrentIdiomFollowsTheCellSelectedBefore) {
  Board b;
  const int shared = b.at(3, 5);
  b.c.addToSelectedSeqArr(shared);
  EXPECT_EQ(b.c.curChengYu(), 0) << "first selection: the idiom across";
  // (3,4) lies only in the idiom down, so selecting it makes that one current.
  b.c.addToSelectedSeqArr(b.at(3, 4));
  EXPECT_EQ(b.c.curChengYu(), 1);
  b.c.addToSelectedSeqArr(shared);
  EXPECT_EQ(b.c.curChengYu(), 1) << "coming from the idiom down keeps it";
  // (1,5) lies only in idiom 0, so the shared cell is now reached from the idiom across.
  b.c.addToSelectedSeqArr(b.at(1, 5));
  b.c.addToSelectedSeqArr(shared);
  EXPECT_EQ(b.c.curChengYu(), 0);
  // Coming from a cell of neither idiom: the idiom across.
  b.c.addToSelectedSeqArr(b.at(1, 2));
  b.c.addToSelectedSeqArr(b.at(3, 2));
  EXPECT_EQ(b.c.curChengYu(), 2);
}

// In these cases focus goes to the current idiom's first empty cell counted from its start, not to
// the cell after the one typed: after (2,5) comes (0,5), though (3,5) is empty too. Once that
// idiom is full, the other idiom through the cell is searched the same way.
TEST(TzModelTest, FocusMovesOnWithinTheIdiomsThenJumps) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> filled;  // cells with a right letter first
    std::pair<int, int> from, previous;       // the cell typed into, and the one selected before
    std::pair<int, int> expected;             // {-1, -1}: nothing left
  } cases[] = {
      {"next cell across", {}, {0, 5}, {0, 5}, {1, 5}},
      {"first empty cell before", {{2, 5}}, {2, 5}, {2, 5}, {0, 5}},
      {"last across goes down", {{0, 5}, {1, 5}, {2, 5}}, {3, 5}, {3, 5}, {3, 4}},
      {"down goes on down", {}, {3, 4}, {3, 4}, {3, 5}},
      {"down from the shared cell", {}, {3, 5}, {3, 4}, {3, 4}},
      {"end of down, then across", {{3, 5}, {3, 4}, {3, 3}}, {3, 2}, {3, 3}, {0, 2}},
  };
  for (const Case& k : cases) {
    Board b;
    for (auto [x, y] : k.filled) b.c.setTianKong(b.at(x, y), b.c.cell(b.at(x, y)).sm);
    // The cell selected before decides which idiom is current at a shared cell: (3,5) reached from
    // (3,4) belongs to the idiom down.
    b.c.addToSelectedSeqArr(b.at(k.previous.first, k.previous.second));
    b.c.addToSelectedSeqArr(b.at(k.from.first, k.from.second));
    const int from = b.at(k.from.first, k.from.second);
    // The letter goes in before the next cell is asked for, as in play, so the cell typed into no
    // longer counts as empty.
    b.c.setTianKong(from, b.c.cell(from).sm);
    EXPECT_EQ(b.c.toNextSelectedPos(from), b.at(k.expected.first, k.expected.second)) << k.what;
  }
}

TEST(TzModelTest, WithoutAWayOnTheFocusJumpsToTheFirstUnlockedCellOfTheFirstUnsolvedIdiom) {
  Board b;
  // The Y in (3,5) also serves as the first letter of the idiom down, so three more letters solve
  // that one below.
  b.type({{0, 5}, {1, 5}, {2, 5}, {3, 5}}, "YXYY");  // idiom 1 solved and locked
  b.type({{0, 2}}, "S");
  // Idiom 1 (across, current) has no way on from its last cell; idiom 2 down has (3,4).
  b.c.addToSelectedSeqArr(b.at(3, 5));
  EXPECT_EQ(b.c.toNextSelectedPos(b.at(3, 5)), b.at(3, 4));
  b.type({{3, 4}, {3, 3}, {3, 2}}, "QFF");  // idiom 2 solved; (3,2) locked
  b.c.addToSelectedSeqArr(b.at(3, 2));
  // Idiom 3 already has S in (0,2) and, in the shared (3,2), the F typed for idiom 2.
  EXPECT_EQ(b.c.toNextSelectedPos(b.at(3, 2)), b.at(1, 2)) << "idiom 3's first empty cell";
  // Unlike toNextSelectedPos, this looks at locks and not at letters, so (0,2) with its S is still
  // a target.
  EXPECT_EQ(b.c.jumpTpNextChengYu(), b.at(0, 2)) << "first unlocked cell, lettered or not";
  // Two letters are enough: the F in (3,2) counts for idiom 3 although its own initial there is Y.
  b.type({{1, 2}, {2, 2}}, "XE");
  EXPECT_EQ(b.c.solvedCount(), 3);
  EXPECT_TRUE(b.c.complete());
  EXPECT_EQ(b.c.jumpTpNextChengYu(), -1);
}

// y grows upwards, and a swipe passes over free places: Down from (1,5) skips y 4 and 3 and lands
// on (1,2).
TEST(TzModelTest, SwipesWrapAroundTheGridInAllFourDirections) {
  Board b;
  struct Case {
    std::pair<int, int> from;
    tz::Swipe d;
    std::pair<int, int> to;
  } cases[] = {
      {{3, 5}, tz::Swipe::Right, {0, 5}},  // wraps past column 9
      {{0, 5}, tz::Swipe::Left, {3, 5}},   // wraps past column 0
      {{3, 2}, tz::Swipe::Down, {3, 5}},   // wraps past row 0
      {{3, 5}, tz::Swipe::Up, {3, 2}},     // wraps past row 9
      {{1, 5}, tz::Swipe::Down, {1, 2}},
      {{3, 4}, tz::Swipe::Right, {3, 4}},  // alone in its row: itself
  };
  // Has to come before the loop, which selects a cell in each turn.
  EXPECT_EQ(b.c.swipeTarget(tz::Swipe::Left), -1) << "no selection";
  for (const auto& k : cases) {
    b.c.addToSelectedSeqArr(b.at(k.from.first, k.from.second));
    EXPECT_EQ(b.c.swipeTarget(k.d), b.at(k.to.first, k.to.second))
        << k.from.first << "," << k.from.second << " dir " << static_cast<int>(k.d);
  }
}

TEST(TzModelTest, PlayDataHoldsOneRecordPerIdiomWithLetters) {
  Board b;
  EXPECT_EQ(tz::dumpPlayData(b.c), "");
  b.type({{1, 2}, {3, 2}}, "XY");  // idiom 3: cells 2 and 4; (3,2) is shared with idiom 2
  // A record is the idiom's number from 1, a comma, one place for each cell with a blank where no
  // letter is, and a semicolon. The Y in (3,2) shows up in both records.
  EXPECT_EQ(tz::dumpPlayData(b.c), "2,   Y;3, X Y;");
  Board single;
  single.type({{0, 2}, {2, 2}}, "SE");
  EXPECT_EQ(tz::dumpPlayData(single.c), "3,S E ;");
  // The fields are solved/total, the number passed in, and the stars, which stay 0 while the
  // crossword is unsolved.
  EXPECT_EQ(tz::dumpSummary(single.c, 42), "0/3,42,0");
}

TEST(TzModelTest, SummaryCarriesStarsOnlyWhenSolved) {
  Board b;
  b.type({{0, 5}, {1, 5}, {2, 5}, {3, 5}, {3, 4}, {3, 3}, {3, 2}, {0, 2}, {1, 2}, {2, 2}},
         "YXYYQFFSXE");
  // The stars follow starsFor, so 300 gives 3 and 601 gives 1.
  EXPECT_EQ(tz::dumpSummary(b.c, 300), "3/3,300,3");
  EXPECT_EQ(tz::dumpSummary(b.c, 601), "3/3,601,1");
  tz::Summary s;
  ASSERT_TRUE(tz::readSummary("3/3,601,1", s));
  EXPECT_EQ(s.solved, 3);
  EXPECT_EQ(s.total, 3);
  // Each of these breaks the form of three comma-separated fields with two numbers around a single
  // slash in the first.
  for (const char* bad : {"", "3/3,1", "3/3,1,1,1", "3,1,1", "3/3/3,1,1", "x/3,1,1"})
    EXPECT_FALSE(tz::readSummary(bad, s)) << bad;
}

TEST(TzModelTest, RestoringPutsLettersBackAndLocksOnlySolvedIdioms) {
  Board saved;
  // The fifth letter, Q in (3,4), belongs to the idiom down, which stays unsolved.
  saved.type({{0, 5}, {1, 5}, {2, 5}, {3, 5}, {3, 4}}, "YXYLQ");  // idiom 1 solved through 'L'
  saved.c.setTianKong(saved.at(2, 2), 'E');
  saved.c.setCellOk(saved.at(2, 2), true);  // a tip locks a cell without solving its idiom
  const std::string text = tz::dumpPlayData(saved.c);
  // The L in (3,5) ends record 1 and starts record 2. Locks are not written, so restoring has to
  // work them out from the letters.
  EXPECT_EQ(text, "1,YXYL;2,LQ  ;3,  E ;");

  Board back;
  std::ostringstream log;
  tz::restorePlayData(back.c, text, log);
  EXPECT_EQ(log.str(), "");
  // Saving what was restored must give the same text, or progress would drift with each visit.
  EXPECT_EQ(tz::dumpPlayData(back.c), text);
  EXPECT_EQ(back.c.cell(back.at(3, 5)).letter, 'L') << "the shared cell from both records";
  EXPECT_TRUE(back.c.isSolved(0));
  EXPECT_TRUE(back.c.cell(back.at(3, 5)).ok) << "solved by record 1, touched again by record 2";
  EXPECT_TRUE(back.c.cell(back.at(0, 5)).ok);
  EXPECT_FALSE(back.c.cell(back.at(3, 4)).ok);
  EXPECT_FALSE(back.c.cell(back.at(2, 2)).ok) << "a tip's cell comes back as a plain letter";
}

TEST(TzModelTest, BadSavedRecordsAreSkipped) {
  struct Case {
    const char* what;
    const char* text;
    // Letters in shared cells bring a second record: "1,Y?YY;" loses only its bad letter, and the
    // Y in its fourth cell is also the first of idiom 2, hence "2,Y   ;".
    const char* restored;  // what dumping gives afterwards
    // A record without exactly one comma goes silently, and so do surplus letters. A bad idiom
    // number, too few letters or a letter outside A to Z costs one line.
    int lines;             // stderr lines
  } cases[] = {
      {"no comma", "1YXYY;3,S   ;", "3,S   ;", 0},
      {"two commas", "1,Y,X;3,S   ;", "3,S   ;", 0},
      {"idiom 0", "0,YXYY;3,S   ;", "3,S   ;", 1},
      {"idiom 4", "4,YXYY;3,S   ;", "3,S   ;", 1},
      {"not a number", "x,YXYY;3,S   ;", "3,S   ;", 1},
      {"too few letters", "1,YX;3,S   ;", "3,S   ;", 1},
      {"a bad letter", "1,Y?YY;", "1,Y YY;2,Y   ;", 1},
      {"lower case", "1,yXYY;", "1, XYY;2,Y   ;", 1},
      {"more letters than cells", "3,S   QQ;", "3,S   ;", 0},
  };
  for (const Case& k : cases) {
    Board b;
    std::ostringstream log;
    tz::restorePlayData(b.c, k.text, log);
    EXPECT_EQ(tz::dumpPlayData(b.c), k.restored) << k.what;
    const std::string l = log.str();
    EXPECT_EQ(std::count(l.begin(), l.end(), '\n'), k.lines) << k.what << ": " << l;
  }
}

TEST(TzModelTest, ScoringRules) {
  EXPECT_EQ(tz::starsFor(0), 3);
  // The limits belong to the better rating: 300 still earns 3 stars and 301 earns 2.
  EXPECT_EQ(tz::starsFor(300), 3);
  EXPECT_EQ(tz::starsFor(301), 2);
  EXPECT_EQ(tz::starsFor(600), 2);
  EXPECT_EQ(tz::starsFor(601), 1);
  // Half the number, rounded down: 7 gives 3 and 9 gives 4.
  EXPECT_EQ(tz::rewardFor(7), 3);
  EXPECT_EQ(tz::rewardFor(9), 4);
  EXPECT_EQ(tz::rewardFor(0), 0);
  // Of these numbers, those divisible by 4 give 1 and the rest 0, except 200, which gives 2
  // although 4 divides it.
  const std::pair<int, int> kinds[] = {{1, 0},   {3, 0},   {4, 1},   {5, 0},   {99, 0},
                                       {100, 1}, {101, 0}, {164, 1}, {199, 0}, {200, 2}};
  for (auto [p, kind] : kinds) EXPECT_EQ(tz::finishKind(p), kind) << p;
}

}  // namespace

namespace {

TEST(TzModelTest, EveryBuiltCrosswordBuildsWholeAndIsSolvedByItsInitials) {
  for (const char* name : {"/tz/dicData1.xml", "/tz/dicData2.xml"}) {
    const eng::ValueMap file =
        eng::plist::parseDictionary(readFile(std::string(PELNOR_ASSET_DIR) + name), name);
    // Stops here when a dictionary is missing or can't be read, rather than failing once for each
    // of its 100 crosswords.
    ASSERT_FALSE(file.empty()) << name;
    // Index 11 of the name is its digit: file 1 holds crosswords 1 to 100 and file 2 holds 101 to
    // 200.
    const int first = name[11] == '1' ? 1 : 101;
    for (int p = first; p < first + 100; ++p) {
      std::ostringstream log;
      tz::Crossword c = tz::Crossword::build(file, p, log);
      EXPECT_EQ(log.str(), "") << p;
      // Equal counts mean that no idiom the file claims was left out.
      EXPECT_EQ(static_cast<int>(c.idioms().size()), c.ciNum()) << p;
      // A shared cell gets only its first idiom's initial, which the second idiom accepts too, so
      // one pass over the cells solves the whole crossword.
      for (int i = 0; i < static_cast<int>(c.cells().size()); ++i) c.setTianKong(i, c.cell(i).sm);
      EXPECT_TRUE(c.complete()) << p;
    }
  }
}

}  // namespace
