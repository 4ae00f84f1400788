// Contact-sheet rendering.
#include "ContactSheet.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstdio>

#include "Surface.h"

namespace artkit {

// Lays pictures out row by row in a grid, each shrunk to fit and centred over a checkerboard, and
// saves the grid as one PNG. An unreadable picture leaves its checkerboard bare but keeps its
// place and caption, so it does not make the call fail. SDL_ttf must be initialised beforehand for
// captions, because a font that fails to open just leaves them out.
bool buildContactSheet(const std::vector<std::string>& files, int cols, int cellW, int cellH,
                       const std::string& fontFile, int faceIndex, const std::string& outPng) {
  if (files.empty() || cols <= 0) return false;
  const int labelH = fontFile.empty() ? 0 : 18;
  // Rounds up: 7 files in 3 columns give (7 + 2) / 3 = 3 rows.
  int rows = int((files.size() + cols - 1) / cols);
  SurfacePtr sheet = makeSurface(cols * (cellW + 8), rows * (cellH + labelH + 8));
  SDL_FillRect(sheet.get(), nullptr, SDL_MapRGBA(sheet->format, 70, 70, 70, 255));
  TTF_Font* font = fontFile.empty() ? nullptr : TTF_OpenFontIndex(fontFile.c_str(), 13, faceIndex);
  for (size_t i = 0; i < files.size(); ++i) {
    int cx = int(i % cols) * (cellW + 8) + 4, cy = int(i / cols) * (cellH + labelH + 8) + 4;
    for (int y = 0; y < cellH; y += 10)
      for (int x = 0; x < cellW; x += 10) {
        SDL_Rect r{cx + x, cy + y, std::min(10, cellW - x), std::min(10, cellH - y)};
        Uint8 v = ((x + y) / 10) % 2 ? 200 : 160;
        SDL_FillRect(sheet.get(), &r, SDL_MapRGBA(sheet->format, v, v, v, 255));
      }
    SurfacePtr pic = loadRgba(files[i]);
    if (pic) {
      // The 1 in the list prevents enlarging. A 200 x 100 picture in a 100 x 100 cell gets factor
      // 0.5 and becomes 100 x 50.
      float s = std::min({1.f, float(cellW) / pic->w, float(cellH) / pic->h});
      int w = std::max(1, int(pic->w * s)), h = std::max(1, int(pic->h * s));
      SurfacePtr scaled = makeSurface(w, h);
      // Copies alpha unchanged into the scaled surface, so blending happens just once, against the
      // checkerboard.
      SDL_SetSurfaceBlendMode(pic.get(), SDL_BLENDMODE_NONE);
      SDL_BlitScaled(pic.get(), nullptr, scaled.get(), nullptr);
      blendInto(sheet.get(), scaled.get(), cx + (cellW - w) / 2, cy + (cellH - h) / 2);
    }
    if (font) {
      std::string name = files[i].substr(files[i].find_last_of('/') + 1);
      SDL_Surface* t = TTF_RenderUTF8_Blended(font, name.c_str(), SDL_Color{255, 255, 255, 255});
      if (t) {
        SurfacePtr tt(SDL_ConvertSurfaceFormat(t, SDL_PIXELFORMAT_RGBA32, 0));
        SDL_FreeSurface(t);
        blendInto(sheet.get(), tt.get(), cx, cy + cellH + 2);
      }
    }
  }
  if (font) TTF_CloseFont(font);
  return savePng(sheet.get(), outPng);
}

}  // namespace artkit
