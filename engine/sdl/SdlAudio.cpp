// SdlAudio: the mixer device, streamed music and cached effect chunks.
#include "engine/sdl/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/MissingAssets.h"
#include "engine/core/WorkerThreads.h"
#include "engine/services/FileSystem.h"

namespace eng {

// Opens the mixer in the background and plays one streamed music track plus cached effect chunks
// over it. The opener thread and the callers meet in m_, open_ and opening_: until the device is
// open, playMusic only stores its bytes and wishes, and openDevice starts them at the end. Methods
// that call the mixer check open_ first, so a failed device turns them into no-ops. Music bytes
// must outlive the track that streams from them, and shutdown joins the opener before it tears
// anything down.
SdlAudio::SdlAudio(FileSystem& files, std::function<void()> beforeOpening) : files_(files) {
  if (!kWorkerThreads) {
    // A page's audio opens at once (the browser starts it on the first touch anyway).
    if (beforeOpening) beforeOpening();
    openDevice();
    return;
  }
  opener_ = std::thread([this, before = std::move(beforeOpening)] {
    if (before) before();
    openDevice();
    // SDL keeps an error of this thread's in storage freed only on request.
    SDL_TLSCleanup();
  });
}

void SdlAudio::openDevice() {
  bool ok = false;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "audio: no audio device, staying silent: %s\n", SDL_GetError());
  } else {
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      std::fprintf(stderr, "audio: no audio device, staying silent: %s\n", Mix_GetError());
      // Undo in reverse what succeeded above, since shutdown() returns early when open_ is false
      // and would not do it.
      Mix_Quit();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else {
      Mix_AllocateChannels(16);
      ok = true;
    }
  }
  // Taken only now, so callers never wait on the slow device opening; both flags change together
  // under it.
  std::lock_guard<std::mutex> lock(m_);
  opening_ = false;
  open_ = ok;
  if (!ok) {
    musicWanted_ = false;
    musicBytes_.clear();
    return;
  }
  Mix_VolumeMusic(static_cast<int>(std::lround(musicVolume_ * MIX_MAX_VOLUME)));
  // The pause has to follow the start, because pauseMusic() could only set the flag while no track
  // existed.
  if (musicWanted_ && startMusic(musicLoop_) && musicPaused_) Mix_PauseMusic();
  musicWanted_ = false;
}

// A std::thread still joinable when destroyed ends the program, so the join in shutdown() matters
// even without a device.
SdlAudio::~SdlAudio() { shutdown(); }

bool SdlAudio::waitUntilOpen() {
  if (opener_.joinable()) opener_.join();
  return hasDevice();
}

bool SdlAudio::hasDevice() const {
  std::lock_guard<std::mutex> lock(m_);
  return open_;
}

void SdlAudio::reportMissing(const std::string& name) {
  // Music and effects share this set, so a name is reported once whichever way it was asked for.
  if (!reported_.insert(name).second) return;
  if (files_.exists(name))
    reportAssetProblem(name, "audio: cannot play " + name + ": " + Mix_GetError());
  else
    reportAssetProblem(name, "audio: cannot play " + name + ": no such asset");
}

bool SdlAudio::startMusic(bool loop) {
  SDL_RWops* rw = SDL_RWFromConstMem(musicBytes_.data(), static_cast<int>(musicBytes_.size()));
  // The 1 hands rw to the mixer, which frees it even when loading fails; musicBytes_ stays ours.
  music_ = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
  if (music_ && Mix_PlayMusic(music_, loop ? -1 : 1) == 0) return true;
  // Known to exist: its bytes were read.
  if (reported_.insert(musicName_).second)
    std::fprintf(stderr, "audio: cannot play %s: %s\n", musicName_.c_str(), Mix_GetError());
  return false;
}

void SdlAudio::playMusic(const std::string& assetName, bool loop) {
  std::lock_guard<std::mutex> lock(m_);
  if (!open_ && !opening_) return;
  // Must come before musicBytes_ is replaced, as the old track may still be reading it. A missing
  // asset therefore leaves silence, not the previous track.
  stopMusicLocked();
  auto bytes = files_.readAsset(assetName);
  if (!bytes) {
    reportMissing(assetName);
    return;
  }
  musicBytes_ = std::move(*bytes);
  musicName_ = assetName;
  if (open_) {
    startMusic(loop);
    return;
  }
  musicWanted_ = true;
  musicLoop_ = loop;
  musicPaused_ = false;
}

void SdlAudio::stopMusic() {
  std::lock_guard<std::mutex> lock(m_);
  stopMusicLocked();
}

void SdlAudio::stopMusicLocked() {
  // Also cancels a request the opener has not started yet.
  musicWanted_ = false;
  if (!open_) {
    musicBytes_.clear();
    return;
  }
  Mix_HaltMusic();
  // Free the track before its buffer is cleared below.
  if (music_) Mix_FreeMusic(music_);
  music_ = nullptr;
  musicBytes_.clear();
}

void SdlAudio::pauseMusic() {
  std::lock_guard<std::mutex> lock(m_);
  if (open_) Mix_PauseMusic();
  musicPaused_ = true;
}

void SdlAudio::resumeMusic() {
  std::lock_guard<std::mutex> lock(m_);
  if (open_) Mix_ResumeMusic();
  musicPaused_ = false;
}

bool SdlAudio::isMusicPlaying() const {
  std::lock_guard<std::mutex> lock(m_);
  // While the device opens, the music asked for counts as playing: it starts once it is open.
  if (opening_) return musicWanted_ && !musicPaused_;
  return open_ && Mix_PlayingMusic() && !Mix_PausedMusic();
}

// Needs m_ held and the device open. A failure is cached as null, so a bad name is read and
// decoded only once.
Mix_Chunk* SdlAudio::effect(const std::string& name) {
  auto it = effects_.find(name);
  if (it != effects_.end()) return it->second;
  Mix_Chunk* c = nullptr;
  if (auto bytes = files_.readAsset(name)) {
    // Mix_LoadWAV_RW decodes the whole sound, so the bytes may go once it returns.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    c = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  }
  if (!c) reportMissing(name);
  effects_[name] = c;
  return c;
}

void SdlAudio::preloadEffect(const std::string& assetName) {
  std::lock_guard<std::mutex> lock(m_);
  if (open_) effect(assetName);
}

unsigned SdlAudio::playEffect(const std::string& assetName, float /*pitch*/, float pan,
                              float gain) {
  std::lock_guard<std::mutex> lock(m_);
  if (!open_) return 0;
  Mix_Chunk* c = effect(assetName);
  if (!c) return 0;
  // The channel is chosen and set up before it starts, so no sample plays at a stale volume.
  int ch = Mix_GroupAvailable(-1);
  // With all 16 channels busy, the effect that started longest ago is cut off for the new one.
  if (ch < 0) ch = Mix_GroupOldest(-1);
  if (ch < 0) return 0;
  Mix_HaltChannel(ch);
  const float loud = std::clamp(gain, 0.f, 1.f) * effectsVolume_;
  // Gain 0.5 with effects volume 0.5 gives 0.25 * 128 = 32.
  Mix_Volume(ch, static_cast<int>(std::lround(loud * MIX_MAX_VOLUME)));
  float p = std::clamp(pan, -1.f, 1.f);
  // The side panned away from fades while the other stays full: pan 0.5 gives left 128, right 255;
  // pan 0 gives 255 on both.
  auto left = static_cast<Uint8>(std::lround(255 * std::min(1.f, 1 - p)));
  auto right = static_cast<Uint8>(std::lround(255 * std::min(1.f, 1 + p)));
  Mix_SetPanning(ch, left, right);
  if (Mix_PlayChannel(ch, c, 0) < 0) return 0;
  // Incremented first, so ids start at 1 and 0 can mean that nothing played.
  return ++nextId_;
}

void SdlAudio::setMusicVolume(float v) {
  std::lock_guard<std::mutex> lock(m_);
  musicVolume_ = std::clamp(v, 0.f, 1.f);
  // Before the device opens the opener applies it.
  if (open_) Mix_VolumeMusic(static_cast<int>(std::lround(musicVolume_ * MIX_MAX_VOLUME)));
}

void SdlAudio::setEffectsVolume(float v) {
  std::lock_guard<std::mutex> lock(m_);
  // Read when an effect starts; those already playing keep their volume.
  effectsVolume_ = std::clamp(v, 0.f, 1.f);
}

void SdlAudio::stopAllEffects() {
  std::lock_guard<std::mutex> lock(m_);
  if (open_) Mix_HaltChannel(-1);
}

void SdlAudio::shutdown() {
  // Joined before locking, because the opener needs m_ to finish and would otherwise deadlock with
  // us.
  if (opener_.joinable()) opener_.join();
  std::lock_guard<std::mutex> lock(m_);
  // Makes a second call harmless, such as the destructor's after an explicit shutdown.
  if (!open_) return;
  // Channels must stop before the chunks they play are freed below.
  Mix_HaltChannel(-1);
  stopMusicLocked();
  for (auto& [name, c] : effects_)
    if (c) Mix_FreeChunk(c);
  effects_.clear();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  open_ = false;
}

}  // namespace eng
