// SdlTexture: surface ownership and the lazily made textures of each renderer.
#include "engine/sdl/SdlTexture.h"

#include <algorithm>
#include <cstdio>

namespace eng {

namespace {
SDL_Surface* toArgb(SDL_Surface* s) {
  if (!s || s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  return c;
}
}  // namespace

SdlTexture::SdlTexture(std::string name, SDL_Surface* surface, bool placeholder)
    : Texture(std::move(name), surface ? surface->w : 0, surface ? surface->h : 0, placeholder),
      surface_(toArgb(surface)) {}

SdlTexture::~SdlTexture() {
  for (auto& e : cache_)
    if (e.texture && !e.alive.expired()) SDL_DestroyTexture(e.texture);
  if (surface_) SDL_FreeSurface(surface_);
}

SDL_Texture* SdlTexture::textureFor(SDL_Renderer* renderer, const std::shared_ptr<void>& alive,
                                    bool smooth) const {
  if (!surface_ || !renderer) return nullptr;
  // Entries of renderers that have gone are dropped: their textures died with them, and a new
  // renderer may have been given the same address.
  std::erase_if(cache_, [](const PerRenderer& e) { return e.alive.expired(); });
  for (auto& e : cache_)
    if (e.renderer == renderer) return e.texture;
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, surface_);
  if (t) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  } else {
    // Remembered as null so the failure is reported once, not on every frame.
    std::fprintf(stderr, "graphics: cannot make a texture of %s: %s\n", name().c_str(),
                 SDL_GetError());
  }
  cache_.push_back({renderer, alive, t});
  return t;
}

}  // namespace eng
