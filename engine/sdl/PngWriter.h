// Frames written as PNG files: at once, or on worker threads so a script goes on drawing while the
// file is compressed.
#pragma once
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

namespace eng {

// Writes the opaque colours of an ARGB8888 frame to `path`. False, with one stderr line, when the
// file cannot be written wholly; then no file is left behind.
bool writePng(const SDL_Surface* frame, const std::string& path);

class PngWriter {
 public:
  // At most `atOnce` files are written at a time (0: one fewer than the cores, up to 4); a write
  // past that waits for the oldest.
  explicit PngWriter(size_t atOnce = 0);
  ~PngWriter();  // waits for every file still being written
  PngWriter(const PngWriter&) = delete;
  PngWriter& operator=(const PngWriter&) = delete;

  // Opens `path` and copies the frame now; the file is written on a worker. False, with one
  // stderr line, when the file cannot be opened or an earlier file has failed; `error` names it.
  bool write(const SDL_Surface* frame, const std::string& path, std::string& error);
  // Waits for every pending file. False when one failed since the last call (one stderr line each;
  // its file is removed).
  bool finish();
  // Files opened and not yet known to be written.
  size_t pending() const { return jobs_.size(); }

 private:
  struct Job;
  // Waits for the oldest files until at most `keep` are pending, and collects the finished ones.
  void reap(size_t keep);

  std::vector<std::unique_ptr<Job>> jobs_;
  std::string firstFailure_;  // the file of the first write that failed, until finish()
  size_t maxPending_;
};

}  // namespace eng
