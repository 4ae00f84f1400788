// The Renderer over an SDL_Renderer (a window's or a software one): design points drawn with the
// show-all policy, textured and filled quads as triangles, nested clipping.
#pragma once
#include <SDL.h>

#include <memory>
#include <vector>

#include "engine/sdl/Blend.h"
#include "engine/sdl/ShowAll.h"
#include "engine/services/Graphics.h"

namespace eng {

class SdlTexture;

class SdlRenderer : public Renderer {
 public:
  // Does not own `r`; destroy this object before the SDL_Renderer.
  explicit SdlRenderer(SDL_Renderer* r, Size design = {720, 1280});
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  void setDesignSize(Size s) { design_ = s; }
  // The surface a software renderer draws into. Given, upright pictures are blended onto it
  // straight, tinted and faded on the way (scaled ones from a filtered copy made once), and turned
  // ones too, sampled a pixel at a time (a turn shown again from a copy made once and kept),
  // several times faster than SDL's copies; mirrored ones still go through the renderer.
  void setSoftwareTarget(SDL_Surface* target) { target_ = software_ ? target : nullptr; }
  // Clears the output black and fits the design area to the output's current size.
  void beginFrame() override;
  // Like beginFrame, but clears and draws only `region` (output pixels): the rest of the output
  // keeps what the last frame left there.
  void beginRegion(const SDL_Rect& region);
  void drawTexture(const Texture& tex, const Rect& src, const Affine& toWorld, Size size,
                   Color4B modulate) override;
  void fillRect(const Affine& toWorld, Size size, Color4B color) override;
  void pushClip(const Rect& world) override;
  void popClip() override;
  // Presents (a software target is complete once this returns).
  void endFrame() override;

  const ShowAll& viewport() const { return view_; }
  SDL_Renderer* sdl() const { return r_; }

 private:
  void quad(SDL_Texture* t, const Affine& toWorld, Size size, const float uv[4], Color4B c,
            const Rect* src, const SdlTexture* picture = nullptr);
  bool blitUpright(const SdlTexture& picture, const SDL_Vertex v[4], const Rect& src, Color4B c);
  bool blitTurned(const SdlTexture& picture, const SDL_Vertex v[4], const Rect& src, Color4B c);
  bool blitOntoTarget(SDL_Surface* from, const SDL_Rect* src, SDL_Rect dst);
  void blendOntoTarget(SDL_Rect r, Color4B c);
  // A picture (its `src` part, null: all of it) tinted and blended onto the target at (x, y),
  // inside the current clip; false when blendPicture can't read the surfaces.
  bool blendOntoTarget(const SDL_Surface& from, const BlendRuns* runs, const SDL_Rect* src, int x,
                       int y, Color4B tint, BlendRounding rounding);
  // The whole of an untinted picture shrunk to a size shown once; false to leave it to SDL.
  bool shrinkOntoTarget(const SdlTexture& picture, const SDL_Vertex v[4], const SDL_Rect& src,
                        Color4B c);
  bool copyRotated(SDL_Texture* t, const SDL_Vertex v[4], const Rect& src, Color4B c);
  void applyClip();

  SDL_Renderer* r_;
  // SDL's software renderer: rotated copies beat its triangle filler by far, and filtering is
  // left out there for speed.
  bool software_ = false;
  SDL_Surface* target_ = nullptr;
  Size design_;
  ShowAll view_;
  std::vector<SDL_Rect> clips_;  // bottom entry: the design area itself
  // Lets textures tell whether this renderer still exists (see SdlTexture::textureFor).
  std::shared_ptr<void> alive_ = std::make_shared<int>(0);
};

}  // namespace eng
