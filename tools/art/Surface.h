// RGBA surfaces for the art tools: loading, saving and a few pixel helpers over SDL2_image.
#pragma once
#include <SDL2/SDL.h>

#include <memory>
#include <string>

namespace artkit {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// A blank, fully transparent RGBA32 surface.
SurfacePtr makeSurface(int w, int h);
// Any picture SDL2_image reads, converted to RGBA32; null (and one stderr line) on failure.
SurfacePtr loadRgba(const std::string& path);
// Copies src onto dst at (x, y), replacing the pixels (no blending).
void copyInto(SDL_Surface* dst, SDL_Surface* src, int x, int y);
// Draws src over dst at (x, y) with alpha blending.
void blendInto(SDL_Surface* dst, SDL_Surface* src, int x, int y);
bool savePng(SDL_Surface* s, const std::string& path);
// JPEG has no alpha: the picture is flattened onto `matte` first.
bool saveJpeg(SDL_Surface* s, const std::string& path, int quality, SDL_Color matte);
// Creates the parent folder of a file path when it is missing.
void makeParentDir(const std::string& path);

}  // namespace artkit
