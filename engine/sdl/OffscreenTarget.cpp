// OffscreenTarget: an ARGB surface with SDL's software renderer drawing into it.
#include "engine/sdl/OffscreenTarget.h"

#include <png.h>
#include <zlib.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/core/Director.h"

namespace eng {

OffscreenTarget::OffscreenTarget(int w, int h, Size design) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface_) sdl_ = SDL_CreateSoftwareRenderer(surface_);
  if (!sdl_) {
    std::fprintf(stderr, "render: cannot make an offscreen target: %s\n", SDL_GetError());
    return;
  }
  renderer_ = std::make_unique<SdlRenderer>(sdl_, design);
  renderer_->setSoftwareTarget(surface_);
}

OffscreenTarget::~OffscreenTarget() {
  renderer_.reset();
  if (sdl_) SDL_DestroyRenderer(sdl_);
  if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenTarget::render(Director& d) {
  if (!renderer_) return;
  renderer_->beginFrame();
  d.render(*renderer_);
  renderer_->endFrame();
}

namespace {

// libpng reports through longjmp; its messages go to the one stderr line of the caller.
void pngError(png_structp png, png_const_charp msg) {
  SDL_SetError("%s", msg);
  std::longjmp(png_jmpbuf(png), 1);
}
void pngWarning(png_structp, png_const_charp) {}

// The ARGB frame as an RGB PNG, at zlib's fastest level without row filters: shots are read by
// tests and people, and the defaults cost several times as long for a slightly smaller file.
bool writeRgbPng(SDL_Surface* frame, std::FILE* out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    SDL_SetError("out of memory");
    return false;
  }
  // Blending leaves coverage in the target's alpha, which a window never shows: the file holds
  // the colours alone.
  std::vector<png_byte> row(static_cast<size_t>(frame->w) * 3);
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, out);
  png_set_compression_level(png, Z_BEST_SPEED);
  png_set_filter(png, 0, PNG_FILTER_NONE);
  png_set_IHDR(png, info, static_cast<png_uint_32>(frame->w), static_cast<png_uint_32>(frame->h), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < frame->h; ++y) {
    const auto* px = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(frame->pixels) +
                                                       static_cast<ptrdiff_t>(y) * frame->pitch);
    for (int x = 0; x < frame->w; ++x) {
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

}  // namespace

bool OffscreenTarget::savePng(const std::string& path) const {
  std::FILE* out = surface_ ? std::fopen(path.c_str(), "wb") : nullptr;
  if (!out) SDL_SetError("%s", surface_ ? std::strerror(errno) : "no frame");
  bool ok = out && writeRgbPng(surface_, out);
  // A full disk shows only when the buffered rest is flushed, so the close decides too.
  if (ok && std::fflush(out) != 0) {
    SDL_SetError("%s", std::strerror(errno));
    ok = false;
  }
  if (out && std::fclose(out) != 0 && ok) {
    SDL_SetError("%s", std::strerror(errno));
    ok = false;
  }
  if (!ok) {
    std::fprintf(stderr, "render: cannot write %s: %s\n", path.c_str(), SDL_GetError());
    // A truncated picture would pass for a good one later.
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) std::filesystem::remove(path, ec);
  }
  return ok;
}

Color4B OffscreenTarget::pixel(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {0, 0, 0, 0};
  const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
  uint32_t v = reinterpret_cast<const uint32_t*>(row)[x];
  return {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v),
          static_cast<uint8_t>(v >> 24)};
}

}  // namespace eng
