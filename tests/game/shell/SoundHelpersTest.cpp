// Sound effects and music under the one sound switch.
#include <gtest/gtest.h>

#include "shell/Helpers.h"
#include "shell/Progress.h"
#include "shell/SoundSettings.h"
#include "tests/support/Fixture.h"

namespace {

class SoundHelpersTest : public testsupport::HeadlessTest {
 protected:
  void TearDown() override {
    g_bBGMusic = true;
    g_soundSettings = {};
    HeadlessTest::TearDown();
  }
};

TEST_F(SoundHelpersTest, SoundIsSilentWhileTheSwitchIsOff) {
  g_bBGMusic = false;
  g_playSound("click.mp3");
  g_playBgMusic("bg.mp3", true);
  EXPECT_TRUE(audio().calls.empty());
  g_bBGMusic = true;
  g_playSound("click.mp3");
  g_playBgMusic("bg.mp3", false);
  EXPECT_EQ(audio().effects(), (std::vector<std::string>{"click.mp3"}));
  EXPECT_EQ(audio().music(), (std::vector<std::string>{"bg.mp3"}));
  ASSERT_FALSE(audio().calls.empty());
  // Passing false asks for a single play.
  EXPECT_EQ(audio().calls.back().what, "music-once");
}

// The master switch silences both; beneath it music and effects go their own ways.
TEST_F(SoundHelpersTest, MusicAndEffectsFollowTheirOwnSwitchesBeneathTheMaster) {
  struct Case {
    bool master, music, effects;
    bool hearMusic, hearEffects;
  };
  const Case cases[] = {
      {true, true, true, true, true},    {true, false, true, false, true},
      {true, true, false, true, false},  {true, false, false, false, false},
      {false, true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.master << c.music << c.effects);
    audio().clear();
    g_bBGMusic = c.master;
    g_soundSettings.musicOn = c.music;
    g_soundSettings.effectsOn = c.effects;
    g_playSound("click.mp3");
    g_playBgMusic("bg.mp3", true);
    EXPECT_EQ(audio().effects().size(), c.hearEffects ? 1u : 0u);
    EXPECT_EQ(audio().music().size(), c.hearMusic ? 1u : 0u);
  }
}

// Music asked for while silent starts when its switch comes on; music a screen stopped does not
// come back; volumes reach the audio service.
TEST_F(SoundHelpersTest, SwitchedOnTheScreensMusicStartsAtOnceAndVolumesApply) {
  g_soundSettings.musicOn = false;
  g_playBgMusic("bg.mp3", true);
  EXPECT_TRUE(audio().music().empty());
  g_soundSettings.musicOn = true;
  g_soundSettings.musicVolume = 40;
  g_soundSettings.effectsVolume = 70;
  g_applySoundSettings();
  EXPECT_EQ(audio().music(), std::vector<std::string>{"bg.mp3"});
  EXPECT_FLOAT_EQ(audio().musicVolume(), 0.4f);
  EXPECT_FLOAT_EQ(audio().effectsVolume(), 0.7f);

  g_soundSettings.musicOn = false;
  g_applySoundSettings();
  EXPECT_FALSE(audio().isMusicPlaying());
  g_soundSettings.musicOn = true;
  g_applySoundSettings();
  EXPECT_TRUE(audio().isMusicPlaying()) << "paused music resumes";
  EXPECT_EQ(audio().music().size(), 1u) << "and is not started twice";

  dir().audio().stopMusic();  // a play screen's own music rule
  g_applySoundSettings();
  EXPECT_FALSE(audio().isMusicPlaying());
  EXPECT_EQ(audio().music().size(), 1u);
}

// The settings live in the store like every key: a bad value is repaired, a good one kept.
TEST_F(SoundHelpersTest, SoundSettingsAreStoredAndReadBack) {
  Progress::setSoundSettings({false, true, 130, 30});
  EXPECT_EQ(g_soundSettings, (SoundSettings{false, true, 100, 30}));
  EXPECT_EQ(std::get<int>(settings().flushed().at("MUSIC_VOLUME")), 100);
  EXPECT_EQ(std::get<bool>(settings().flushed().at("MUSIC_ON")), false);
  settings().setString("EFFECTS_VOLUME", "loud");
  testing::internal::CaptureStderr();
  EXPECT_EQ(Progress::soundSettings(), (SoundSettings{false, true, 100, 100}));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("EFFECTS_VOLUME"), std::string::npos);
}

}  // namespace
