// A software-rendered frame in memory: renders the running scene without any window or video
// device, saves it as PNG and lets tests read its pixels.
#pragma once
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/sdl/SdlRenderer.h"

namespace eng {

class Director;

class OffscreenTarget {
 public:
  // An output of w x h pixels showing a design area of `design` points (show-all).
  explicit OffscreenTarget(int w = 720, int h = 1280, Size design = {720, 1280});
  ~OffscreenTarget();
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

  bool valid() const { return renderer_ != nullptr; }
  SdlRenderer& renderer() { return *renderer_; }
  // One frame of the running scene.
  void render(Director& d);
  // False (one stderr line) when the file can't be written.
  bool savePng(const std::string& path) const;
  // Pixel at output column x, row y (row 0 at the top); transparent black outside.
  Color4B pixel(int x, int y) const;
  int width() const { return surface_ ? surface_->w : 0; }
  int height() const { return surface_ ? surface_->h : 0; }
  SDL_Surface* surface() const { return surface_; }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<SdlRenderer> renderer_;
};

}  // namespace eng
