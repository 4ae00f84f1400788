// Glyph rendering for bitmap fonts and digit sheets.
#include "GlyphSheets.h"

#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

#include "AtlasPacker.h"
#include "Surface.h"

namespace artkit {

// Locates an installed font and renders its characters either as a packed bitmap font or as a row
// of equal cells. Both renderers use openFont and renderGlyph, which returns a coloured glyph with
// its optional outline; SDL_ttf must be initialised before they run. The bitmap font keeps code
// points, rectangles, advances and surfaces under one shared index, while the digit sheet first
// searches for the largest usable font size. The font lookup leaves faceIndex untouched when it
// returns an empty name.
std::string findFontFile(const std::string& family, int* faceIndex) {
  std::string file;
  FcConfig* cfg = FcInitLoadConfigAndFonts();
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
  FcConfigSubstitute(cfg, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult res;
  FcPattern* match = FcFontMatch(cfg, pat, &res);
  if (match) {
    FcChar8* f = nullptr;
    FcChar8* fam = nullptr;
    int idx = 0;
    // Fontconfig always answers something; insist on the family asked for.
    if (FcPatternGetString(match, FC_FILE, 0, &f) == FcResultMatch &&
        FcPatternGetString(match, FC_FAMILY, 0, &fam) == FcResultMatch &&
        family.compare(0, family.size(), reinterpret_cast<char*>(fam), 0, family.size()) == 0) {
      // The text belongs to the matched pattern, so it is copied before that pattern is destroyed.
      file = reinterpret_cast<char*>(f);
      FcPatternGetInteger(match, FC_INDEX, 0, &idx);
      // One font file can hold several faces, so the index has to travel with the file name.
      if (faceIndex) *faceIndex = idx;
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pat);
  FcConfigDestroy(cfg);
  return file;
}

namespace {

struct FontCloser {
  void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
using FontPtr = std::unique_ptr<TTF_Font, FontCloser>;

// Returns an empty pointer after printing the reason, so callers must check it. Bold is a style
// SDL_ttf applies to the opened face, not a separate font file.
FontPtr openFont(const GlyphStyle& st, int size) {
  FontPtr f(TTF_OpenFontIndex(st.fontFile.c_str(), size, st.faceIndex));
  if (!f) std::fprintf(stderr, "artkit: cannot open font %s: %s\n", st.fontFile.c_str(), TTF_GetError());
  else if (st.bold) TTF_SetFontStyle(f.get(), TTF_STYLE_BOLD);
  return f;
}

// Recolours the white glyph with a vertical gradient from fill (top) to fill2 (bottom).
void tint(SDL_Surface* s, SDL_Color top, SDL_Color bottom) {
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    // On a 5-row surface, row 2 gets t = 0.5, so 200 at the top and 100 at the bottom give 150. A
    // single row takes the top colour, which avoids dividing by zero.
    float t = s->h > 1 ? float(y) / (s->h - 1) : 0;
    Uint8 c[3] = {Uint8(top.r + (bottom.r - top.r) * t), Uint8(top.g + (bottom.g - top.g) * t),
                  Uint8(top.b + (bottom.b - top.b) * t)};
    auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < s->w; ++x) {
      Uint8* p = row + 4 * x;
      p[0] = c[0], p[1] = c[1], p[2] = c[2];
      // The glyph's shape lives in its alpha, so that is scaled, not replaced: coverage 200 with a
      // top alpha of 128 gives 100. The bottom colour's alpha is not used.
      p[3] = Uint8(p[3] * top.a / 255);
    }
  }
  SDL_UnlockSurface(s);
}

// One glyph with its outline, as an RGBA surface of the font's full line height.
SurfacePtr renderGlyph(TTF_Font* font, const GlyphStyle& st, Uint32 cp) {
  SDL_Color white{255, 255, 255, 255};
  // The outline width is state kept in the font, so it is cleared before the plain glyph is drawn
  // and again after the outlined one.
  TTF_SetFontOutline(font, 0);
  SurfacePtr fillRaw(TTF_RenderGlyph32_Blended(font, cp, white));
  if (!fillRaw) return nullptr;
  SurfacePtr fill(SDL_ConvertSurfaceFormat(fillRaw.get(), SDL_PIXELFORMAT_RGBA32, 0));
  tint(fill.get(), st.fill, st.fill2);
  if (st.outlinePx <= 0 || st.outline.a == 0) return fill;
  TTF_SetFontOutline(font, st.outlinePx);
  SurfacePtr olRaw(TTF_RenderGlyph32_Blended(font, cp, white));
  TTF_SetFontOutline(font, 0);
  // Without an outline picture the plain fill is still a usable glyph.
  if (!olRaw) return fill;
  SurfacePtr out(SDL_ConvertSurfaceFormat(olRaw.get(), SDL_PIXELFORMAT_RGBA32, 0));
  tint(out.get(), st.outline, st.outline);
  // The outlined glyph extends outlinePx further on each side, so this offset centres the fill
  // over it.
  blendInto(out.get(), fill.get(), st.outlinePx, st.outlinePx);
  return out;
}

std::vector<Uint32> decodeUtf8(const std::string& s) {
  std::vector<Uint32> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    // The lead byte gives the sequence length, and the mask below strips its length bits. For E5
    // A4 A7, n is 3 and the mask 0x0F, so the value goes 0x5, 0x164, 0x5927.
    int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    Uint32 cp = n == 1 ? c : c & (0xFF >> (n + 1));
    // The size test stops at the end of the string when the last sequence is cut short.
    for (int k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
    out.push_back(cp);
    i += n;
  }
  return out;
}

// Bounding box of the non-transparent pixels; false when the surface is empty.
bool inkBounds(SDL_Surface* s, SDL_Rect& r) {
  // The bounds start inside out, so the first visible pixel sets all four, and maxX stays -1 if
  // there is none. Alpha of 8 or less counts as empty, which keeps faint edge pixels from widening
  // the box.
  int minX = s->w, minY = s->h, maxX = -1, maxY = -1;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x)
      if ((static_cast<Uint8*>(s->pixels) + y * s->pitch)[4 * x + 3] > 8) {
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
      }
  if (maxX < 0) return false;
  // Both ends are inclusive: ink in columns 3 to 7 is 5 wide.
  r = {minX, minY, maxX - minX + 1, maxY - minY + 1};
  return true;
}

}  // namespace

bool renderBitmapFont(const GlyphStyle& st, const std::string& chars, const std::string& fntPath,
                      const std::string& pagePng) {
  FontPtr font = openFont(st, st.size);
  if (!font) return false;
  std::vector<Uint32> cps = decodeUtf8(chars);
  std::vector<SurfacePtr> glyphs;
  std::vector<AtlasRect> rects;
  std::vector<int> advance;
  for (Uint32 cp : cps) {
    SurfacePtr g = renderGlyph(font.get(), st, cp);
    int minx, maxx, miny, maxy, adv;
    // A missing character ends the job before either file is written.
    if (!g || TTF_GlyphMetrics32(font.get(), cp, &minx, &maxx, &miny, &maxy, &adv) != 0) {
      std::fprintf(stderr, "artkit: font has no glyph U+%04X\n", cp);
      return false;
    }
    // The code point serves as the frame name only so that a packing error can name the glyph.
    rects.push_back({std::to_string(cp), 0, 0, g->w, g->h});
    advance.push_back(adv + st.outlinePx);
    glyphs.push_back(std::move(g));
  }
  int w = 0, h = 0;
  if (!packShelves(rects, 512, 2, w, h)) return false;
  SurfacePtr page = makeSurface(w, h);
  for (size_t i = 0; i < glyphs.size(); ++i) copyInto(page.get(), glyphs[i].get(), rects[i].x, rects[i].y);
  if (!savePng(page.get(), pagePng)) return false;

  std::string pageName = pagePng.substr(pagePng.find_last_of('/') + 1);
  // The outline adds to the line above and below: a font height of 40 with outline 2 gives 44. The
  // base moves down by just the upper outline.
  int lineHeight = TTF_FontHeight(font.get()) + 2 * st.outlinePx;
  // savePng has already created the page's directory, which the .fnt shares, so it has to come
  // first.
  std::ofstream o(fntPath, std::ios::binary);
  o << "info face=\"" << TTF_FontFaceFamilyName(font.get()) << "\" size=" << st.size
    << " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 "
       "spacing=2,2 outline="
    << st.outlinePx << "\n"
    << "common lineHeight=" << lineHeight << " base=" << TTF_FontAscent(font.get()) + st.outlinePx
    << " scaleW=" << w << " scaleH=" << h << " pages=1 packed=0\n"
    << "page id=0 file=\"" << pageName << "\"\n"
    << "chars count=" << cps.size() << "\n";
  for (size_t i = 0; i < cps.size(); ++i) {
    // The negative xoffset moves the picture left by the outline width, so the fill rather than
    // the outline starts at the pen position.
    o << "char id=" << cps[i] << " x=" << rects[i].x << " y=" << rects[i].y
      << " width=" << rects[i].w << " height=" << rects[i].h << " xoffset=" << -st.outlinePx
      << " yoffset=0 xadvance=" << advance[i] << " page=0 chnl=15\n";
  }
  if (!o) {
    std::fprintf(stderr, "artkit: cannot write %s\n", fntPath.c_str());
    return false;
  }
  return true;
}

bool renderDigitSheet(const GlyphStyle& st, const std::string& chars, int cellW, int cellH,
                      const std::string& outPng) {
  // Grow the font until the tallest glyph (ink only) would no longer fit the cell.
  int size = 8;
  // Each size needs a newly opened font. The search stops at the first size where some glyph's ink
  // exceeds the cell less 2 px in width or height, and keeps the size before it, or 8 if none
  // fitted.
  for (int s = 8; s < 4 * cellH; ++s) {
    FontPtr f = openFont(st, s);
    if (!f) return false;
    bool fits = true;
    for (char c : chars) {
      // The cast keeps a negative char from turning into a huge code point.
      SurfacePtr g = renderGlyph(f.get(), st, Uint8(c));
      SDL_Rect ink;
      if (g && inkBounds(g.get(), ink) && (ink.w > cellW - 2 || ink.h > cellH - 2)) fits = false;
    }
    if (!fits) break;
    size = s;
  }
  FontPtr font = openFont(st, size);
  if (!font) return false;
  SurfacePtr sheet = makeSurface(cellW * int(chars.size()), cellH);
  // Digits share one baseline: centre the ink box of "0" vertically, keep each glyph's own height.
  SurfacePtr zero = renderGlyph(font.get(), st, '0');
  SDL_Rect zInk{0, 0, 0, 0};
  if (zero) inkBounds(zero.get(), zInk);
  // In a 40 px cell, a zero with ink from row 6 and 24 px high gives dy = 8 - 6 = 2, so its ink
  // starts at row 8 with 8 px free above and below.
  int dy = (cellH - zInk.h) / 2 - zInk.y;
  for (size_t i = 0; i < chars.size(); ++i) {
    SurfacePtr g = renderGlyph(font.get(), st, Uint8(chars[i]));
    SDL_Rect ink;
    // A blank character leaves its cell empty; later ones keep their places because x comes from
    // the index.
    if (!g || !inkBounds(g.get(), ink)) continue;
    SurfacePtr cut = makeSurface(ink.w, ink.h);
    SDL_SetSurfaceBlendMode(g.get(), SDL_BLENDMODE_NONE);
    SDL_BlitSurface(g.get(), &ink, cut.get(), nullptr);
    int x = int(i) * cellW + (cellW - ink.w) / 2;
    // Adding the same dy to every glyph keeps their relative heights, so a comma stays low. The
    // clamp pulls back one that would cross the cell's top or bottom edge.
    int y = std::clamp(ink.y + dy, 0, cellH - ink.h);
    copyInto(sheet.get(), cut.get(), x, y);
  }
  return savePng(sheet.get(), outPng);
}

}  // namespace artkit
