// Start-up in order into the start scene, background and foreground, and what exit tears down.
#include <gtest/gtest.h>

#include <cstdlib>

#include "data/DBUtil.h"
#include "engine/core/Layer.h"
#include "shell/AppDelegate.h"
#include "shell/Helpers.h"
#include "shell/UserData.h"
#include "tests/support/Fixture.h"

namespace {

// Starts the real application object over a prepared settings store and checks what launch,
// background, foreground and destruction do to the globals and services. SetUp writes the stored
// progress before any launch, and each test then creates its own AppDelegate, whose destruction is
// the exit.
class AppDelegateTest : public testsupport::HeadlessTest {
 protected:
  void SetUp() override {
    // A returning player: stored progress, sound off.
    settings_->setBool("Kestro_Data_Existed", true);
    // Keys count from 1 and the arrays from 0, so "3_2_StarNum" comes back as
    // stages[2].questions[1].
    settings_->setInt("3_EnableQuestionNum", 5);
    settings_->setInt("3_2_StarNum", 2);
    settings_->setInt("All_Score", 90);
    settings_->setInt("XXL_PASSNUM", 12);
    settings_->setBool("AUDIO", false);
    // The background test expects a flush count of exactly one, so another flush here would break
    // it.
    settings_->flush();
    HeadlessTest::SetUp();
  }
};

TEST_F(AppDelegateTest, LaunchReadsLanguageDictionaryAndProgressThenShowsTheStartScene) {
  hostLog().language = "TW";
  // Wrong values are planted so that the checks pass only if launch replaces them.
  g_resdir = "stale/";
  g_strdic.reset();
  AppDelegate app;
  ASSERT_TRUE(app.applicationDidFinishLaunching());
  EXPECT_EQ(hostLog().languageCalls, 1);
  EXPECT_EQ(g_currLanguageType, 1);
  EXPECT_EQ(g_resdir, "");
  ASSERT_NE(g_strdic, nullptr);
  EXPECT_FALSE(g_getDicString("hp").empty());
  EXPECT_EQ(g_userData.stages[2].enableQuestionNum, 5);
  EXPECT_EQ(g_userData.stages[2].questions[1].starNum, 2);
  EXPECT_EQ(g_userData.allScore, 90);
  EXPECT_EQ(g_userData.xxlPassNum, 12);
  // No value was stored for this one, so it shows the default.
  EXPECT_EQ(g_userData.tzPassNum, 1);
  EXPECT_FALSE(g_bBGMusic);
  EXPECT_EQ(dir().getWinSize(), eng::Size(720, 1280));
  EXPECT_DOUBLE_EQ(dir().getAnimationInterval(), 1.0 / 60);
  ASSERT_NE(dir().getRunningScene(), nullptr);
  EXPECT_EQ(dir().getRunningScene(), g_startScene.lock().get());
  EXPECT_NE(find("StartLayer"), nullptr);
}

TEST_F(AppDelegateTest, LaunchSeedsTheRandomSourceFromTheClock) {
  // A known seed first, so that a launch which left the generator alone would deal the first
  // number of seed 7.
  srand48(7);
  AppDelegate app;
  app.applicationDidFinishLaunching();
  const long dealt = lrand48();
  srand48(static_cast<long>(dir().clock().nowSeconds()));
  // The numbers agree only if launch seeds with the same whole second and draws nothing
  // afterwards.
  EXPECT_EQ(dealt, lrand48()) << "launch did not seed from the clock";
}

TEST_F(AppDelegateTest, BackgroundOnlyStopsTheFrameLoop) {
  AppDelegate app;
  app.applicationDidFinishLaunching();
  run().frames(3);
  eng::Scene* before = dir().getRunningScene();
  const unsigned long frames = dir().frameCount();
  audio().clear();
  // Launch has already asked once, so the count restarts here.
  hostLog().languageCalls = 0;
  app.applicationDidEnterBackground();
  EXPECT_FALSE(dir().isAnimating());
  run().frames(5);
  // Frames asked for while the loop is stopped are not counted.
  EXPECT_EQ(dir().frameCount(), frames);
  app.applicationWillEnterForeground();
  EXPECT_TRUE(dir().isAnimating());
  run().frames(1);
  EXPECT_EQ(dir().getRunningScene(), before);
  EXPECT_TRUE(audio().calls.empty());  // music neither paused nor restarted
  EXPECT_EQ(hostLog().languageCalls, 0);
  EXPECT_EQ(settings().flushCount(), 1);  // only the one in SetUp: nothing saved
}

TEST_F(AppDelegateTest, ExitClosesTheDatabaseReleasesTheDictionaryAndShutsTheAudioDown) {
  {
    AppDelegate app;
    app.applicationDidFinishLaunching();
    g_readXXLGameData();
    DBUtil::getXxlData(1);
    // Proves that the query finds a row while the database is open; without this the empty result
    // after exit would mean nothing.
    ASSERT_EQ(DBUtil::m_xxlTimuTableData.size(), 1u);
    audio().clear();
  }
  DBUtil::getXxlData(1);
  // The same query now leaves the table empty instead of keeping the row read earlier.
  EXPECT_TRUE(DBUtil::m_xxlTimuTableData.empty());
  EXPECT_EQ(g_strdic, nullptr);
  ASSERT_FALSE(audio().calls.empty());
  EXPECT_EQ(audio().calls.back().what, "shutdown");
}

}  // namespace
