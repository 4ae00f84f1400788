// PictureDecoder: the worker's queue and the hand-over of finished surfaces.
#include "engine/sdl/PictureDecoder.h"

#include <SDL_image.h>

#include <algorithm>

#include "engine/core/WorkerThreads.h"
#include "engine/sdl/SdlTexture.h"

namespace eng {

// Counts the pitch, so any row padding is included, and widens before multiplying so that large
// pictures don't overflow int.
size_t bytesOf(const SDL_Surface* s) { return s ? size_t(s->pitch) * size_t(s->h) : 0; }

SDL_Surface* decodePicture(const std::string& bytes) {
  // The stream reads `bytes` in place without a copy, so the string must outlive the load; the 1
  // passed to IMG_Load_RW closes the stream whether or not decoding succeeds.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  return toArgb(rw ? IMG_Load_RW(rw, 1) : nullptr);
}

PictureDecoder::~PictureDecoder() {
  {
    // Set under the lock, so the worker can't check stop_, miss the change and then sleep through
    // the notification.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  // The join comes before the freeing, since the worker may still add the picture it was decoding
  // to done_.
  if (worker_.joinable()) worker_.join();
  for (auto& [name, d] : done_) SDL_FreeSurface(d.surface);
}

void PictureDecoder::queue(const std::string& name, std::string bytes, unsigned screen) {
  // Nothing queued: take() finds nothing and the caller decodes the picture when it needs it.
  if (!kWorkerThreads) return;
  {
    std::lock_guard lock(mutex_);
    // Done before the duplicate check, so naming a known picture again still raises its screen; an
    // older screen never lowers it.
    named_[name] = std::max(named_[name], screen);
    if (stop_ || done_.count(name) || (busy_ && current_ == name) ||
        std::any_of(jobs_.begin(), jobs_.end(), [&](const auto& j) { return j.first == name; }))
      return;
    jobs_.emplace_back(name, std::move(bytes));
    if (!worker_.joinable())
      worker_ = std::thread([this] {
        work();
        // SDL keeps a failed decode's error in storage of this thread, freed only on request.
        SDL_TLSCleanup();
      });
  }
  changed_.notify_all();
}

bool PictureDecoder::knows(const std::string& name) const {
  std::lock_guard lock(mutex_);
  return done_.count(name) || (busy_ && current_ == name) ||
         std::any_of(jobs_.begin(), jobs_.end(), [&](const auto& j) { return j.first == name; });
}

bool PictureDecoder::busy() const {
  std::lock_guard lock(mutex_);
  return busy_ || !jobs_.empty();
}

std::optional<PictureDecoder::Decoded> PictureDecoder::take(const std::string& name) {
  std::unique_lock lock(mutex_);
  // Taken off the queue before the wait, which releases the mutex; otherwise the worker could
  // start on it meanwhile.
  std::erase_if(jobs_, [&](const auto& j) { return j.first == name; });
  changed_.wait(lock, [&] { return !(busy_ && current_ == name); });
  auto it = done_.find(name);
  if (it == done_.end()) return std::nullopt;
  // Decoded doesn't free its surface, so moving it out hands ownership to the caller, and erasing
  // the entry leaves the pixels alone.
  Decoded d = std::move(it->second);
  done_.erase(it);
  std::erase(finished_, name);
  named_.erase(name);
  doneBytes_ -= bytesOf(d.surface);
  return d;
}

void PictureDecoder::renew(const std::string& name, unsigned screen) {
  std::lock_guard lock(mutex_);
  if (auto it = named_.find(name); it != named_.end()) it->second = std::max(it->second, screen);
}

void PictureDecoder::forgetNamedBefore(unsigned screen) {
  std::lock_guard lock(mutex_);
  // With `screen` 5, a name last given by screen 4 goes and one given by 5 stays; a name without
  // an entry counts as stale.
  auto stale = [&](const std::string& name) {
    auto it = named_.find(name);
    return it == named_.end() || it->second < screen;
  };
  std::erase_if(jobs_, [&](const auto& j) { return stale(j.first); });
  for (auto it = done_.begin(); it != done_.end();) {
    if (!stale(it->first)) {
      ++it;
      continue;
    }
    doneBytes_ -= bytesOf(it->second.surface);
    SDL_FreeSurface(it->second.surface);
    std::erase(finished_, it->first);
    it = done_.erase(it);
  }
  // Pruned last because stale() reads named_. The picture being decoded keeps its entry, so a
  // renew() can still save it from the next call.
  std::erase_if(named_, [&](const auto& kv) {
    return kv.second < screen && !(busy_ && current_ == kv.first);
  });
}

void PictureDecoder::keepAtMost(size_t bytes) {
  std::lock_guard lock(mutex_);
  keep_ = bytes;
  dropOldest();
}

void PictureDecoder::dropOldest() {
  // The newest picture stays even when it alone exceeds the limit. With a limit of 10, sizes 6 and
  // 6 drop the first; a single 30 is kept.
  while (doneBytes_ > keep_ && finished_.size() > 1) {
    auto it = done_.find(finished_.front());
    finished_.pop_front();
    if (it == done_.end()) continue;
    doneBytes_ -= bytesOf(it->second.surface);
    SDL_FreeSurface(it->second.surface);
    done_.erase(it);
  }
}

void PictureDecoder::work() {
  std::unique_lock lock(mutex_);
  while (true) {
    changed_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
    if (stop_) return;
    auto [name, bytes] = std::move(jobs_.front());
    jobs_.pop_front();
    current_ = name;
    busy_ = true;
    // Decoding runs unlocked so that the other methods aren't held up; current_ and busy_ tell
    // them which name is in work.
    lock.unlock();
    Decoded d;
    d.surface = decodePicture(bytes);
    if (d.surface)
      d.runs = std::make_unique<const BlendRuns>(*d.surface);  // what its first drawing needs
    else
      d.error = IMG_GetError();  // SDL keeps errors per thread
    lock.lock();
    busy_ = false;
    doneBytes_ += bytesOf(d.surface);
    // Failures are stored too, with a null surface, so take() can say why. queue() refuses names
    // in work or finished, so each enters finished_ once.
    done_[name] = std::move(d);
    finished_.push_back(name);
    dropOldest();
    changed_.notify_all();
  }
}

}  // namespace eng
