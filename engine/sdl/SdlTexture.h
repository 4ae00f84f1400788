// A picture held as an SDL surface, with the GPU (or software) textures made from it per renderer.
#pragma once
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/services/Graphics.h"

namespace eng {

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

 private:
  struct PerRenderer {
    SDL_Renderer* renderer;
    std::weak_ptr<void> alive;
    SDL_Texture* texture;
  };
  SDL_Surface* surface_;
  mutable std::vector<PerRenderer> cache_;
};

}  // namespace eng
