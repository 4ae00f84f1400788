// Pictures decoded on a worker thread ahead of their use, handed over as finished surfaces: SDL
// surfaces may be made on any thread, only textures belong to the thread of their renderer.
#pragma once
#include <SDL.h>

#include <condition_variable>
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

class PictureDecoder {
 public:
  PictureDecoder() = default;
  // Waits for the picture being decoded, drops the rest.
  ~PictureDecoder();
  PictureDecoder(const PictureDecoder&) = delete;
  PictureDecoder& operator=(const PictureDecoder&) = delete;

  // Queues `bytes` to be decoded as `name`; the worker starts on the first one. A name already
  // queued or finished is not queued again.
  void queue(const std::string& name, std::string bytes);
  bool knows(const std::string& name) const;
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

 private:
  void work();

  mutable std::mutex mutex_;
  std::condition_variable changed_;                       // a job was queued, one finished, or stop
  std::deque<std::pair<std::string, std::string>> jobs_;  // (name, file bytes), oldest first
  std::string current_;                                   // being decoded now, while busy_
  bool busy_ = false;
  std::map<std::string, Decoded> done_;  // finished
  bool stop_ = false;
  std::thread worker_;
};

}  // namespace eng
