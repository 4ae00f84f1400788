// Bitmap fonts (AngelCode text .fnt with one page) and fixed-cell digit sheets rendered from an
// installed TrueType font with SDL2_ttf.
#pragma once
#include <SDL2/SDL.h>

#include <string>

namespace artkit {

// File of an installed font family, found through fontconfig; empty when none matches.
std::string findFontFile(const std::string& family, int* faceIndex);

struct GlyphStyle {
  std::string fontFile;
  int faceIndex = 0;
  int size = 30;            // font size in pixels
  SDL_Color fill{255, 255, 255, 255};
  SDL_Color fill2{255, 255, 255, 255};  // bottom colour of a vertical gradient (same as fill: none)
  SDL_Color outline{0, 0, 0, 0};        // alpha 0: no outline
  int outlinePx = 0;
  bool bold = false;
};

// Writes `fntPath` and its page `pagePng` (named in the .fnt by its file name only, since the page
// sits beside the font). `chars` is UTF-8.
bool renderBitmapFont(const GlyphStyle& st, const std::string& chars, const std::string& fntPath,
                      const std::string& pagePng);

// One row of cellW x cellH cells, in the order of `chars` (ASCII), each glyph centred in its cell
// and as large as the cell allows.
bool renderDigitSheet(const GlyphStyle& st, const std::string& chars, int cellW, int cellH,
                      const std::string& outPng);

}  // namespace artkit
