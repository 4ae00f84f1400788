// The mixer device opened on its own thread: what is asked before it is open; the music and
// effects volumes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <memory>

#include "engine/sdl/SdlAudio.h"
#include "engine/services/FileSystem.h"

namespace {

// SDL's dummy audio driver and the game's sounds; each device stays shut until its test lets it
// open.
class SdlAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    files_.addSearchPath(PELNOR_ASSET_DIR);
  }
  void TearDown() override {
    audio_.reset();
    SDL_SetHint(SDL_HINT_AUDIODRIVER, nullptr);
  }
  // A new device (the last one closed first) that opens once `open` is kept.
  eng::SdlAudio& gatedAudio(std::promise<void>& open) {
    audio_.reset();
    std::shared_future<void> gate = open.get_future().share();
    audio_ = std::make_unique<eng::SdlAudio>(files_, [gate] { gate.wait(); });
    return *audio_;
  }

  eng::DiskFileSystem files_{"/nonexistent/"};
  std::unique_ptr<eng::SdlAudio> audio_;
};

TEST_F(SdlAudioTest, EffectsBeforeTheDeviceAreDroppedMusicStartsWithIt) {
  std::promise<void> open;
  {
    eng::SdlAudio& audio = gatedAudio(open);
    EXPECT_FALSE(audio.hasDevice());
    EXPECT_EQ(audio.playEffect("click.mp3"), 0u);
    audio.playMusic("bg.mp3", true);
    EXPECT_TRUE(audio.isMusicPlaying());  // asked for: it will play
    open.set_value();
    if (!audio.waitUntilOpen()) GTEST_SKIP() << "no dummy audio driver";
    EXPECT_TRUE(audio.isMusicPlaying());
    EXPECT_NE(audio.playEffect("click.mp3"), 0u);
  }
  // Paused while the device opened: it opens paused.
  std::promise<void> open2;
  {
    eng::SdlAudio& audio = gatedAudio(open2);
    audio.playMusic("bg.mp3", true);
    audio.pauseMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    open2.set_value();
    ASSERT_TRUE(audio.waitUntilOpen());
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.resumeMusic();
    EXPECT_TRUE(audio.isMusicPlaying());
  }
}

// The music's volume holds from before the device opens; the effects' scales each effect's gain.
TEST_F(SdlAudioTest, MusicAndEffectsVolumesReachTheMixer) {
  std::promise<void> open;
  {
    eng::SdlAudio& audio = gatedAudio(open);
    audio.setMusicVolume(0.25f);
    open.set_value();
    if (!audio.waitUntilOpen()) GTEST_SKIP() << "no dummy audio driver";
    audio.playMusic("bg.mp3", true);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 4);
    audio.setMusicVolume(2);  // held to full
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);

    audio.setEffectsVolume(0.5f);
    ASSERT_NE(audio.playEffect("click.mp3", 1, 0, 1), 0u);
    int loudest = -1;
    for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
      if (Mix_Playing(ch)) loudest = std::max(loudest, Mix_Volume(ch, -1));
    EXPECT_EQ(loudest, MIX_MAX_VOLUME / 2);
  }
}

}  // namespace
