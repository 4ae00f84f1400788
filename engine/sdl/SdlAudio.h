// Music and sound effects through SDL_mixer. Without an audio device every call is silent.
#pragma once
#include <SDL_mixer.h>

#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "engine/services/Audio.h"

namespace eng {

class FileSystem;

class SdlAudio : public Audio {
 public:
  // Starts opening the device on a thread of its own: a machine without a sound card can take a
  // tenth of a second to say so, which would delay the first frame. Effects asked for until it
  // is open are dropped; music asked for then starts once it is. A failure is logged once and
  // the object stays silent.
  explicit SdlAudio(FileSystem& files) : SdlAudio(files, nullptr) {}
  // `beforeOpening` runs first on the opener thread (tests hold the device back with it).
  SdlAudio(FileSystem& files, std::function<void()> beforeOpening);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Waits until the device is open or known to be missing; true when it is open.
  bool waitUntilOpen();
  bool hasDevice() const;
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
  void setMusicVolume(float v) override;
  void setEffectsVolume(float v) override;
  void shutdown() override;

 private:
  void openDevice();  // the opener thread
  // Plays musicBytes_ (the asset `name`); needs the device open and m_ held.
  bool startMusic(bool loop);
  Mix_Chunk* effect(const std::string& name);
  void reportMissing(const std::string& name);
  void stopMusicLocked();

  FileSystem& files_;
  // Guards everything below against the opener thread, which holds it only once the device is
  // open (to start the music asked for meanwhile), never while opening.
  mutable std::mutex m_;
  std::thread opener_;
  bool open_ = false;
  bool opening_ = true;
  // Music asked for while opening: musicBytes_ holds it, started when the device opens.
  bool musicWanted_ = false;
  bool musicLoop_ = false;
  bool musicPaused_ = false;
  std::string musicName_;
  Mix_Music* music_ = nullptr;
  std::string musicBytes_;                     // Mix_Music streams from this buffer while it plays
  std::map<std::string, Mix_Chunk*> effects_;  // null: known to be missing or unreadable
  std::set<std::string> reported_;
  unsigned nextId_ = 0;
  float musicVolume_ = 1, effectsVolume_ = 1;
};

}  // namespace eng
