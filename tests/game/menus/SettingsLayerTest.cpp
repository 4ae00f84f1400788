// The settings panel of the start menu: music and effects switched and turned up or down apart
// (the start menu's 音乐 button stays the master), each change stored at once, the edition's
// writing chosen for the next start, and the keyboard (Tab, Enter, Escape).
#include "engine/core/Menu.h"
#include "menus/SettingsLayer.h"
#include "menus/StartLayer.h"
#include "shell/Helpers.h"
#include "shell/SoundSettings.h"
#include "tests/game/menus/MenuTestSupport.h"

using namespace eng;

class SettingsLayerTest : public testsupport::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    launchGame();
    run().wait(0.5);
  }
  SettingsLayer* open() {
    run().tap({80, 372});  // the gear button
    return panel();
  }
  SettingsLayer* panel() const { return dynamic_cast<SettingsLayer*>(find("SettingsLayer")); }
  void press(int tag) { run().tap(centreOf(panel()->control(tag))); }
  int flushed(const char* key) { return std::get<int>(settings().flushed().at(key)); }
  bool flushedBool(const char* key) { return std::get<bool>(settings().flushed().at(key)); }
};

TEST_F(SettingsLayerTest, EffectsAndMusicSwitchApartAndTheChoiceIsStoredAtOnce) {
  ASSERT_NE(open(), nullptr);
  ASSERT_TRUE(audio().isMusicPlaying());

  press(SettingsLayer::kEffectsSwitchTag);
  EXPECT_FALSE(flushedBool("EFFECTS_ON"));
  audio().clear();
  g_playSound("click.mp3");
  EXPECT_TRUE(audio().effects().empty()) << "effects are off";
  EXPECT_TRUE(audio().isMusicPlaying()) << "the music plays on";

  press(SettingsLayer::kMusicSwitchTag);
  EXPECT_FALSE(flushedBool("MUSIC_ON"));
  EXPECT_FALSE(audio().isMusicPlaying());
  press(SettingsLayer::kEffectsSwitchTag);
  EXPECT_EQ(audio().effects(), std::vector<std::string>{"click.mp3"}) << "heard as they come on";
  EXPECT_FALSE(audio().isMusicPlaying());
  press(SettingsLayer::kMusicSwitchTag);
  EXPECT_TRUE(audio().isMusicPlaying()) << "the music comes back at once";
  EXPECT_TRUE(g_bBGMusic) << "the master switch is the start menu's own";
}

TEST_F(SettingsLayerTest, VolumesStepWithinTheirRangeAndReachTheAudio) {
  ASSERT_NE(open(), nullptr);
  for (int i = 0; i < 3; ++i) press(SettingsLayer::kMusicDownTag);
  EXPECT_EQ(flushed("MUSIC_VOLUME"), 70);
  EXPECT_FLOAT_EQ(audio().musicVolume(), 0.7f);
  EXPECT_EQ(panel()->litSegments(true), 7);
  press(SettingsLayer::kEffectsUpTag);  // already full
  EXPECT_EQ(flushed("EFFECTS_VOLUME"), 100);
  for (int i = 0; i < 12; ++i) press(SettingsLayer::kEffectsDownTag);
  EXPECT_EQ(flushed("EFFECTS_VOLUME"), 0);
  EXPECT_FLOAT_EQ(audio().effectsVolume(), 0.f);
  EXPECT_EQ(panel()->litSegments(false), 0);

  // A new start reads them back and hands them to the audio service.
  quitGame();
  audio().clear();
  launchGame();
  EXPECT_EQ(g_soundSettings.musicVolume, 70);
  EXPECT_FLOAT_EQ(audio().musicVolume(), 0.7f);
  EXPECT_FLOAT_EQ(audio().effectsVolume(), 0.f);
}

TEST_F(SettingsLayerTest, WritingChoiceCyclesThroughTheEditionsForTheNextStart) {
  ASSERT_NE(open(), nullptr);
  std::vector<std::string> stored;
  for (int i = 0; i < 3; ++i) {
    press(SettingsLayer::kLanguageTag);
    stored.push_back(std::get<std::string>(settings().flushed().at("LANGUAGE")));
  }
  EXPECT_EQ(stored, (std::vector<std::string>{"CN", "TW", ""}));
}

TEST_F(SettingsLayerTest, KeysMoveThroughTheControlsAndEscapeCloses) {
  ASSERT_NE(open(), nullptr);
  run().key(KeyCode::Tab);  // shows the focus on the main button (完成)
  run().key(KeyCode::Tab);  // on to the first control: the music switch
  run().key(KeyCode::Enter);
  EXPECT_FALSE(flushedBool("MUSIC_ON"));
  run().key(KeyCode::Backspace);
  EXPECT_NE(panel(), nullptr) << "Backspace is not the back key";
  run().key(KeyCode::Back);
  EXPECT_EQ(panel(), nullptr);
  EXPECT_NE(find("StartLayer"), nullptr);
}
