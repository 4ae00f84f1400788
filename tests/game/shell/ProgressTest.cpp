// The progress operations: what each changes in the record, that it is on storage when it returns,
// and the refusals and limits; the declared keys and their defaults.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "shell/Games.h"
#include "shell/Helpers.h"
#include "shell/Progress.h"
#include "shell/ProgressKeys.h"
#include "shell/UserData.h"
#include "tests/game/shell/BareDirector.h"

namespace {

using testsupport::BareDirector;
using testsupport::TempDir;

// Drives the Progress operations against the global record and a settings store held in memory,
// then compares the two. The tests usually put starting values straight into g_userData, call one
// operation, and check the record, the value the last flush made durable and the number of
// flushes. The record is global and outlives a test, so the fixture resets it first, while
// googletest builds a new fixture, and with it a new director, for each test. Flush counts add up
// within a test and are therefore compared as differences. The games table at the end is checked
// against the same record.
class ProgressTest : public ::testing::Test {
 protected:
  void SetUp() override { g_setDefaultUserData(); }
  // What the last flush made durable, or nullptr when the key was never flushed.
  const eng::MemorySettingsStore::Value* durable(const std::string& key) const {
    const auto& m = store().flushed();
    auto it = m.find(key);
    return it == m.end() ? nullptr : &it->second;
  }
  // A key that was never flushed reads as -1, which no test here expects, so a missing write fails
  // the comparison. std::get throws when the key was stored with another type, so the type is
  // checked along the way.
  int durableInt(const std::string& key) const {
    const auto* v = durable(key);
    return v ? std::get<int>(*v) : -1;
  }
  eng::MemorySettingsStore& store() const {
    // The cast is unchecked: it holds only while a BareDirector built without a store of its own
    // uses the memory store. A fixture that passes in another one, such as the SQLite store, must
    // not use this.
    return static_cast<eng::MemorySettingsStore&>(*bare_.settings);
  }
  TempDir dir_;
  // Must stay below dir_: members are built in declaration order and destroyed in reverse, so the
  // directory exists before the director and outlives it.
  BareDirector bare_{dir_};
};

TEST(ProgressKeys, EveryKeyIsDeclaredOnceAndReadsItsDefaultWhenAbsent) {
  TempDir dir;
  BareDirector bare(dir);
  std::set<std::string> names;
  // Nothing has been stored, so each read has to fall back to the default. The numbers 3 and 4
  // merely fill the places in the key's name.
  for (const ProgressKey* k : keys::kAll) {
    SCOPED_TRACE(k->format);
    EXPECT_TRUE(names.insert(k->format).second) << "declared twice";
    // The default is a number: a switch reads it as "not 0", and a text key is expected to be
    // empty whatever it holds.
    switch (k->type) {
      case KeyType::Bool:
        EXPECT_EQ(readBool(*k, 3, 4), k->def != 0);
        break;
      case KeyType::Int:
        EXPECT_EQ(readInt(*k, 3, 4), k->def);
        break;
      case KeyType::String:
        EXPECT_EQ(readString(*k, 3, 4), "");
        break;
    }
  }
  EXPECT_EQ(keys::PassStars.name(2, 15), "2_15_StarNum");
  EXPECT_EQ(keys::PlayDataSummary.name(200), "PlayDataSummary200");
  // The record's defaults are the keys' defaults.
  g_setDefaultUserData();
  // Defaults are reached by two routes, resetting the record and reading an absent key. If they
  // differed, a new player's values would depend on which one ran last.
  EXPECT_EQ(g_userData.allScore, keys::AllScore.def);
  EXPECT_EQ(g_userData.xxlPassNum, keys::XxlPassNum.def);
  EXPECT_EQ(g_userData.stages[0].enableQuestionNum, keys::EnableQuestionNum.def);
}

TEST_F(ProgressTest, SpendingIsRefusedBelowThePriceAndEveryChangeIsFlushed) {
  struct Case {
    int balance, price;
    bool taken;
    int after;
  };
  // A balance equal to the price is enough: 5 - 5 is taken and leaves 0, while 4 - 5 is refused
  // and leaves 4.
  const Case cases[] = {{5, 5, true, 0},  {4, 5, false, 4}, {50, 2, true, 48},
                        {1, 2, false, 1}, {1, 1, true, 0},  {0, 1, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.balance << " - " << c.price);
    g_userData.allScore = c.balance;
    const int flushes = store().flushCount();
    EXPECT_EQ(Progress::spendCoins(c.price), c.taken);
    EXPECT_EQ(Progress::coins(), c.after);
    if (c.taken) {
      EXPECT_EQ(durableInt("All_Score"), c.after);
      EXPECT_EQ(store().flushCount(), flushes + 1);
    } else {
      EXPECT_EQ(store().flushCount(), flushes) << "a refusal writes nothing";
    }
  }
  g_userData.allScore = 3;
  Progress::addCoins(50);
  EXPECT_EQ(Progress::coins(), 53);
  EXPECT_EQ(durableInt("All_Score"), 53);
}

TEST_F(ProgressTest, OnlyTheHighestOpenLevelOpensTheNextUpToTheGamesLimit) {
  struct Case {
    int type, open, finished;
    bool opened;
    int after;
    const char* key;
  };
  // The stored number is the highest open level, so finishing 5 with 5 open gives 6, and finishing
  // 4 changes nothing. The limits differ: XXL may reach 197, one past its 196 levels, but TZ stays
  // at 200.
  const Case cases[] = {
      {GAME_TYPE_XXL, 1, 1, true, 2, "XXL_PASSNUM"},
      {GAME_TYPE_XXL, 5, 4, false, 5, "XXL_PASSNUM"},  // a replay
      {GAME_TYPE_XXL, 196, 196, true, 197, "XXL_PASSNUM"},
      {GAME_TYPE_TZ, 5, 5, true, 6, "TZ_PASSNUM"},
      {GAME_TYPE_TZ, 7, 3, false, 7, "TZ_PASSNUM"},
      {GAME_TYPE_TZ, 200, 200, false, 200, "TZ_PASSNUM"},  // never past the last crossword
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.key << " " << c.open << " finished " << c.finished);
    g_userData.xxlPassNum = g_userData.tzPassNum = c.open;
    EXPECT_EQ(Progress::unlockAfter(c.type, c.finished), c.opened);
    EXPECT_EQ(Progress::passNum(c.type), c.after);
    // Holds for the refused cases too. The first case leaves 2 in the store and the second sets
    // the record to 5 directly, so unlockAfter must save the number even when it opens nothing.
    EXPECT_EQ(durableInt(c.key), c.after);
  }
  EXPECT_EQ(Progress::passNum(GAME_TYPE_PPL), 0);
  EXPECT_FALSE(Progress::unlockAfter(GAME_TYPE_PPL, 1)) << "verse passes open by chapter";
}

TEST(ProgressRules, TheNextVersePassOpensOnlyAfterWinningTheNewestOne) {
  struct Case {
    int enable, pass, size;
    bool won;
    int after;
  };
  // The count grows only when the won pass equals it. With 80 passes, winning 80 at a count of 80
  // gives 81; winning it again at 81 leaves 81, so replays cannot push it further.
  const std::vector<Case> cases = {{3, 3, 80, true, 4},    {3, 2, 80, true, 3},
                                   {3, 3, 80, false, 3},   {80, 80, 80, true, 81},
                                   {81, 80, 80, true, 81}, {1, 1, 93, true, 2}};
  for (const Case& c : cases)
    EXPECT_EQ(Progress::openAfterPass(c.enable, c.pass, c.size, c.won), c.after)
        << c.enable << " " << c.pass << " " << c.won;
}

TEST_F(ProgressTest, AVersePassKeepsItsBestStarsAndOpensOnlyAfterTheNewestOpenPass) {
  StageSavaData& s = g_userData.stages[1];  // chapter 2, 93 passes
  s.enableQuestionNum = 5;
  s.questions[3].starNum = 2;
  s.starNum = 2;
  struct Case {
    int pass, stars, coins;
    bool won;
    int passStars, chapterStars, open, score;
  };
  g_userData.allScore = 10;
  // The cases build on each other, so their order matters. The chapter total grows by the
  // improvement alone: pass 4 going from 2 to 3 stars lifts it from 2 to 3, then 2 stars on pass 5
  // make it 5. Coins run 10, 11, 15, 15, 17.
  const Case cases[] = {
      {4, 1, 1, true, 2, 2, 5, 11},   // fewer stars than before: kept, coins still paid
      {4, 3, 4, true, 3, 3, 5, 15},   // an older pass opens nothing
      {5, 0, 0, false, 0, 3, 5, 15},  // lost
      {5, 2, 2, true, 2, 5, 6, 17},   // the newest open pass opens the next
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pass " << c.pass << " stars " << c.stars);
    Progress::finishLevel({.type = GAME_TYPE_PPL,
                           .chapter = 2,
                           .pass = c.pass,
                           .coins = c.coins,
                           .stars = c.stars,
                           .won = c.won});
    EXPECT_EQ(s.questions[c.pass - 1].starNum, c.passStars);
    EXPECT_EQ(s.starNum, c.chapterStars);
    EXPECT_EQ(s.enableQuestionNum, c.open);
    EXPECT_EQ(Progress::coins(), c.score);
    // A lost pass is saved as well: after the third case pass 5 must read 0, not the -1 of a key
    // never flushed.
    EXPECT_EQ(durableInt(keys::PassStars.name(2, c.pass)), c.passStars);
    EXPECT_EQ(durableInt("2_EnableQuestionNum"), c.open);
    EXPECT_EQ(durableInt("All_Score"), c.score);
    EXPECT_TRUE(durable("Kestro_Data_Existed"));
  }
  // After the last pass of a chapter the count is one past its size.
  s.enableQuestionNum = 93;
  // The won field is left out and has to default to true, or 93 would not become 94.
  EXPECT_TRUE(Progress::finishLevel({.type = GAME_TYPE_PPL, .chapter = 2, .pass = 93}));
  EXPECT_EQ(s.enableQuestionNum, 94);
  // A pass outside the chapter records no stars and opens nothing.
  EXPECT_FALSE(Progress::finishLevel({.type = GAME_TYPE_PPL, .chapter = 2, .pass = 94}));
  EXPECT_FALSE(Progress::finishLevel({.type = GAME_TYPE_PPL, .chapter = 5, .pass = 1}));
}

// Everything one finish changes reaches storage in one flush: a kill between two flushes once
// left an idiom level's coins paid and the next level locked.
TEST_F(ProgressTest, EachGamesFinishIsOneFlushHoldingAllOfIt) {
  struct Case {
    Progress::LevelFinish finish;
    const char* openKey;
    int opened;
  };
  // Chapter and pass are turned into one running number before the comparison. Chapter 1 of XXL
  // has 8 levels, so chapter 2, pass 3 is level 11, the open one, and 12 opens. For TZ the same
  // pair is level 7, which opens 8. Verse passes count within their chapter.
  const Case cases[] = {
      {{.type = GAME_TYPE_XXL, .chapter = 2, .pass = 3, .coins = 9}, "XXL_PASSNUM", 12},
      {{.type = GAME_TYPE_TZ, .chapter = 2, .pass = 3, .coins = 6}, "TZ_PASSNUM", 8},
      {{.type = GAME_TYPE_PPL, .chapter = 1, .pass = 1, .coins = 5, .stars = 3},
       "1_EnableQuestionNum",
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.openKey);
    g_setDefaultUserData();
    g_userData.allScore = 40;
    g_userData.xxlPassNum = 11;
    g_userData.tzPassNum = 7;
    const int flushes = store().flushCount();
    EXPECT_TRUE(Progress::finishLevel(c.finish));
    EXPECT_EQ(store().flushCount(), flushes + 1);
    EXPECT_EQ(durableInt("All_Score"), 40 + c.finish.coins);
    EXPECT_EQ(durableInt(c.openKey), c.opened);
  }
  EXPECT_EQ(durableInt("1_1_StarNum"), 3);
  EXPECT_FALSE(Progress::finishLevel({.type = 99, .coins = 5})) << "no such game";
}

TEST_F(ProgressTest, ATransactionHoldsBackEveryFlushUntilTheOutermostEnds) {
  g_userData.allScore = 10;
  const int flushes = store().flushCount();
  {
    Progress::Transaction outer;
    ASSERT_TRUE(Progress::spendCoins(2));
    {
      // Ends before the outer one, and its end must not flush: the count is checked again after
      // it, while the outer transaction is still open.
      Progress::Transaction inner;
      Progress::savePlayState(4, "1,ab;", "0/3,5,3");
    }
    Progress::finishLevel({.type = GAME_TYPE_XXL, .chapter = 1, .pass = 1, .coins = 4});
    EXPECT_EQ(store().flushCount(), flushes);
    EXPECT_EQ(durable("PlayData4"), nullptr) << "nothing durable before the end";
  }
  EXPECT_EQ(store().flushCount(), flushes + 1);
  // 10 - 2 + 4: both coin changes arrive in the single flush.
  EXPECT_EQ(durableInt("All_Score"), 12);
  EXPECT_EQ(std::get<std::string>(*durable("PlayData4")), "1,ab;");
  Progress::addCoins(1);
  EXPECT_EQ(store().flushCount(), flushes + 2) << "outside a transaction each change flushes";
}

TEST_F(ProgressTest, SwitchesAreStoredAtOnce) {
  Progress::setSoundOn(false);
  EXPECT_FALSE(g_bBGMusic);
  // Stops the test when the key is missing, since the next line dereferences the pointer.
  ASSERT_TRUE(durable("AUDIO"));
  EXPECT_FALSE(std::get<bool>(*durable("AUDIO")));
  Progress::setGoodMark();
  EXPECT_TRUE(g_userData.goodMarkFlag);
  ASSERT_TRUE(durable("GoodMark_Flag"));
  EXPECT_TRUE(std::get<bool>(*durable("GoodMark_Flag")));
}

TEST_F(ProgressTest, CrosswordPlayStateKeepsStoredLettersWhenThereAreNone) {
  g_userData.tzPassNum = 9;
  g_userData.allScore = 33;
  Progress::savePlayState(7, "1,ab c;", "1/5,30,3");
  EXPECT_EQ(Progress::playState(7).letters, "1,ab c;");
  // Empty letters mean "nothing new", so just the summary is replaced. Removing stored letters
  // takes clearPlayState.
  Progress::savePlayState(7, "", "1/5,40,3");
  EXPECT_EQ(Progress::playState(7).letters, "1,ab c;");
  EXPECT_EQ(Progress::playState(7).summary, "1/5,40,3");
  // These two were set in the record alone, so finding them durable shows that saving a
  // crossword's state also stores the open crossword number and the coins.
  EXPECT_EQ(durableInt("TZ_PASSNUM"), 9);
  EXPECT_EQ(durableInt("All_Score"), 33);
  Progress::clearPlayState(7, "5/5,50,3");
  EXPECT_EQ(Progress::playState(7).letters, "");
  ASSERT_TRUE(durable("PlayDataSummary7"));
  EXPECT_EQ(std::get<std::string>(*durable("PlayDataSummary7")), "5/5,50,3");
  EXPECT_EQ(Progress::playState(8).summary, "") << "another crossword is untouched";
}

TEST(GamesTable, OneRowPerTypeWithItsChapters) {
  struct Case {
    int type;
    const char* name;
    int chapters, levels;
    bool pages;
  };
  const Case cases[] = {{GAME_TYPE_XXL, "XXL", 10, 196, true},
                        {GAME_TYPE_PPL, "PPL", 4, 375, false},
                        {GAME_TYPE_TZ, "TZ", 10, 200, true}};
  ASSERT_EQ(g_games().size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    const GameInfo* g = g_findGame(c.type);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g, &g_games()[i].get()) << "start-menu order";
    EXPECT_STREQ(g->name, c.name);
    EXPECT_EQ(g->chapterCount(), c.chapters);
    // The running number of the last level in the last chapter is the game's total; for PPL that
    // is 80 + 93 + 101 + 101 = 375.
    EXPECT_EQ(g->globalPassNum(c.chapters, g->levelCount(c.chapters)), c.levels);
    EXPECT_EQ(g->pagesTitle != nullptr, c.pages);
    EXPECT_EQ(g->pagesTitle != nullptr, g->passNum != nullptr) << "level pages count globally";
    EXPECT_NE(g->makePlayLayer.value, nullptr);
  }
  EXPECT_EQ(g_findGame(0), nullptr);
  EXPECT_EQ(g_findGame(4), nullptr);
}

TEST(GamesTable, OpenChaptersAndLevelsFollowTheProgress) {
  TempDir dir;
  BareDirector bare(dir);
  g_setDefaultUserData();
  const GameInfo& xxl = *g_findGame(GAME_TYPE_XXL);
  const GameInfo& ppl = *g_findGame(GAME_TYPE_PPL);
  // Chapters 1 and 2 hold 8 and 12 levels, so level 30 is 30 - 20 = 10 in chapter 3.
  g_userData.xxlPassNum = 30;  // chapter 3, level 10
  EXPECT_EQ(xxl.openChapterCount(), 3);
  EXPECT_EQ(xxl.openLevelCount(2), 30 - 8);  // above its 12: all open
  EXPECT_EQ(xxl.openLevelCount(3), 10);
  // The count is not clamped: it can exceed the chapter's size, as 22 does above, or drop to zero
  // or below for a chapter not yet reached. Callers must allow for both.
  EXPECT_LE(xxl.openLevelCount(4), 0);
  g_userData.stages[2].enableQuestionNum = 17;
  EXPECT_EQ(ppl.openChapterCount(), 4) << "every verse chapter can be entered";
  EXPECT_EQ(ppl.openLevelCount(3), 17);
  // There is no fifth verse chapter, and asking for one gives 0 rather than reading past the four
  // stages.
  EXPECT_EQ(ppl.openLevelCount(5), 0);
}

}  // namespace
