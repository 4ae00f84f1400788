// Sound effects and music under the one sound switch.
#include <gtest/gtest.h>

#include "shell/Helpers.h"
#include "tests/support/Fixture.h"

namespace {

// Plays an effect and a track with g_bBGMusic off and then on, and reads the calls the fixture
// recorded to show that the one switch gates both.
class SoundHelpersTest : public testsupport::HeadlessTest {};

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

}  // namespace
