// Music and sound effects through SDL_mixer. Without an audio device every call is silent.
#pragma once
#include <SDL_mixer.h>

#include <map>
#include <set>
#include <string>

#include "engine/services/Audio.h"

namespace eng {

class FileSystem;

class SdlAudio : public Audio {
 public:
  // Opens the device at once; a failure is logged once and the object stays silent.
  explicit SdlAudio(FileSystem& files);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  bool hasDevice() const { return open_; }
  void playMusic(const std::string& assetName, bool loop) override;
  void stopMusic() override;
  void pauseMusic() override;
  void resumeMusic() override;
  bool isMusicPlaying() const override;
  void preloadEffect(const std::string& assetName) override;
  // pan in [-1, 1] (left to right), gain in [0, 1]. SDL_mixer cannot change the pitch of a
  // chunk, so pitch is accepted and ignored.
  unsigned playEffect(const std::string& assetName, float pitch = 1, float pan = 0,
                      float gain = 1) override;
  void stopAllEffects() override;
  void shutdown() override;

 private:
  Mix_Chunk* effect(const std::string& name);
  void reportMissing(const std::string& name);

  FileSystem& files_;
  bool open_ = false;
  Mix_Music* music_ = nullptr;
  std::string musicBytes_;                     // Mix_Music streams from this buffer while it plays
  std::map<std::string, Mix_Chunk*> effects_;  // null: known to be missing or unreadable
  std::set<std::string> reported_;
  unsigned nextId_ = 0;
};

}  // namespace eng
