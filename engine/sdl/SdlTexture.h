// A picture held as an SDL surface, with the GPU (or software) textures made from it per renderer.
#pragma once
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/sdl/Blend.h"
#include "engine/services/Graphics.h"

namespace eng {

// `s` in ARGB8888, the format every drawing path reads: `s` itself or a converted copy (`s` is
// freed); null when it is null or can't be converted. Safe on any thread.
SDL_Surface* toArgb(SDL_Surface* s);

class SdlTexture : public Texture {
 public:
  // Takes ownership of `surface` (converted to ARGB8888 so every renderer can read it).
  SdlTexture(std::string name, SDL_Surface* surface, bool placeholder = false);
  ~SdlTexture() override;
  SdlTexture(const SdlTexture&) = delete;
  SdlTexture& operator=(const SdlTexture&) = delete;

  SDL_Surface* surface() const { return surface_; }
  // The texture for `renderer`, made on first use. `alive` is the renderer's liveness token: once
  // it has expired the renderer (and with it every texture it made) is gone and must not be
  // touched.
  // `smooth` picks linear filtering when the texture is made.
  SDL_Texture* textureFor(SDL_Renderer* renderer, const std::shared_ptr<void>& alive,
                          bool smooth = true) const;
  // Where the picture's rows are clear, opaque or translucent, found on first use.
  const BlendRuns* runs() const;
  // The runs when they were found with the picture elsewhere (by the thread that decoded it).
  void setRuns(std::unique_ptr<const BlendRuns> runs) {
    if (runs && surface_ && runs->height() == surface_->h) runs_ = std::move(runs);
  }
  // The same for a picture made from this one that derived() returned, or null for another.
  const BlendRuns* runsOf(const SDL_Surface* made) const;
  // Whether the picture was drawn at `tint` among its last few tints, and remembers this one.
  // SDL's blit of a tinted copy rounded differently once the copy, made at a tint's first
  // drawing, was encoded for the next; this tells which of the two a drawing matches.
  bool drawnAtTint(Color4B tint) const;
  // A new copy of the picture, or of its `part` (which must lie inside it), with `tint` applied
  // as SDL modulates; the caller frees it.
  SDL_Surface* tintedCopy(Color4B tint, const SDL_Rect* part = nullptr) const;
  // A kept copy with the colour of `tint` applied (its alpha left alone, so runs() holds for it),
  // made once the picture is drawn in that colour a second time; null for white and until then.
  SDL_Surface* colouredCopy(Color4B tint) const;

  // A picture made from this one (a tint, a turned copy) under a key compared whole; key[0]
  // names the kind, and up to `keep` of a kind are kept, the least recently used going first.
  // On a miss `make` builds it (null when it can't) and `*made` is set; it is set to blend, and
  // when `encode`, run-length encoded once used again for SDL's blits, so opaque and clear runs
  // cost a copy or nothing (copies drawn by blendPicture stay unencoded: it reads their pixels).
  using DerivedKey = std::array<int32_t, 10>;
  SDL_Surface* derived(const DerivedKey& key, size_t keep,
                       const std::function<SDL_Surface*()>& make, bool* made = nullptr,
                       bool encode = true) const;
  // Whether one of the last few calls asked for the same key, and remembers this one: tells a
  // size a picture keeps (a tile or a sheet's frame scaled for good) from one that changes every
  // frame (a pop-in).
  bool askedAgain(const DerivedKey& key) const {
    const bool again = std::find(asked_.begin(), asked_.end(), key) != asked_.end();
    if (!again) asked_[nextAsked_++ % asked_.size()] = key;
    return again;
  }

 private:
  struct PerRenderer {
    SDL_Renderer* renderer;
    std::weak_ptr<void> alive;
    SDL_Texture* texture;
  };
  struct Derived {
    DerivedKey key;
    SDL_Surface* surface;
    std::shared_ptr<const BlendRuns> runs;  // made on first use
  };
  SDL_Surface* surface_;
  mutable std::unique_ptr<const BlendRuns> runs_;
  mutable std::vector<Color4B> tints_;  // see drawnAtTint; most recent first
  mutable std::vector<PerRenderer> cache_;
  mutable std::vector<Derived> derived_;        // most recently used first
  mutable std::array<DerivedKey, 16> asked_{};  // see askedAgain
  mutable size_t nextAsked_ = 0;
};

}  // namespace eng
