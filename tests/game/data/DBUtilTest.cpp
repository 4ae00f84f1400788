// DBUtil over the shipped databases and over small ones made here: chapter routing, repeated
// getters, NULL columns, switching databases, a missing asset, and idioms holding a quote.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "data/DBUtil.h"
#include "shell/Helpers.h"
#include "tests/game/shell/BareDirector.h"
#include "tests/support/Fixture.h"
#include "tests/support/SqlFile.h"

namespace {

using testsupport::BareDirector;
using testsupport::TempDir;

// These tests open a database, call a getter and then read the rows from DBUtil's public vectors,
// so each getter is judged by what it leaves there. The open database and the vectors are static
// and outlast a single test. Entry goes through g_readGameData or g_readXXLGameData when the
// shipped data is wanted, or through initDB when a test writes its own small file. Getters answer
// only from the database opened last, so the open call has to come first. TearDown closes whatever
// a test left open, and the one test outside the fixture closes for itself.
class DBUtilTest : public testsupport::HeadlessTest {
 protected:
  // Closes before the base class tears down, so no connection outlives the fixture or leaks into
  // the next test. A test's own TempDir is already gone by now, as it is local to the test body.
  void TearDown() override {
    DBUtil::closeDB();
    HeadlessTest::TearDown();
  }
};

TEST_F(DBUtilTest, ChapterOneReadsPoemTbAndLaterChaptersTheJoin) {
  g_readGameData();
  DBUtil::getPoemData(1);
  ASSERT_FALSE(DBUtil::m_poemTableData.empty());
  for (const PoemTableRow& r : DBUtil::m_poemTableData) {
    EXPECT_EQ(r.t_no, "1");
    EXPECT_FALSE(r.title.empty());
    EXPECT_FALSE(r.author.empty());
    EXPECT_NE(r.content.find('|'), std::string::npos) << r.title;
  }
  // Shared by the three chapters, so a title that comes back inside one chapter fails as well as
  // one found in two.
  std::set<std::string> seen;
  for (int chapter = 2; chapter <= 4; ++chapter) {
    SCOPED_TRACE(chapter);
    DBUtil::getPoemData(chapter);
    ASSERT_FALSE(DBUtil::m_poemTableData.empty());
    for (const PoemTableRow& r : DBUtil::m_poemTableData) {
      // The later chapters count from one again: chapter 2 gives "1" and chapter 4 gives "3".
      // Chapter 1 also gives "1", so t_no alone doesn't tell which table a row came from.
      EXPECT_EQ(r.t_no, std::to_string(chapter - 1));  // book_index
      EXPECT_FALSE(r.author.empty()) << "author comes from poems_tb";
      EXPECT_FALSE(r.content_more.empty()) << "content_more comes from poems_tb";
      EXPECT_TRUE(seen.insert(r.title).second) << r.title << " in two chapters";
    }
  }
  // One past the last chapter. The vector still holds chapter 4's rows here, so finding it empty
  // also shows that a getter without matches clears it.
  DBUtil::getPoemData(5);
  EXPECT_TRUE(DBUtil::m_poemTableData.empty());
}

TEST_F(DBUtilTest, XxlLevelsAndTheirIdioms) {
  g_readXXLGameData();
  DBUtil::getXxlData(1);
  ASSERT_EQ(DBUtil::m_xxlTimuTableData.size(), 1u);
  std::vector<std::string> idioms;
  // Stops the test when nothing was split, since the loop below would pass on an empty list.
  ASSERT_GT(g_splitString(DBUtil::m_xxlTimuTableData[0].cylist, {","}, idioms), 0);
  // Four characters of three UTF-8 bytes each make 12.
  for (const std::string& cy : idioms) EXPECT_EQ(cy.size(), 12u) << cy;
  // 196 and 197 pin the end of the shipped levels: the last one has its row and the next has none.
  DBUtil::getXxlData(196);
  EXPECT_EQ(DBUtil::m_xxlTimuTableData.size(), 1u);
  DBUtil::getXxlData(197);
  EXPECT_TRUE(DBUtil::m_xxlTimuTableData.empty());
}

TEST_F(DBUtilTest, ASecondCallLeavesOnlyItsOwnRows) {
  TempDir tmp;
  const std::string path = tmp.file("db");
  // Level 1 has two rows and level 2 has one, so leftovers would show in the counts. The second
  // poem has t_no 2 and must stay out of chapter 1.
  testsupport::writeDatabase(
      path,
      "CREATE TABLE timu (passnum INTEGER, cylist TEXT);"
      "INSERT INTO timu VALUES (1,'甲'),(1,'乙'),(2,'丙');"
      "CREATE TABLE pre_org_chengyu (chengyu TEXT, pinyin TEXT, diangu TEXT);"
      "INSERT INTO pre_org_chengyu VALUES ('一心一意','yī xīn yī yì','典'),('三心二意','s','d');"
      "CREATE TABLE poem_tb (title, author, t_no, content, content_more, explain, "
      "explain_more, review);"
      "INSERT INTO poem_tb VALUES ('A','a',1,'c','cm','e','em','r'),('B','b',2,'c','','','','');");
  ASSERT_EQ(DBUtil::initDB(path.c_str()), SQLITE_OK);
  DBUtil::getXxlData(1);
  ASSERT_EQ(DBUtil::m_xxlTimuTableData.size(), 2u);
  EXPECT_EQ(DBUtil::m_xxlTimuTableData[0].cylist, "甲");  // database order
  EXPECT_EQ(DBUtil::m_xxlTimuTableData[1].cylist, "乙");
  DBUtil::getXxlData(2);
  ASSERT_EQ(DBUtil::m_xxlTimuTableData.size(), 1u);
  EXPECT_EQ(DBUtil::m_xxlTimuTableData[0].cylist, "丙");
  DBUtil::getCyData("一心一意");
  // Appending would leave two idioms here, and the first would still be 一心一意.
  DBUtil::getCyData("三心二意");
  ASSERT_EQ(DBUtil::m_xxlCyTableData.size(), 1u);
  EXPECT_EQ(DBUtil::m_xxlCyTableData[0].chengyu, "三心二意");
  DBUtil::getPoemData(1);
  // The same chapter twice: appended rows would make two, and a missing chapter filter would let
  // 'B' in.
  DBUtil::getPoemData(1);
  ASSERT_EQ(DBUtil::m_poemTableData.size(), 1u);
  EXPECT_EQ(DBUtil::m_poemTableData[0].title, "A");
  EXPECT_EQ(DBUtil::m_poemTableData[0].review, "r");
  // Getters fill only their own vector.
  EXPECT_EQ(DBUtil::m_xxlTimuTableData.size(), 1u);
}

TEST_F(DBUtilTest, NullColumnsArriveAsEmptyText) {
  TempDir tmp;
  const std::string path = tmp.file("db");
  // Both sides of the join hold a NULL: explain in sckp_tb, author and explain_more in poems_tb.
  // The shared title 'T' ties the two rows together, and book_index 1 makes them chapter 2.
  testsupport::writeDatabase(
      path,
      "CREATE TABLE sckp_tb (title, book_index, content, explain);"
      "CREATE TABLE poems_tb (title, author, content_more, explain_more, review);"
      "INSERT INTO sckp_tb VALUES ('T', 1, 'x|y', NULL);"
      "INSERT INTO poems_tb VALUES ('T', NULL, 'more', NULL, 'rev');"
      "CREATE TABLE pre_org_chengyu (chengyu, pinyin, diangu);"
      "INSERT INTO pre_org_chengyu VALUES ('画龙点睛', NULL, NULL);");
  ASSERT_EQ(DBUtil::initDB(path.c_str()), SQLITE_OK);
  DBUtil::getPoemData(2);
  ASSERT_EQ(DBUtil::m_poemTableData.size(), 1u);
  const PoemTableRow& r = DBUtil::m_poemTableData[0];
  EXPECT_EQ(r.title, "T");
  EXPECT_EQ(r.author, "");
  // Stored as an integer, read back as text.
  EXPECT_EQ(r.t_no, "1");
  EXPECT_EQ(r.content, "x|y");
  EXPECT_EQ(r.content_more, "more");
  EXPECT_EQ(r.explain, "");
  EXPECT_EQ(r.explain_more, "");
  EXPECT_EQ(r.review, "rev");
  DBUtil::getCyData("画龙点睛");
  ASSERT_EQ(DBUtil::m_xxlCyTableData.size(), 1u);
  EXPECT_EQ(DBUtil::m_xxlCyTableData[0].pinyin, "");
  EXPECT_EQ(DBUtil::m_xxlCyTableData[0].diangu, "");
}

TEST_F(DBUtilTest, AnIdiomHoldingAQuoteIsPlainText) {
  TempDir tmp;
  const std::string path = tmp.file("db");
  // The doubled quote is SQL's way to write one quote, so the stored idiom is 一'二三. The second row
  // is there so that a lookup matching everything would return two rows and not one.
  testsupport::writeDatabase(path,
                             "CREATE TABLE pre_org_chengyu (chengyu, pinyin, diangu);"
                             "INSERT INTO pre_org_chengyu VALUES ('一''二三', 'p1', 'd1');"
                             "INSERT INTO pre_org_chengyu VALUES ('四五六七', 'p2', 'd2');");
  ASSERT_EQ(DBUtil::initDB(path.c_str()), SQLITE_OK);
  DBUtil::getCyData("一'二三");
  ASSERT_EQ(DBUtil::m_xxlCyTableData.size(), 1u);
  EXPECT_EQ(DBUtil::m_xxlCyTableData[0].pinyin, "p1");
  // Spliced between quotes this would have matched every row.
  DBUtil::getCyData("x' or '1'='1");
  // The lookup before this one left a row, so an empty vector means the text matched nothing and
  // the old row was cleared.
  EXPECT_TRUE(DBUtil::m_xxlCyTableData.empty());
}

TEST_F(DBUtilTest, EnteringOneGameClosesTheOtherGamesDatabase) {
  g_readXXLGameData();
  DBUtil::getXxlData(1);
  EXPECT_EQ(DBUtil::m_xxlTimuTableData.size(), 1u);
  // The other game's database is open now, so the poem getter has nothing to read and must give no
  // rows instead of failing.
  DBUtil::getPoemData(1);
  EXPECT_TRUE(DBUtil::m_poemTableData.empty());

  g_readGameData();
  DBUtil::getPoemData(1);
  EXPECT_FALSE(DBUtil::m_poemTableData.empty());
  // The vector still holds the level read at the start of the test, so this also checks that a
  // getter which can't read its table drops the old rows.
  DBUtil::getXxlData(1);
  EXPECT_TRUE(DBUtil::m_xxlTimuTableData.empty());

  // Going back must open the first database again, not rely on its earlier connection.
  g_readXXLGameData();
  DBUtil::getXxlData(1);
  EXPECT_EQ(DBUtil::m_xxlTimuTableData.size(), 1u);
  // Each copy is the shipped file in the writable directory.
  EXPECT_TRUE(std::filesystem::exists(dataDir() / "scjm"));
  EXPECT_TRUE(std::filesystem::exists(dataDir() / "xxl"));
}

TEST_F(DBUtilTest, TheWritableCopyIsRefreshedFromTheAsset) {
  // A stale or damaged copy left from an earlier run is replaced on entry.
  testsupport::writeDatabase((dataDir() / "scjm").string(),
                             "CREATE TABLE poem_tb (x); INSERT INTO poem_tb VALUES (1);");
  // The planted poem_tb has a single column x and no t_no to choose a chapter by, so poems found
  // after this call come from the asset.
  g_readGameData();
  DBUtil::getPoemData(1);
  EXPECT_FALSE(DBUtil::m_poemTableData.empty());
}

TEST_F(DBUtilTest, AnUnwritableCopyReadsTheShippedFileInPlaceWithOneLine) {
  // A directory where the copy goes fails the write even for root, like a read-only data folder.
  std::filesystem::create_directory(dataDir() / "xxl");
  // Capture has to start before the entry call, which is where the message is printed, and end
  // before the checks, so that their own output isn't counted.
  testing::internal::CaptureStderr();
  g_readXXLGameData();
  const std::string err = testing::internal::GetCapturedStderr();
  // Newlines are counted, so a second message would fail even if the first is the right one.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("read-only"), std::string::npos) << err;
  DBUtil::getXxlData(1);
  ASSERT_FALSE(DBUtil::m_xxlTimuTableData.empty()) << "the board would be empty";
  // The obstacle must still be there: entry may not delete what it finds in the way.
  EXPECT_TRUE(std::filesystem::is_directory(dataDir() / "xxl"));
  EXPECT_FALSE(std::filesystem::exists(dataDir() / "xxl.part")) << "a partial copy was left";
}

// Uses no fixture, because the director here is made without assets. The vectors are static and
// may hold rows from an earlier test in the same process, so the empty checks also need each
// getter to clear its own.
TEST(DBUtilMissingAsset, GivesAnEmptyDatabase) {
  TempDir tmp;
  // Declared after tmp, so it is destroyed first, while its directory still exists.
  BareDirector bare(tmp, nullptr, /*withAssets=*/false);
  g_readGameData();
  g_readXXLGameData();
  DBUtil::getPoemData(1);
  // Chapter 1 and chapter 3 take different queries, the single table and the join, and both must
  // cope with missing tables.
  DBUtil::getPoemData(3);
  DBUtil::getXxlData(1);
  DBUtil::getCyData("一心一意");
  EXPECT_TRUE(DBUtil::m_poemTableData.empty());
  EXPECT_TRUE(DBUtil::m_xxlTimuTableData.empty());
  EXPECT_TRUE(DBUtil::m_xxlCyTableData.empty());
  // Entry still leaves a database file in the writable directory, though there was no asset to
  // copy.
  EXPECT_TRUE(std::filesystem::exists(tmp.path / "xxl"));
  DBUtil::closeDB();
  DBUtil::closeDB();  // twice is harmless
}

}  // namespace
