// SdlFonts: fontconfig lookup of a face that covers Chinese, one TTF_Font per face and size, and
// the choice of a fallback face for characters the first one draws badly.
#include "engine/sdl/SdlFonts.h"

#if !PELNOR_NO_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/sdl/Utf8.h"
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

#if PELNOR_NO_FONTCONFIG

std::vector<std::string>& fontFiles() {
  static std::vector<std::string> files = [] {
    std::vector<std::string> out;
    const char* env = std::getenv("PELNOR_FONTS");
    std::istringstream in(env ? env : "");
    for (std::string f; std::getline(in, f, ':');)
      if (!f.empty()) out.push_back(f);
    return out;
  }();
  return files;
}

SdlFonts::Face fontconfigFace(const std::string&) {
  if (fontFiles().empty()) return {};
  return {fontFiles().front(), 0};
}

#else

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

#endif

// Characters that are meant to leave no ink: spaces, controls and invisible format characters.
bool blank(uint32_t c) {
  return c <= 0x20 || (c >= 0x7F && c <= 0xA0) || c == 0xAD || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200F) || (c >= 0x2028 && c <= 0x202F) ||
         (c >= 0x205F && c <= 0x2064) || c == 0x3000 || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF;
}

// Precomposed Latin letters (pinyin's toned vowels among them); all stand on the baseline.
bool composedLatinLetter(uint32_t c) {
  return (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || (c >= 0x1E00 && c <= 0x1EFF);
}

// Whether the font has a glyph with ink for c. Some Chinese faces list toned pinyin vowels whose
// glyphs are empty, or hold only the accent (the base letter's component is missing): such a
// letter has no ink in the lower half of the x-height.
bool drawsReally(TTF_Font* font, uint32_t c) {
  if (!TTF_GlyphIsProvided32(font, c)) return false;
  if (blank(c)) return true;
  int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
  if (TTF_GlyphMetrics32(font, c, &minx, &maxx, &miny, &maxy, &adv) != 0) return false;
  if (maxx <= minx || maxy <= miny) return false;
  if (composedLatinLetter(c)) {
    int xminx = 0, xmaxx = 0, xminy = 0, xmaxy = 0;
    if (TTF_GlyphMetrics32(font, 'x', &xminx, &xmaxx, &xminy, &xmaxy, &adv) == 0 &&
        miny > xmaxy / 2)
      return false;
  }
  return true;
}

}  // namespace

void setFontFiles(std::vector<std::string> files) {
#if PELNOR_NO_FONTCONFIG
  fontFiles() = std::move(files);
#endif
}

SdlFonts::SdlFonts(const FileSystem& files) : files_(files) {
  ttfReady_ = TTF_Init() == 0;
  if (!ttfReady_) std::fprintf(stderr, "text: SDL_ttf unavailable: %s\n", TTF_GetError());
}

SdlFonts::~SdlFonts() {
  for (auto& [key, font] : open_)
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

const std::vector<char>* SdlFonts::bytesOf(const std::string& file) {
  auto it = bytes_.find(file);
  if (it != bytes_.end()) return it->second.empty() ? nullptr : &it->second;
  std::vector<char>& data = bytes_[file];
  // In one piece: a CJK face is several megabytes, and reading it a character at a time cost the
  // first screen with text tens of milliseconds.
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
  if (size > 0) {
    data.resize(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(data.data(), size)) data.clear();
  }
  return data.empty() ? nullptr : &data;
}

TTF_Font* SdlFonts::open(const Face& face, int px) {
  auto key = std::make_tuple(face.file, face.index, px);
  auto it = open_.find(key);
  if (it != open_.end()) return it->second;
  // Read once for every size and face: opened from its file, each font would read it again in
  // small pieces for every glyph it draws.
  const std::vector<char>* data = bytesOf(face.file);
  SDL_RWops* rw = data ? SDL_RWFromConstMem(data->data(), static_cast<int>(data->size())) : nullptr;
  TTF_Font* font = rw ? TTF_OpenFontIndexRW(rw, 1, px, face.index) : nullptr;
  if (!font)
    std::fprintf(stderr, "text: cannot open %s: %s\n", face.file.c_str(),
                 data ? TTF_GetError() : "cannot read the file");
  open_[key] = font;
  return font;
}

TTF_Font* SdlFonts::get(const std::string& name, float size) {
  if (!ttfReady_) return nullptr;
  int px = std::max(1, static_cast<int>(std::lround(size)));
  auto key = std::make_pair(name, px);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  Face face = resolve(name);
  TTF_Font* font = face.file.empty() ? nullptr : open(face, px);
  fonts_[key] = font;
  return font;
}

const std::vector<SdlFonts::Face>& SdlFonts::fallbackFaces(uint32_t c) {
  auto it = fallbacks_.find(c);
  if (it != fallbacks_.end()) return it->second;
  std::vector<Face>& faces = fallbacks_[c];
#if PELNOR_NO_FONTCONFIG
  for (const std::string& f : fontFiles()) faces.push_back({f, 0});
#else
  FcPattern* pat = FcPatternCreate();
  FcCharSet* want = FcCharSetCreate();
  if (pat && want && FcCharSetAddChar(want, c)) {
    FcPatternAddCharSet(pat, FC_CHARSET, want);
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    FcFontSet* set = FcFontSort(nullptr, pat, FcFalse, nullptr, &res);
    // A face that lists the character may still draw it empty, so keep a few to choose from.
    constexpr size_t kCandidates = 4;
    for (int i = 0; set && i < set->nfont && faces.size() < kCandidates; ++i) {
      FcPattern* f = set->fonts[i];
      FcCharSet* cs = nullptr;
      FcChar8* file = nullptr;
      int index = 0;
      if (FcPatternGetCharSet(f, FC_CHARSET, 0, &cs) != FcResultMatch || !FcCharSetHasChar(cs, c))
        continue;
      if (FcPatternGetString(f, FC_FILE, 0, &file) != FcResultMatch) continue;
      if (FcPatternGetInteger(f, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
      faces.push_back({reinterpret_cast<const char*>(file), index});
    }
    if (set) FcFontSetDestroy(set);
  }
  if (want) FcCharSetDestroy(want);
  if (pat) FcPatternDestroy(pat);
#endif
  return faces;
}

TTF_Font* SdlFonts::drawerOf(TTF_Font* primary, const Face& primaryFace, int px, uint32_t c) {
  auto key = std::make_pair(primary, c);
  auto it = drawers_.find(key);
  if (it != drawers_.end()) return it->second;
  TTF_Font* drawer = nullptr;
  if (drawsReally(primary, c)) {
    drawer = primary;
  } else {
    for (const Face& f : fallbackFaces(c)) {
      if (f == primaryFace) continue;
      TTF_Font* font = open(f, px);
      if (font && drawsReally(font, c)) {
        drawer = font;
        break;
      }
    }
    if (!drawer) {
      // Whatever the primary face shows (a box or a gap) is the best there is.
      if (undrawable_.insert(c).second)
        std::fprintf(stderr, "text: no installed font draws U+%04X\n", static_cast<unsigned>(c));
      drawer = primary;
    }
  }
  drawers_[key] = drawer;
  return drawer;
}

std::vector<TextRun> SdlFonts::runs(const std::string& name, float size, const std::string& line) {
  std::vector<TextRun> out;
  TTF_Font* primary = get(name, size);
  if (!primary) return out;
  Face primaryFace = resolve(name);
  int px = std::max(1, static_cast<int>(std::lround(size)));
  for (size_t i = 0; i < line.size();) {
    size_t n = utf8::seqLen(line, i);
    uint32_t c = utf8::decode(line, i, n);
    // Blanks go with the run they are in, so spaces do not cut a fallback run in two.
    TTF_Font* font = !blank(c)     ? drawerOf(primary, primaryFace, px, c)
                     : out.empty() ? primary
                                   : out.back().font;
    if (out.empty() || out.back().font != font) out.push_back({std::string(), font});
    out.back().text.append(line, i, n);
    i += n;
  }
  return out;
}

}  // namespace eng
