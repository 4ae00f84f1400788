// The progress record: first-launch defaults, every key through the real settings store, and the
// one saver that leaves flushing to its caller.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <functional>

#include "shell/Helpers.h"
#include "shell/Progress.h"
#include "shell/UserData.h"
#include "tests/game/shell/BareDirector.h"

namespace {

using testsupport::BareDirector;
using testsupport::TempDir;

TEST(ProgressStore, FirstLaunchGivesTheDefaults) {
  TempDir dir;
  BareDirector bare(dir);
  // Set to the opposite of the default, so the true expected below has to come from the calls
  // under test.
  g_bBGMusic = false;
  g_setDefaultUserData();
  g_readUserData();
  EXPECT_EQ(g_userData.allScore, 50);
  EXPECT_EQ(g_userData.xxlPassNum, 1);
  EXPECT_EQ(g_userData.tzPassNum, 1);
  EXPECT_FALSE(g_userData.goodMarkFlag);
  EXPECT_TRUE(g_bBGMusic);
  ASSERT_EQ(g_userData.stages.size(), 4u);
  const size_t sizes[] = {80, 93, 101, 101};
  for (size_t c = 0; c < 4; ++c) {
    EXPECT_EQ(g_userData.stages[c].questions.size(), sizes[c]);
    EXPECT_EQ(g_userData.stages[c].enableQuestionNum, 1);
    EXPECT_EQ(g_userData.stages[c].starNum, 0);
    for (const QuestionSaveData& q : g_userData.stages[c].questions) EXPECT_EQ(q.starNum, 0);
  }
}

TEST(ProgressStore, DefaultsTwiceDoNotDuplicateChapters) {
  TempDir dir;
  BareDirector bare(dir);
  g_setDefaultUserData();
  // The chapters live in a growing list, so a second call must replace them; appending would give
  // 8.
  g_setDefaultUserData();
  EXPECT_EQ(g_userData.stages.size(), 4u);
}

// Fills every field with a value unlike its default.
void fillProgress() {
  g_setDefaultUserData();
  for (size_t c = 0; c < g_userData.stages.size(); ++c) {
    StageSavaData& s = g_userData.stages[c];
    for (size_t p = 0; p < s.questions.size(); ++p) {
      // Cycles through 0 to 3 and starts one later in each chapter, so values stored under a
      // neighbouring pass or chapter do not match. Pass index 2 of chapter index 1 gets 3.
      s.questions[p].starNum = static_cast<int>((c + p) % 4);
      // Not a stored field: the reopening test expects it to come back empty.
      s.questions[p].text = "work";
    }
    s.enableQuestionNum = 10 + static_cast<int>(c);
    s.starNum = 100 + static_cast<int>(c);
  }
  g_userData.goodMarkFlag = true;
  g_userData.allScore = 1234;
  g_userData.xxlPassNum = 57;
  g_userData.tzPassNum = 33;
}

TEST(ProgressStore, EveryKeySurvivesReopeningTheRealStore) {
  TempDir dir;
  const std::string path = dir.file("settings.db");
  {
    // The inner block ends this director before the second one opens the same path, so the values
    // below come from the file and not from memory.
    BareDirector bare(dir, eng::openSqliteSettingsStore(path));
    fillProgress();
    g_saveUserData();
    g_saveGoodMarkFlag();
    g_xxl_saveUserData();
    bare.settings->setInt("TZ_PASSNUM", g_userData.tzPassNum);  // the crossword layer's key
    bare.settings->setBool("AUDIO", false);                     // the start menu's key
    bare.settings->flush();
  }
  BareDirector bare(dir, eng::openSqliteSettingsStore(path));
  // Wipes what fillProgress left in the global record; otherwise the checks would pass without
  // anything being read.
  g_setDefaultUserData();
  g_readUserData();
  for (size_t c = 0; c < 4; ++c) {
    const StageSavaData& s = g_userData.stages[c];
    EXPECT_EQ(s.enableQuestionNum, 10 + static_cast<int>(c));
    EXPECT_EQ(s.starNum, 100 + static_cast<int>(c));
    for (size_t p = 0; p < s.questions.size(); ++p) {
      ASSERT_EQ(s.questions[p].starNum, static_cast<int>((c + p) % 4)) << c << "/" << p;
      EXPECT_TRUE(s.questions[p].text.empty());
    }
  }
  EXPECT_TRUE(g_userData.goodMarkFlag);
  EXPECT_EQ(g_userData.allScore, 1234);
  EXPECT_EQ(g_userData.xxlPassNum, 57);
  EXPECT_EQ(g_userData.tzPassNum, 33);
  EXPECT_FALSE(g_bBGMusic);
}

// The flag only says verse progress was ever stored. Without it (missing, false, of another type)
// the chapter keys it goes with are the better witness: they are read, with one line, and the
// next won pass does not write over them. A store with no chapter key reads as a fresh one.
TEST(ProgressStore, ChapterKeysCountAsTheExistedFlagWhenItIsMissingOrWrong) {
  struct Case {
    const char* what;
    std::function<void(eng::SettingsStore&)> flag;
    bool chapterKeys;
    int open, stars, lines;
  };
  const Case cases[] = {
      {"flag missing", [](eng::SettingsStore&) {}, true, 5, 3, 1},
      {"flag false", [](eng::SettingsStore& s) { s.setBool("Kestro_Data_Existed", false); }, true,
       5, 3, 1},
      {"flag as the number 1", [](eng::SettingsStore& s) { s.setInt("Kestro_Data_Existed", 1); },
       true, 5, 3, 1},
      {"flag as text", [](eng::SettingsStore& s) { s.setString("Kestro_Data_Existed", "yes"); },
       true, 5, 3, 2},
      {"flag true", [](eng::SettingsStore& s) { s.setBool("Kestro_Data_Existed", true); }, true, 5,
       3, 0},
      {"no chapter keys", [](eng::SettingsStore&) {}, false, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    BareDirector bare(dir);
    c.flag(*bare.settings);
    if (c.chapterKeys) {
      bare.settings->setInt("1_EnableQuestionNum", 5);
      bare.settings->setInt("1_2_StarNum", 3);
      bare.settings->setInt("1_StarNum", 3);
    }
    bare.settings->setInt("All_Score", 80);
    g_setDefaultUserData();
    testing::internal::CaptureStderr();
    g_readUserData();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(g_userData.stages[0].enableQuestionNum, c.open);
    EXPECT_EQ(g_userData.stages[0].questions[1].starNum, c.stars);
    EXPECT_EQ(g_userData.allScore, 80);  // read whatever the flag
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), c.lines) << err;
  }
}

// Stored values a player never wrote (another version, a hand edit, a damaged file) are repaired
// on load with one line each, and never lock the player out of what they reached.
TEST(ProgressStore, UnusableStoredValuesAreRepairedWithOneLineEach) {
  struct Case {
    const char* what;
    std::function<void(eng::SettingsStore&)> store;
    std::function<int()> field;
    int expected;
    int lines;
  };
  const Case cases[] = {
      {"level number at the bottom of the int range",
       [](eng::SettingsStore& s) { s.setInt("XXL_PASSNUM", INT_MIN); },
       [] { return g_userData.xxlPassNum; }, 1, 1},
      {"crossword number far past the last",
       [](eng::SettingsStore& s) { s.setInt("TZ_PASSNUM", INT_MIN + 1); },
       [] { return g_userData.tzPassNum; }, 1, 1},
      {"crossword number past the last",
       [](eng::SettingsStore& s) { s.setInt("TZ_PASSNUM", 5000); },
       [] { return g_userData.tzPassNum; }, 200, 1},
      {"coins near the top of the int range",
       [](eng::SettingsStore& s) { s.setInt("All_Score", INT_MAX - 3); },
       [] { return g_userData.allScore; }, 1'000'000'000, 1},
      {"level number stored as text",
       [](eng::SettingsStore& s) { s.setString("XXL_PASSNUM", "37"); },
       [] { return g_userData.xxlPassNum; }, 37, 1},
      {"coins stored as words", [](eng::SettingsStore& s) { s.setString("All_Score", "lots"); },
       [] { return g_userData.allScore; }, 50, 1},
      {"level number stored as a switch",
       [](eng::SettingsStore& s) { s.setBool("XXL_PASSNUM", true); },
       [] { return g_userData.xxlPassNum; }, 1, 1},
      {"pass stars past three",
       [](eng::SettingsStore& s) {
         s.setBool("Kestro_Data_Existed", true);
         s.setInt("1_1_StarNum", INT_MAX);
       },
       [] { return g_userData.stages[0].questions[0].starNum; }, 3, 1},
      {"open passes past the chapter's end",
       [](eng::SettingsStore& s) {
         s.setBool("Kestro_Data_Existed", true);
         s.setInt("1_EnableQuestionNum", 95);
       },
       [] { return g_userData.stages[0].enableQuestionNum; }, 81, 0},
      {"a good value", [](eng::SettingsStore& s) { s.setInt("XXL_PASSNUM", 42); },
       [] { return g_userData.xxlPassNum; }, 42, 0},
      // What the SQLite store hands on as text when a row's value is not what its type says.
      {"level number past 32 bits",
       [](eng::SettingsStore& s) { s.setString("XXL_PASSNUM", "4294967446"); },
       [] { return g_userData.xxlPassNum; }, 197, 1},
      {"coins as a real", [](eng::SettingsStore& s) { s.setString("All_Score", "3.7"); },
       [] { return g_userData.allScore; }, 3, 1},
      {"coins as NULL", [](eng::SettingsStore& s) { s.setString("All_Score", "NULL"); },
       [] { return g_userData.allScore; }, 50, 1},
      {"sound switch as the number 0", [](eng::SettingsStore& s) { s.setInt("AUDIO", 0); },
       [] { return int(g_bBGMusic); }, 0, 1},
      {"sound switch as 2", [](eng::SettingsStore& s) { s.setString("AUDIO", "2"); },
       [] { return int(g_bBGMusic); }, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    BareDirector bare(dir);
    c.store(*bare.settings);
    g_setDefaultUserData();
    testing::internal::CaptureStderr();
    g_readUserData();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(c.field(), c.expected);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), c.lines) << err;
    // The line names what is stored, not a value already cut or clamped.
    if (c.lines == 1 && bare.settings->typeOf("XXL_PASSNUM") == eng::SettingType::String) {
      EXPECT_NE(err.find(bare.settings->getString("XXL_PASSNUM")), std::string::npos) << err;
    }
  }
  // Coins saturate instead of overflowing when a level pays out.
  TempDir dir;
  BareDirector bare(dir);
  g_setDefaultUserData();
  g_userData.allScore = 999'999'990;
  Progress::addCoins(INT_MAX);
  EXPECT_EQ(Progress::coins(), 1'000'000'000);
  EXPECT_TRUE(Progress::spendCoins(5));
}

// What a second process reads from the store file: the value of "2_5_StarNum", or -1.
int starsSeenByAnotherProcess(const std::string& path) {
  // The child opens the file through its own store, so it sees only what has been committed there,
  // not what the parent's store still holds back.
  const pid_t pid = fork();
  if (pid == 0) {
    auto store = eng::openSqliteSettingsStore(path);
    const bool existed = store->getBool("Kestro_Data_Existed", false);
    const int stars = store->getInt("2_5_StarNum", -1);
    // _exit skips the exit handlers and stream flushing copied from the parent. The answer travels
    // as an exit status, which keeps 8 bits: 0 to 3 are stars, and 100 means the flag was not
    // visible.
    _exit(existed ? stars : 100);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // 200 marks a child that did not exit normally, apart from any star count.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
}

TEST(ProgressStore, PassSaverWritesWithoutFlushing) {
  TempDir dir;
  const std::string path = dir.file("settings.db");
  BareDirector bare(dir, eng::openSqliteSettingsStore(path));
  g_setDefaultUserData();
  g_userData.stages[1].questions[4].starNum = 3;
  g_userData.stages[1].enableQuestionNum = 6;
  g_userData.allScore = 77;
  // Chapter and pass count from 1, so this saves stages[1].questions[4], set above.
  g_savePassUserData(2, 5);
  // Written into the store...
  EXPECT_EQ(bare.settings->getInt("2_5_StarNum"), 3);
  EXPECT_EQ(bare.settings->getInt("2_EnableQuestionNum"), 6);
  EXPECT_EQ(bare.settings->getInt("All_Score"), 77);
  // ...but not on storage until the caller flushes.
  EXPECT_EQ(starsSeenByAnotherProcess(path), 100);
  bare.settings->flush();
  // Getting 3 also proves that the pass saver wrote the flag, since the child returns stars only
  // when it is set.
  EXPECT_EQ(starsSeenByAnotherProcess(path), 3);
}

TEST(ProgressStore, PassSaverIgnoresAPassOutsideTheChapter) {
  TempDir dir;
  BareDirector bare(dir);
  g_setDefaultUserData();
  g_savePassUserData(1, 81);  // chapter 1 has 80 passes
  g_savePassUserData(9, 1);
  EXPECT_EQ(bare.settings->getInt("1_81_StarNum", -1), -1);
  // The chapter's open count is still written for the rejected pass: reading gives the record's 1,
  // not the fallback -1.
  EXPECT_EQ(bare.settings->getInt("1_EnableQuestionNum", -1), 1);
}

}  // namespace
