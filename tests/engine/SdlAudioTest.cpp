// The mixer device opened on its own thread: what is asked before it is open; the music and
// effects volumes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <future>

#include "engine/sdl/SdlAudio.h"
#include "engine/services/FileSystem.h"

namespace {

TEST(SdlAudioTest, EffectsBeforeTheDeviceAreDroppedMusicStartsWithIt) {
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  eng::DiskFileSystem files("/nonexistent/");
  files.addSearchPath(PELNOR_ASSET_DIR);
  std::promise<void> open;
  std::shared_future<void> gate = open.get_future().share();
  {
    eng::SdlAudio audio(files, [gate] { gate.wait(); });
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
  gate = open2.get_future().share();
  {
    eng::SdlAudio audio(files, [gate] { gate.wait(); });
    audio.playMusic("bg.mp3", true);
    audio.pauseMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    open2.set_value();
    ASSERT_TRUE(audio.waitUntilOpen());
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.resumeMusic();
    EXPECT_TRUE(audio.isMusicPlaying());
  }
  SDL_SetHint(SDL_HINT_AUDIODRIVER, nullptr);
}

// The music's volume holds from before the device opens; the effects' scales each effect's gain.
TEST(SdlAudioTest, MusicAndEffectsVolumesReachTheMixer) {
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  eng::DiskFileSystem files("/nonexistent/");
  files.addSearchPath(PELNOR_ASSET_DIR);
  std::promise<void> open;
  std::shared_future<void> gate = open.get_future().share();
  {
    eng::SdlAudio audio(files, [gate] { gate.wait(); });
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
  SDL_SetHint(SDL_HINT_AUDIODRIVER, nullptr);
}

}  // namespace
