// OffscreenTarget: an ARGB surface with SDL's software renderer drawing into it.
#include "engine/sdl/OffscreenTarget.h"

#include <cstdio>

#include "engine/core/Director.h"
#include "engine/sdl/PngWriter.h"

namespace eng {

// Builds a chain in which a surface holds the pixels, SDL's software renderer draws into it and
// renderer_ draws through that. If either SDL step fails, renderer_ stays null and render() does
// nothing. Otherwise pixel() and savePng() read what the last render() left in the surface.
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
  // Taken down in reverse: each of the three works on the one freed after it.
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

bool OffscreenTarget::savePng(const std::string& path) const { return writePng(surface_, path); }

Color4B OffscreenTarget::pixel(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {0, 0, 0, 0};
  const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
  uint32_t v = reinterpret_cast<const uint32_t*>(row)[x];
  // 0xFF336699 gives {0x33, 0x66, 0x99, 0xFF}: alpha sits in the top byte but comes last here.
  return {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v),
          static_cast<uint8_t>(v >> 24)};
}

}  // namespace eng
