// Pixel helpers shared by the art tools.
#include "Surface.h"

#include <SDL2/SDL_image.h>

#include <cstdio>
#include <filesystem>

namespace artkit {

// Creates, loads, combines and saves the 32-bit RGBA surfaces that the art tools work on. Loading
// converts to the same byte order that makeSurface uses, because the pixel loops count on four
// bytes per pixel with alpha last. New surfaces start fully transparent; copyInto replaces pixels
// including alpha, while blendInto layers a picture over what is there. Load and save failures are
// printed and returned as null or false.
SurfacePtr makeSurface(int w, int h) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
  if (s) SDL_FillRect(s.get(), nullptr, 0);
  return s;
}

SurfacePtr loadRgba(const std::string& path) {
  SurfacePtr raw(IMG_Load(path.c_str()));
  if (!raw) {
    std::fprintf(stderr, "artkit: cannot read %s: %s\n", path.c_str(), IMG_GetError());
    return nullptr;
  }
  return SurfacePtr(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

void copyInto(SDL_Surface* dst, SDL_Surface* src, int x, int y) {
  // This setting stays on the source surface after the call.
  SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
  SDL_Rect r{x, y, src->w, src->h};
  SDL_BlitSurface(src, nullptr, dst, &r);
}

void blendInto(SDL_Surface* dst, SDL_Surface* src, int x, int y) {
  // SDL's own blend keeps the destination alpha wrong for transparent targets; do it by hand.
  SDL_LockSurface(dst);
  SDL_LockSurface(src);
  for (int j = 0; j < src->h; ++j) {
    int dy = y + j;
    // Rows and columns outside the target are skipped, so x and y may be negative.
    if (dy < 0 || dy >= dst->h) continue;
    auto* sp = static_cast<Uint8*>(src->pixels) + j * src->pitch;
    auto* dp = static_cast<Uint8*>(dst->pixels) + dy * dst->pitch;
    for (int i = 0; i < src->w; ++i) {
      int dx = x + i;
      if (dx < 0 || dx >= dst->w) continue;
      Uint8* s = sp + 4 * i;
      Uint8* d = dp + 4 * dx;
      float sa = s[3] / 255.f, da = d[3] / 255.f;
      float oa = sa + da * (1 - sa);
      for (int c = 0; c < 3; ++c) {
        // Colours are stored unmultiplied, so the weighted sum is divided by the resulting alpha.
        // Over an empty pixel this gives back the source colour; at half alpha, 200 over an opaque
        // 100 gives about 150.
        float v = oa > 0 ? (s[c] * sa + d[c] * da * (1 - sa)) / oa : 0;
        d[c] = static_cast<Uint8>(v + 0.5f);
      }
      d[3] = static_cast<Uint8>(oa * 255 + 0.5f);
    }
  }
  SDL_UnlockSurface(src);
  SDL_UnlockSurface(dst);
}

void makeParentDir(const std::string& path) {
  auto parent = std::filesystem::path(path).parent_path();
  // A bare file name has no parent, and there is nothing to create.
  if (!parent.empty()) std::filesystem::create_directories(parent);
}

bool savePng(SDL_Surface* s, const std::string& path) {
  makeParentDir(path);
  if (IMG_SavePNG(s, path.c_str()) != 0) {
    std::fprintf(stderr, "artkit: cannot write %s: %s\n", path.c_str(), IMG_GetError());
    return false;
  }
  return true;
}

bool saveJpeg(SDL_Surface* s, const std::string& path, int quality, SDL_Color matte) {
  SurfacePtr flat = makeSurface(s->w, s->h);
  // JPEG has no alpha, so the picture is first blended onto an opaque matte.
  SDL_FillRect(flat.get(), nullptr, SDL_MapRGBA(flat->format, matte.r, matte.g, matte.b, 255));
  blendInto(flat.get(), s, 0, 0);
  SurfacePtr rgb(SDL_ConvertSurfaceFormat(flat.get(), SDL_PIXELFORMAT_RGB24, 0));
  makeParentDir(path);
  if (!rgb || IMG_SaveJPG(rgb.get(), path.c_str(), quality) != 0) {
    std::fprintf(stderr, "artkit: cannot write %s: %s\n", path.c_str(), IMG_GetError());
    return false;
  }
  return true;
}

}  // namespace artkit
