// PNG files of frames through libpng, at zlib's fastest level without row filters: shots are read
// by tests and people, and the defaults cost several times as long for a slightly smaller file.
#include "engine/sdl/PngWriter.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>

#include "engine/core/WorkerThreads.h"

namespace eng {

namespace {

// libpng reports through longjmp; the message goes to the caller's one stderr line.
void pngError(png_structp png, png_const_charp msg) {
  *static_cast<std::string*>(png_get_error_ptr(png)) = msg;
  std::longjmp(png_jmpbuf(png), 1);
}
void pngWarning(png_structp, png_const_charp) {}

// ARGB8888 rows, `pitch` bytes apart, as an RGB PNG: blending leaves coverage in the target's
// alpha, which a window never shows, so the file holds the colours alone.
bool encode(const uint8_t* pixels, int w, int h, int pitch, std::FILE* out, std::string& error) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, pngError, pngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    error = "out of memory";
    return false;
  }
  std::vector<png_byte> row(static_cast<size_t>(w) * 3);
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, out);
  png_set_compression_level(png, Z_BEST_SPEED);
  png_set_filter(png, 0, PNG_FILTER_NONE);
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < h; ++y) {
    const auto* px = reinterpret_cast<const uint32_t*>(pixels + static_cast<ptrdiff_t>(y) * pitch);
    for (int x = 0; x < w; ++x) {
      row[3 * x] = static_cast<png_byte>(px[x] >> 16);
      row[3 * x + 1] = static_cast<png_byte>(px[x] >> 8);
      row[3 * x + 2] = static_cast<png_byte>(px[x]);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// Closes the file written so far; a full disk shows only when the buffered rest is flushed, so
// the close decides too. A file that failed is removed: a truncated picture would pass for a good
// one later.
bool closeFile(std::FILE* out, bool ok, const std::string& path, std::string& error) {
  if (ok && std::fflush(out) != 0) {
    error = std::strerror(errno);
    ok = false;
  }
  if (std::fclose(out) != 0 && ok) {
    error = std::strerror(errno);
    ok = false;
  }
  if (!ok) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) std::filesystem::remove(path, ec);
  }
  return ok;
}

void reportFailure(const std::string& path, const std::string& error) {
  std::fprintf(stderr, "render: cannot write %s: %s\n", path.c_str(), error.c_str());
}

// Two spellings of one file, so a second write waits for the first.
std::string fileKey(const std::string& path) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(path, ec);
  return (ec ? std::filesystem::path(path) : p).lexically_normal().string();
}

}  // namespace

bool writePng(const SDL_Surface* frame, const std::string& path) {
  std::string error = "no frame";
  std::FILE* out = frame ? std::fopen(path.c_str(), "wb") : nullptr;
  if (frame && !out) error = std::strerror(errno);
  bool ok = out && closeFile(out,
                             encode(static_cast<const uint8_t*>(frame->pixels), frame->w, frame->h,
                                    frame->pitch, out, error),
                             path, error);
  if (!ok) reportFailure(path, error);
  return ok;
}

struct PngWriter::Job {
  std::string path, key;
  std::FILE* out = nullptr;
  std::vector<uint8_t> pixels;  // the frame's ARGB rows, packed
  int w = 0, h = 0;
  bool ok = false;
  std::string error;
  std::atomic<bool> done{false};
  std::thread worker;

  void run() {
    ok = closeFile(out, encode(pixels.data(), w, h, w * 4, out, error), path, error);
    pixels = {};
    done = true;
  }
};

PngWriter::PngWriter(size_t atOnce) : maxPending_(atOnce) {
  // Each pending file holds a copy of its frame; a few at once keep a script of many shots going
  // without crowding out the game's own thread.
  const unsigned cores = std::thread::hardware_concurrency();
  if (maxPending_ == 0) maxPending_ = std::clamp<size_t>(cores > 1 ? cores - 1 : 1, 1, 4);
}

PngWriter::~PngWriter() { reap(0); }

void PngWriter::reap(size_t keep) {
  for (auto it = jobs_.begin(); it != jobs_.end();) {
    Job& j = **it;
    if (jobs_.size() <= keep && !j.done) {
      ++it;
      continue;
    }
    j.worker.join();
    if (!j.ok) {
      reportFailure(j.path, j.error);
      if (firstFailure_.empty()) firstFailure_ = j.path;
    }
    it = jobs_.erase(it);
  }
}

bool PngWriter::write(const SDL_Surface* frame, const std::string& path, std::string& error) {
  error = "cannot write " + path;
  if (!frame) {
    reportFailure(path, "no frame");
    return false;
  }
  const std::string key = fileKey(path);
  // The same file again: the earlier write ends first, or the two would interleave.
  const bool again =
      std::any_of(jobs_.begin(), jobs_.end(), [&](const auto& j) { return j->key == key; });
  reap(again ? 0 : maxPending_ - 1);
  if (!firstFailure_.empty()) {
    error = "cannot write " + firstFailure_;
    return false;
  }
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) {
    reportFailure(path, std::strerror(errno));
    return false;
  }
  auto job = std::make_unique<Job>();
  job->path = path;
  job->key = key;
  job->out = out;
  job->w = frame->w;
  job->h = frame->h;
  const size_t rowBytes = static_cast<size_t>(frame->w) * 4;
  job->pixels.resize(rowBytes * static_cast<size_t>(frame->h));
  for (int y = 0; y < frame->h; ++y)
    std::memcpy(
        job->pixels.data() + rowBytes * static_cast<size_t>(y),
        static_cast<const uint8_t*>(frame->pixels) + static_cast<ptrdiff_t>(y) * frame->pitch,
        rowBytes);
  Job* j = job.get();
  if (kWorkerThreads) {
    try {
      j->worker = std::thread([j] { j->run(); });
      jobs_.push_back(std::move(job));
      return true;
    } catch (const std::system_error&) {
    }
  }
  // No thread to be had: written here and now.
  j->run();
  if (!j->ok) {
    reportFailure(path, j->error);
    return false;
  }
  return true;
}

bool PngWriter::finish() {
  reap(0);
  const bool ok = firstFailure_.empty();
  firstFailure_.clear();
  return ok;
}

}  // namespace eng
