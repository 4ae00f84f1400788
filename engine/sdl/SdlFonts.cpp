// SdlFonts: fontconfig lookup of a face that covers Chinese, one TTF_Font per name and size.
#include "engine/sdl/SdlFonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "engine/services/FileSystem.h"

namespace eng {

namespace {

bool isFontFile(const std::string& n) {
  auto dot = n.rfind('.');
  if (dot == std::string::npos) return false;
  std::string ext = n.substr(dot);
  for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".ttf" || ext == ".ttc" || ext == ".otf";
}

// Labels name families (often "Arial") that seldom carry Chinese glyphs, so the family is only a
// preference: the first face in fontconfig's order that covers these characters wins.
bool coversChinese(FcPattern* p) {
  FcCharSet* cs = nullptr;
  if (FcPatternGetCharSet(p, FC_CHARSET, 0, &cs) != FcResultMatch) return false;
  for (FcChar32 c : {0x6210u, 0x8BEDu, 0xFF0Cu, 0x3002u, 0x41u, 0x7Au, 0x30u})
    if (!FcCharSetHasChar(cs, c)) return false;
  return true;
}

SdlFonts::Face fontconfigFace(const std::string& family) {
  SdlFonts::Face face;
  FcPattern* pat = FcPatternCreate();
  if (!pat) return face;
  if (!family.empty())
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddString(pat, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
  FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult res;
  FcFontSet* set = FcFontSort(nullptr, pat, FcFalse, nullptr, &res);
  if (set) {
    for (int i = 0; i < set->nfont && face.file.empty(); ++i) {
      FcPattern* f = set->fonts[i];
      FcChar8* file = nullptr;
      int index = 0;
      if (!coversChinese(f) || FcPatternGetString(f, FC_FILE, 0, &file) != FcResultMatch) continue;
      if (FcPatternGetInteger(f, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
      face.file = reinterpret_cast<const char*>(file);
      face.index = index;
    }
    FcFontSetDestroy(set);
  }
  FcPatternDestroy(pat);
  return face;
}

}  // namespace

SdlFonts::SdlFonts(const FileSystem& files) : files_(files) {
  ttfReady_ = TTF_Init() == 0;
  if (!ttfReady_) std::fprintf(stderr, "text: SDL_ttf unavailable: %s\n", TTF_GetError());
}

SdlFonts::~SdlFonts() {
  for (auto& [key, font] : fonts_)
    if (font) TTF_CloseFont(font);
  if (ttfReady_) TTF_Quit();  // reference counted by SDL_ttf
}

SdlFonts::Face SdlFonts::resolve(const std::string& name) {
  auto it = faces_.find(name);
  if (it != faces_.end()) return it->second;
  Face face;
  if (isFontFile(name)) face.file = files_.fullPath(name);
  if (face.file.empty()) face = fontconfigFace(name);
  if (face.file.empty())
    std::fprintf(stderr, "text: no installed font shows Chinese for \"%s\"\n", name.c_str());
  faces_[name] = face;
  return face;
}

TTF_Font* SdlFonts::get(const std::string& name, float size) {
  if (!ttfReady_) return nullptr;
  int px = std::max(1, static_cast<int>(std::lround(size)));
  auto key = std::make_pair(name, px);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  Face face = resolve(name);
  TTF_Font* font = nullptr;
  if (!face.file.empty()) {
    font = TTF_OpenFontIndex(face.file.c_str(), px, face.index);
    if (!font)
      std::fprintf(stderr, "text: cannot open %s: %s\n", face.file.c_str(), TTF_GetError());
  }
  fonts_[key] = font;
  return font;
}

}  // namespace eng
