// Background music and sound effects; a backend without a device stays silent.
#pragma once
#include <string>

namespace eng {

class Audio {
 public:
  virtual ~Audio() = default;
  virtual void playMusic(const std::string& assetName, bool loop) = 0;
  virtual void stopMusic() = 0;
  virtual void pauseMusic() = 0;
  virtual void resumeMusic() = 0;
  virtual bool isMusicPlaying() const = 0;
  virtual void preloadEffect(const std::string& assetName) = 0;
  // Returns an effect id (0 when nothing was played).
  virtual unsigned playEffect(const std::string& assetName, float pitch = 1, float pan = 0,
                              float gain = 1) = 0;
  virtual void stopAllEffects() = 0;
  // Loudness of the music and of the effects, 0 (silent) to 1 (full, until set): the music's
  // changes at once and holds for every later track, the effects' from the next effect on.
  virtual void setMusicVolume(float v) = 0;
  virtual void setEffectsVolume(float v) = 0;
  virtual void shutdown() = 0;
};

}  // namespace eng
