// SdlTexture: surface ownership and the lazily made textures of each renderer.
#include "engine/sdl/SdlTexture.h"

#include <algorithm>
#include <cstdio>

namespace eng {

namespace {
// A fading sprite asks for a new tint every frame; a few entries serve the steady ones.
constexpr size_t kKeptTints = 4;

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
  for (auto& d : derived_) SDL_FreeSurface(d.surface);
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

SDL_Surface* SdlTexture::blitSource(Color4B m) const {
  const DerivedKey key{0, m.r, m.g, m.b, m.a};
  return derived(key, kKeptTints, [this, m]() -> SDL_Surface* {
    SDL_Surface* c =
        SDL_CreateRGBSurfaceWithFormat(0, surface_->w, surface_->h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!c) return nullptr;
    // Copying with the modulation on (and no blending) leaves the tinted pixels in the copy.
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetSurfaceBlendMode(surface_, &mode);
    SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_NONE);
    SDL_SetSurfaceColorMod(surface_, m.r, m.g, m.b);
    SDL_SetSurfaceAlphaMod(surface_, m.a);
    int rc = SDL_BlitSurface(surface_, nullptr, c, nullptr);
    SDL_SetSurfaceColorMod(surface_, 255, 255, 255);
    SDL_SetSurfaceAlphaMod(surface_, 255);
    SDL_SetSurfaceBlendMode(surface_, mode);
    if (rc == 0) return c;
    SDL_FreeSurface(c);
    return nullptr;
  });
}

SDL_Surface* SdlTexture::derived(const DerivedKey& key, size_t keep,
                                 const std::function<SDL_Surface*()>& make) const {
  if (!surface_) return nullptr;
  for (size_t i = 0; i < derived_.size(); ++i) {
    if (derived_[i].key != key) continue;
    std::rotate(derived_.begin(), derived_.begin() + long(i), derived_.begin() + long(i) + 1);
    SDL_Surface* hit = derived_.front().surface;
    // Encoding costs about one blit, so only copies that are used again are encoded.
    if (!(hit->flags & SDL_RLEACCEL)) SDL_SetSurfaceRLE(hit, 1);
    return hit;
  }
  SDL_Surface* c = make();
  if (!c) return nullptr;
  SDL_SetSurfaceBlendMode(c, SDL_BLENDMODE_BLEND);
  size_t sameKind = 0;
  for (auto it = derived_.begin(); it != derived_.end();) {
    if (it->key[0] == key[0] && ++sameKind >= keep) {
      SDL_FreeSurface(it->surface);
      it = derived_.erase(it);
    } else {
      ++it;
    }
  }
  derived_.insert(derived_.begin(), Derived{key, c});
  return c;
}

}  // namespace eng
