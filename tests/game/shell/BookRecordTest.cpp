// The book's stored records: what the compact keys accept and turn away, the order kept, and what
// older progress proves finished; the progress owner's book and star keys on a real store.
#include <gtest/gtest.h>

#include <sstream>

#include "shell/BookRecord.h"
#include "shell/Games.h"
#include "shell/Progress.h"
#include "shell/ProgressKeys.h"
#include "shell/UserData.h"
#include "tests/game/shell/BareDirector.h"

using book::Item;
using book::Record;

namespace {

std::vector<Item> items(const Record& r) { return r.items(); }

TEST(BookRecord, ParsesWhatItWritesAndLeavesOutWhatNamesNothing) {
  struct Case {
    const book::Shape* shape;
    const char* text;
    std::vector<Item> want;
    const char* dump;
    int badLines;
  };
  const Case cases[] = {
      {&book::xxlShape(), "", {}, "", 0},
      {&book::xxlShape(), "3,1,2", {{3, 0}, {1, 0}, {2, 0}}, "3,1,2", 0},
      // A repeat keeps its first place; junk, zero, past the last level and signs are dropped.
      {&book::xxlShape(), "5,x,5,0,197,-1,196,,7 ", {{5, 0}, {196, 0}}, "5,196", 6},
      {&book::pplShape(), "1-1,1-2,4-101", {{1, 1}, {1, 2}, {4, 101}}, "1-1,1-2,4-101", 0},
      // Chapter 1 has 80 verses; chapter 5 does not exist; a pass is part of the verse's name.
      {&book::pplShape(), "1-81,5-1,2,1-1,2-1", {{1, 1}, {2, 1}}, "1-1,2-1", 3},
      // A crossword met again keeps its place and its best stars.
      {&book::tzShape(), "7-2,3-1,7-3,7-1", {{7, 3}, {3, 1}}, "7-3,3-1", 0},
      {&book::tzShape(), "7-0,7-4,201-1,7", {}, "", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::ostringstream log;
    const Record r = Record::parse(*c.shape, c.text, log);
    EXPECT_EQ(items(r), c.want);
    EXPECT_EQ(r.dump(), c.dump);
    const std::string lines = log.str();
    EXPECT_EQ(static_cast<int>(std::count(lines.begin(), lines.end(), '\n')), c.badLines) << lines;
  }
}

TEST(BookRecord, OlderProgressProvesWhatWasFinished) {
  EXPECT_EQ(book::xxlFinishedBefore(1), std::vector<Item>{});
  EXPECT_EQ(book::xxlFinishedBefore(4), (std::vector<Item>{{1, 0}, {2, 0}, {3, 0}}));
  // The idiom match opens one past its last level once everything is won.
  EXPECT_EQ(book::xxlFinishedBefore(197).size(), 196u);
  EXPECT_EQ(book::pplFinishedBefore({3, 1, 2}, {80, 93, 101}),
            (std::vector<Item>{{1, 1}, {1, 2}, {3, 1}}));
  // A whole chapter won leaves its open count one past its size.
  EXPECT_EQ(book::pplFinishedBefore({81}, {80}).size(), 80u);

  struct Summary {
    const char* text;
    int stars;
  };
  for (const Summary s : {Summary{"9/9,120,3", 3}, Summary{"9/9,400,2", 2}, Summary{"8/9,120,0", 0},
                          Summary{"0/0,0,0", 0}, Summary{"9/9,120", 0}, Summary{"x", 0},
                          Summary{"9/9,120,7", 0}, Summary{"", 0}}) {
    EXPECT_EQ(book::tzSummaryStars(s.text), s.stars) << s.text;
  }
  const auto tz = book::tzFinishedBefore(5, [](int n) {
    return n == 2 ? std::string("6/6,10,3") : n == 4 ? std::string("5/6,10,0") : std::string();
  });
  EXPECT_EQ(tz, (std::vector<Item>{{2, 3}}));
}

class BookProgressTest : public ::testing::Test {
 protected:
  void SetUp() override { g_setDefaultUserData(); }
  eng::MemorySettingsStore& store() {
    return static_cast<eng::MemorySettingsStore&>(*bare_.settings);
  }
  testsupport::TempDir dir_;
  testsupport::BareDirector bare_{dir_};
};

TEST_F(BookProgressTest, AnOldStoreFillsTheBookFromItsProgress) {
  // Progress from before the book: levels won, verses won, one crossword solved, no book keys.
  store().setInt("XXL_PASSNUM", 3);
  store().setBool("Kestro_Data_Existed", true);
  store().setInt("1_EnableQuestionNum", 2);
  store().setString("PlayDataSummary1", "8/8,200,3");
  store().setString("PlayDataSummary2", "3/8,50,0");
  g_readUserData();
  EXPECT_EQ(items(Progress::bookRecord(GAME_TYPE_XXL)), (std::vector<Item>{{1, 0}, {2, 0}}));
  EXPECT_EQ(items(Progress::bookRecord(GAME_TYPE_PPL)), (std::vector<Item>{{1, 1}}));
  EXPECT_EQ(items(Progress::bookRecord(GAME_TYPE_TZ)), (std::vector<Item>{{1, 3}}));
  // Levels finished before stars were kept hold none.
  EXPECT_EQ(Progress::xxlStars(1), 0);

  // The next finish writes what was proved, then itself.
  Progress::writeFinishToBook(GAME_TYPE_XXL, 3, 2);
  EXPECT_EQ(store().getString("Book_XXL"), "1,2,3");
  EXPECT_EQ(store().getInt("XXL_3_StarNum"), 2);
}

TEST_F(BookProgressTest, FinishesEnterInOrderAndKeepTheBestStars) {
  Progress::writeFinishToBook(GAME_TYPE_TZ, 9, 1);
  Progress::writeFinishToBook(GAME_TYPE_TZ, 4, 2);
  Progress::writeFinishToBook(GAME_TYPE_TZ, 9, 3);
  Progress::writeFinishToBook(GAME_TYPE_TZ, 4, 1);
  EXPECT_EQ(store().getString("Book_TZ"), "9-3,4-2");

  Progress::writeFinishToBook(GAME_TYPE_XXL, 1, 3);
  Progress::writeFinishToBook(GAME_TYPE_XXL, 1, 1);
  EXPECT_EQ(Progress::xxlStars(1), 3);
  EXPECT_EQ(store().getString("Book_XXL"), "1");

  EXPECT_EQ(store().flushCount(), 0);  // written for the finish's own flush
}

TEST_F(BookProgressTest, AFinishWritesTheBookAndStarsInItsOneFlush) {
  struct Case {
    Progress::LevelFinish finish;
    const char* key;
    const char* book;
  };
  const Case cases[] = {
      {{.type = GAME_TYPE_XXL, .chapter = 2, .pass = 1, .coins = 9, .stars = 2}, "Book_XXL", "9"},
      {{.type = GAME_TYPE_PPL, .chapter = 1, .pass = 1, .coins = 5, .stars = 3}, "Book_PPL", "1-1"},
      {{.type = GAME_TYPE_TZ, .chapter = 1, .pass = 3, .coins = 4, .stars = 2}, "Book_TZ", "3-2"},
      // A lost verse teaches nothing.
      {{.type = GAME_TYPE_PPL, .chapter = 1, .pass = 2, .won = false}, "Book_PPL", "1-1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.book);
    const int flushes = store().flushCount();
    Progress::finishLevel(c.finish);
    EXPECT_EQ(store().flushCount(), flushes + 1);
    const auto& durable = store().flushed();
    ASSERT_TRUE(durable.count(c.key));
    EXPECT_EQ(std::get<std::string>(durable.at(c.key)), c.book);
  }
  ASSERT_TRUE(store().flushed().count("XXL_9_StarNum"));
  EXPECT_EQ(std::get<int>(store().flushed().at("XXL_9_StarNum")), 2);
}

TEST_F(BookProgressTest, BadStoredValuesAreRepairedAndNothingIsLost) {
  store().setString("Book_XXL", "2,junk,1");
  store().setInt("XXL_1_StarNum", 9);
  store().setString("XXL_2_StarNum", "two");
  store().setInt("XXL_PASSNUM", 2);
  g_readUserData();
  testing::internal::CaptureStderr();
  EXPECT_EQ(items(Progress::bookRecord(GAME_TYPE_XXL)), (std::vector<Item>{{2, 0}, {1, 0}}));
  // The same fault is told once, however often the book is read.
  Progress::bookRecord(GAME_TYPE_XXL);
  EXPECT_EQ(Progress::xxlStars(1), 3);
  EXPECT_EQ(Progress::xxlStars(2), 0);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 3) << err;
  EXPECT_NE(err.find("Book_XXL"), std::string::npos);

  Progress::writeFinishToBook(GAME_TYPE_XXL, 5, 1);
  EXPECT_EQ(store().getString("Book_XXL"), "2,1,5");
}

}  // namespace
