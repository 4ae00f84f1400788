// Pictures decoded on a worker thread ahead of their use, handed over as finished surfaces: SDL
// surfaces may be made on any thread, only textures belong to the thread of their renderer.
#pragma once
#include <SDL.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/sdl/Blend.h"

namespace eng {

// An ARGB8888 surface decoded from a picture file's bytes (PNG or JPEG); null when they can't be
// decoded (IMG_GetError says why, on the calling thread).
SDL_Surface* decodePicture(const std::string& bytes);
// The bytes a surface's pixels take (0 for null).
size_t bytesOf(const SDL_Surface* s);

class PictureDecoder {
 public:
  PictureDecoder() = default;
  // Waits for the picture being decoded, drops the rest.
  ~PictureDecoder();
  PictureDecoder(const PictureDecoder&) = delete;
  PictureDecoder& operator=(const PictureDecoder&) = delete;

  // Queues `bytes` to be decoded as `name`; the worker starts on the first one. A name already
  // queued or finished is not queued again.
  void queue(const std::string& name, std::string bytes, unsigned screen = 0);
  bool knows(const std::string& name) const;
  // `screen` counts the screens shown; a picture remembers the latest that named it.
  void renew(const std::string& name, unsigned screen);
  // Drops what only screens before `screen` named (the screens they led to were not the ones
  // shown), queued or finished; one being decoded is kept.
  void forgetNamedBefore(unsigned screen);
  // Whether pictures are queued or being decoded.
  bool busy() const;

  // What the worker made of `name`: the picture (the caller owns it) with its blend runs, or,
  // when null, why it could not be decoded. Waits while the worker is at it; nothing when the
  // name was never queued or has not been started (it leaves the queue: the caller decodes it
  // sooner itself than by waiting its turn).
  struct Decoded {
    SDL_Surface* surface = nullptr;
    std::unique_ptr<const BlendRuns> runs;
    std::string error;
  };
  std::optional<Decoded> take(const std::string& name);
  // Finished pictures nobody has taken are kept up to this many bytes, the oldest going first
  // (a screen named but never visited); a dropped one is decoded again when it is loaded.
  void keepAtMost(size_t bytes);

 private:
  void work();
  void dropOldest();  // with mutex_ held

  mutable std::mutex mutex_;
  std::condition_variable changed_;                       // a job was queued, one finished, or stop
  std::deque<std::pair<std::string, std::string>> jobs_;  // (name, file bytes), oldest first
  std::string current_;                                   // being decoded now, while busy_
  bool busy_ = false;
  std::map<std::string, Decoded> done_;    // finished
  std::deque<std::string> finished_;       // done_'s names, oldest first
  std::map<std::string, unsigned> named_;  // the latest screen that named each, until taken
  size_t doneBytes_ = 0;
  size_t keep_ = SIZE_MAX;
  bool stop_ = false;
  std::thread worker_;
};

}  // namespace eng
