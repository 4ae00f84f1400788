// The mixer device opened on its own thread: what is asked before it is open.
#include <SDL.h>
#include <gtest/gtest.h>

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

}  // namespace
