// SdlAudio: the mixer device, streamed music and cached effect chunks.
#include "engine/sdl/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/MissingAssets.h"
#include "engine/services/FileSystem.h"

namespace eng {

// Plays one piece of music at a time and overlapping effects on 16 mixer channels. open_ gates the
// playback calls: it is set only once the device is open, and while it is false they return
// without touching the mixer. Music is read anew for each playMusic(), whereas effect() keeps
// decoded chunks in effects_ until shutdown(), which the destructor also runs.
SdlAudio::SdlAudio(FileSystem& files) : files_(files) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "audio: no audio device, staying silent: %s\n", SDL_GetError());
    return;
  }
  Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    std::fprintf(stderr, "audio: no audio device, staying silent: %s\n", Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  Mix_AllocateChannels(16);
  open_ = true;
}

SdlAudio::~SdlAudio() { shutdown(); }

void SdlAudio::reportMissing(const std::string& name) {
  // Each name is reported once, however often it is played.
  if (!reported_.insert(name).second) return;
  if (files_.exists(name))
    std::fprintf(stderr, "audio: cannot play %s: %s\n", name.c_str(), Mix_GetError());
  else
    reportMissingAsset("audio: cannot play " + name + ": no such asset");
}

void SdlAudio::playMusic(const std::string& assetName, bool loop) {
  if (!open_) return;
  // The old music is freed before musicBytes_ is replaced, as it still streams from that buffer;
  // if the new asset is missing, silence follows.
  stopMusic();
  auto bytes = files_.readAsset(assetName);
  if (!bytes) {
    reportMissing(assetName);
    return;
  }
  musicBytes_ = std::move(*bytes);
  SDL_RWops* rw = SDL_RWFromConstMem(musicBytes_.data(), static_cast<int>(musicBytes_.size()));
  music_ = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
  if (!music_ || Mix_PlayMusic(music_, loop ? -1 : 1) != 0) reportMissing(assetName);
}

void SdlAudio::stopMusic() {
  if (!open_) return;
  Mix_HaltMusic();
  if (music_) Mix_FreeMusic(music_);
  music_ = nullptr;
  musicBytes_.clear();
}

void SdlAudio::pauseMusic() {
  if (open_) Mix_PauseMusic();
}

void SdlAudio::resumeMusic() {
  if (open_) Mix_ResumeMusic();
}

// Mix_PlayingMusic() stays true while paused, hence the second test.
bool SdlAudio::isMusicPlaying() const { return open_ && Mix_PlayingMusic() && !Mix_PausedMusic(); }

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
  // A failure is stored as null too, so a missing sound isn't looked for again on every play.
  effects_[name] = c;
  return c;
}

void SdlAudio::preloadEffect(const std::string& assetName) {
  if (open_) effect(assetName);
}

unsigned SdlAudio::playEffect(const std::string& assetName, float /*pitch*/, float pan,
                              float gain) {
  if (!open_) return 0;
  Mix_Chunk* c = effect(assetName);
  if (!c) return 0;
  // The channel is chosen and set up before it starts, so no sample plays at a stale volume.
  int ch = Mix_GroupAvailable(-1);
  // With all channels busy, the one playing longest gives way.
  if (ch < 0) ch = Mix_GroupOldest(-1);
  if (ch < 0) return 0;
  Mix_HaltChannel(ch);
  Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(gain, 0.f, 1.f) * MIX_MAX_VOLUME)));
  float p = std::clamp(pan, -1.f, 1.f);
  // Only the side away from the pan is lowered: pan 0.5 gives left 128 and right 255, pan 0 leaves
  // both at 255.
  auto left = static_cast<Uint8>(std::lround(255 * std::min(1.f, 1 - p)));
  auto right = static_cast<Uint8>(std::lround(255 * std::min(1.f, 1 + p)));
  Mix_SetPanning(ch, left, right);
  if (Mix_PlayChannel(ch, c, 0) < 0) return 0;
  // A running count rather than the channel number; the failure paths return 0.
  return ++nextId_;
}

void SdlAudio::stopAllEffects() {
  if (open_) Mix_HaltChannel(-1);
}

void SdlAudio::shutdown() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  stopMusic();
  for (auto& [name, c] : effects_)
    if (c) Mix_FreeChunk(c);
  effects_.clear();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  // Lowered last because stopMusic() does nothing once it is false; a second shutdown() then
  // returns at once.
  open_ = false;
}

}  // namespace eng
