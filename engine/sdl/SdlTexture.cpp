// SdlTexture: surface ownership and the lazily made textures of each renderer.
#include "engine/sdl/SdlTexture.h"

#include <algorithm>
#include <cstdio>

namespace eng {

namespace {
// Tints remembered per picture (see drawnAtTint): as many as tinted copies were kept.
constexpr size_t kKeptTints = 4;
// Coloured copies kept per picture: a label or a sprite shows one or two colours.
constexpr size_t kKeptColours = 4;

}  // namespace

namespace {
// A picture with alpha decodes with red and blue the other way round. Swapped where it lies, it
// never exists twice: a sprite sheet is ten megabytes or more.
SDL_Surface* swapRedAndBlue(SDL_Surface* s) {
  if (s->format->format != SDL_PIXELFORMAT_ABGR8888 || (s->flags & (SDL_PREALLOC | SDL_RLEACCEL)) ||
      SDL_MUSTLOCK(s) || !s->pixels)
    return nullptr;
  SDL_Surface* c = SDL_CreateRGBSurfaceWithFormatFrom(s->pixels, s->w, s->h, 32, s->pitch,
                                                      SDL_PIXELFORMAT_ARGB8888);
  if (!c) return nullptr;
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      const uint32_t p = row[x];
      row[x] = (p & 0xFF00FF00u) | (p & 0xFFu) << 16 | (p >> 16 & 0xFFu);
    }
  }
  // The new surface takes the pixels over, freed as the old one would have freed them.
  c->flags = (c->flags & ~SDL_PREALLOC) | (s->flags & SDL_SIMD_ALIGNED);
  s->pixels = nullptr;
  s->flags |= SDL_PREALLOC;
  SDL_FreeSurface(s);
  return c;
}
}  // namespace

SDL_Surface* toArgb(SDL_Surface* s) {
  if (!s || s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
  if (SDL_Surface* swapped = swapRedAndBlue(s)) return swapped;
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  return c;
}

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

const BlendRuns* SdlTexture::runs() const {
  if (!runs_ && surface_) runs_ = std::make_unique<const BlendRuns>(*surface_);
  return runs_.get();
}

const BlendRuns* SdlTexture::runsOf(const SDL_Surface* made) const {
  if (made && made == surface_) return runs();
  for (auto& d : derived_) {
    if (d.surface != made) continue;
    if (!d.runs && !(made->flags & SDL_RLEACCEL)) d.runs = std::make_shared<const BlendRuns>(*made);
    return d.runs.get();
  }
  return nullptr;
}

bool SdlTexture::drawnAtTint(Color4B tint) const {
  auto it = std::find(tints_.begin(), tints_.end(), tint);
  const bool again = it != tints_.end();
  if (again)
    std::rotate(tints_.begin(), it, it + 1);
  else
    tints_.insert(tints_.begin(), tint);
  if (tints_.size() > kKeptTints) tints_.resize(kKeptTints);
  return again;
}

SDL_Surface* SdlTexture::tintedCopy(Color4B m, const SDL_Rect* part) const {
  if (!surface_) return nullptr;
  SDL_Rect all{0, 0, surface_->w, surface_->h};
  if (!part) part = &all;
  SDL_Surface* c =
      SDL_CreateRGBSurfaceWithFormat(0, part->w, part->h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!c) return nullptr;
  // Copying with the modulation on (and no blending) leaves the tinted pixels in the copy.
  SDL_BlendMode mode = SDL_BLENDMODE_NONE;
  SDL_GetSurfaceBlendMode(surface_, &mode);
  SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_NONE);
  SDL_SetSurfaceColorMod(surface_, m.r, m.g, m.b);
  SDL_SetSurfaceAlphaMod(surface_, m.a);
  SDL_Rect from = *part;
  int rc = SDL_BlitSurface(surface_, &from, c, nullptr);
  SDL_SetSurfaceColorMod(surface_, 255, 255, 255);
  SDL_SetSurfaceAlphaMod(surface_, 255);
  SDL_SetSurfaceBlendMode(surface_, mode);
  if (rc == 0) return c;
  SDL_FreeSurface(c);
  return nullptr;
}

SDL_Surface* SdlTexture::colouredCopy(Color4B tint) const {
  if (tint.r == 255 && tint.g == 255 && tint.b == 255) return nullptr;
  const DerivedKey key{3, tint.r, tint.g, tint.b};
  return derived(
      key, kKeptColours,
      [&]() -> SDL_Surface* {
        // A colour that changes every frame (a tint action) would make a copy a frame.
        if (!askedAgain(key)) return nullptr;
        return tintedCopy({tint.r, tint.g, tint.b, 255});
      },
      nullptr, false);
}

SDL_Surface* SdlTexture::derived(const DerivedKey& key, size_t keep,
                                 const std::function<SDL_Surface*()>& make, bool* made,
                                 bool encode) const {
  if (made) *made = false;
  if (!surface_) return nullptr;
  for (size_t i = 0; i < derived_.size(); ++i) {
    if (derived_[i].key != key) continue;
    std::rotate(derived_.begin(), derived_.begin() + long(i), derived_.begin() + long(i) + 1);
    SDL_Surface* hit = derived_.front().surface;
    // Encoding costs about one blit, so only copies that are used again are encoded.
    if (encode && !(hit->flags & SDL_RLEACCEL)) SDL_SetSurfaceRLE(hit, 1);
    return hit;
  }
  SDL_Surface* c = make();
  if (!c) return nullptr;
  if (made) *made = true;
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
  derived_.insert(derived_.begin(), Derived{key, c, nullptr});
  return c;
}

}  // namespace eng
