// artkit: the build-time art tool. Subcommands: pack (sprite sheets), fnt (bitmap fonts),
// digits (character-map digit sheets), jpeg (PNG to JPEG), tune (music loops to WAV),
// contact (a contact sheet of pictures, for reviewing them).
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "AtlasPacker.h"
#include "ContactSheet.h"
#include "GlyphSheets.h"
#include "Surface.h"
#include "ToneSynth.h"
#include "tools/cmdline/CommandLine.h"

namespace {

// Declares the whole command line, lets the parser fill local variables, then runs the one chosen
// subcommand and turns its success into exit status 0 or 1. The options are bound to those locals,
// which therefore have to outlive the parse. Both glyph subcommands go through GlyphArgs and
// toStyle, each with its own set of values. The tune branch returns before SDL is started because
// it needs only files and arithmetic; the other branches run between start-up and the shared
// shutdown at the end.
bool parseColor(const std::string& s, SDL_Color& c) {
  std::string h = s[0] == '#' ? s.substr(1) : s;
  if (h.size() != 6 && h.size() != 8) return false;
  unsigned long v = std::strtoul(h.c_str(), nullptr, 16);
  // Six digits get an opaque alpha: "ff8000" becomes 0xFF8000FF. Each cast below then keeps the
  // low byte of its shift.
  if (h.size() == 6) v = (v << 8) | 0xFF;
  c = {Uint8(v >> 24), Uint8(v >> 16), Uint8(v >> 8), Uint8(v)};
  return true;
}

// Option values as typed. An empty `fill2` or `outline` means that the option was not given, which
// toStyle relies on.
struct GlyphArgs {
  std::string family = "WenQuanYi Micro Hei", fill = "ffffff", fill2, outline, chars;
  int size = 30, outlinePx = 0;
  bool bold = false;
};

// The options write straight into `a`, so each subcommand needs a GlyphArgs of its own that lives
// until parsing is over.
void addGlyphOptions(cmdline::Command& sub, GlyphArgs& a) {
  sub.option("--family", a.family, "installed font family");
  sub.option("--chars", a.chars, "characters, in order").required();
  sub.option("--fill", a.fill, "glyph colour RRGGBB[AA]");
  sub.option("--fill2", a.fill2, "bottom colour of a vertical gradient");
  sub.option("--outline", a.outline, "outline colour");
  sub.option("--outline-px", a.outlinePx, "outline width in pixels");
  sub.flag("--bold", a.bold, "synthetic bold");
}

bool toStyle(const GlyphArgs& a, artkit::GlyphStyle& st) {
  // The lookup also sets the face index, since one font file can hold several faces.
  st.fontFile = artkit::findFontFile(a.family, &st.faceIndex);
  if (st.fontFile.empty()) {
    std::fprintf(stderr, "artkit: font family \"%s\" is not installed\n", a.family.c_str());
    return false;
  }
  st.size = a.size;
  st.outlinePx = a.outlinePx;
  st.bold = a.bold;
  bool ok = parseColor(a.fill, st.fill);
  // Without --fill2 both ends of the gradient get the same colour, so the fill is plain.
  st.fill2 = st.fill;
  // Chaining with `ok &&` keeps an earlier failure from being overwritten by a later good colour.
  if (!a.fill2.empty()) ok = ok && parseColor(a.fill2, st.fill2);
  if (!a.outline.empty()) ok = ok && parseColor(a.outline, st.outline);
  if (!ok) std::fprintf(stderr, "artkit: bad colour\n");
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  cmdline::Command app("Builds sprite sheets, bitmap fonts, digit sheets, JPEGs and music loops.");
  app.requireSubcommand();

  auto& pack = app.subcommand("pack", "pack pictures into a sprite sheet and its plist");
  std::string plist, sheet, texture;
  int width = 2048;
  std::vector<std::string> frames;
  pack.option("--plist", plist).required();
  pack.option("--png", sheet).required();
  pack.option("--texture", texture, "texture name written in the plist").required();
  pack.option("--width", width, "sheet width");
  pack.option("frames", frames, "FRAME_NAME=FILE ...").required();

  auto& fnt = app.subcommand("fnt", "render an AngelCode text bitmap font");
  GlyphArgs fa;
  std::string fntOut, pageOut;
  addGlyphOptions(fnt, fa);
  fnt.option("--size", fa.size, "font size in pixels");
  fnt.option("--out", fntOut).required();
  fnt.option("--page", pageOut).required();

  auto& digits = app.subcommand("digits", "render a fixed-cell digit sheet");
  GlyphArgs da;
  std::string cell, digitsOut;
  addGlyphOptions(digits, da);
  digits.option("--cell", cell, "WxH").required();
  digits.option("--out", digitsOut).required();

  auto& jpeg = app.subcommand("jpeg", "convert a picture to JPEG");
  std::string jin, jout, matte = "ffffff";
  int quality = 88;
  jpeg.option("--in", jin).required();
  jpeg.option("--out", jout).required();
  jpeg.option("--quality", quality);
  jpeg.option("--matte", matte, "colour under transparent pixels");

  auto& tune = app.subcommand("tune", "synthesize a tune text to WAV");
  std::string tin, tout;
  tune.option("--in", tin).required();
  tune.option("--out", tout).required();

  auto& contact = app.subcommand("contact", "contact sheet of pictures");
  std::string contactOut, contactCell = "180x180";
  int cols = 6;
  std::vector<std::string> contactFiles;
  contact.option("--out", contactOut).required();
  contact.option("--cols", cols);
  contact.option("--cell", contactCell, "WxH");
  contact.option("files", contactFiles).required();

  // A value means the run ends here, and it may be 0: --help is a success.
  if (auto rc = app.parse(argc, argv)) return *rc;

  if (tune.chosen()) {
    std::ifstream f(tin);
    std::stringstream ss;
    ss << f.rdbuf();
    artkit::Tune t;
    std::string err;
    if (!f || !artkit::parseTune(ss.str(), t, err)) {
      std::fprintf(stderr, "artkit: %s: %s\n", tin.c_str(), f ? err.c_str() : "cannot read");
      return 1;
    }
    // Both calls must get the same rate, or the file would play at the wrong speed and pitch.
    return artkit::writeWav(artkit::renderTune(t, 44100), 44100, tout) ? 0 : 1;
  }

  // The return values differ in sense: SDL_Init and TTF_Init give 0 on success, while IMG_Init
  // gives the set of formats it started, so 0 there means none.
  if (SDL_Init(0) != 0 || TTF_Init() != 0 || IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) == 0) {
    std::fprintf(stderr, "artkit: SDL start-up failed: %s\n", SDL_GetError());
    return 1;
  }
  bool ok = false;
  if (pack.chosen()) {
    std::vector<artkit::AtlasInput> in;
    for (const auto& f : frames) {
      // Splitting at the first '=' lets the file path contain more of them, but not the frame
      // name.
      auto eq = f.find('=');
      if (eq == std::string::npos) {
        std::fprintf(stderr, "artkit: frame argument without '=': %s\n", f.c_str());
        return 1;
      }
      in.push_back({f.substr(0, eq), f.substr(eq + 1)});
    }
    ok = artkit::buildAtlas(in, plist, sheet, texture, width);
  } else if (fnt.chosen()) {
    artkit::GlyphStyle st;
    // The order matters: toStyle fills `st`, and nothing is rendered when it fails.
    ok = toStyle(fa, st) && artkit::renderBitmapFont(st, fa.chars, fntOut, pageOut);
  } else if (digits.chosen()) {
    artkit::GlyphStyle st;
    int w = 0, h = 0;
    if (std::sscanf(cell.c_str(), "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) {
      std::fprintf(stderr, "artkit: --cell wants WxH\n");
      return 1;
    }
    ok = toStyle(da, st) && artkit::renderDigitSheet(st, da.chars, w, h, digitsOut);
  } else if (contact.chosen()) {
    int w = 0, h = 0, face = 0;
    // The result needs no check: the sizes start at 0, so "180" leaves h at 0 and the test below
    // fails.
    std::sscanf(contactCell.c_str(), "%dx%d", &w, &h);
    std::string font = artkit::findFontFile("DejaVu Sans", &face);
    ok = w > 0 && h > 0 &&
         artkit::buildContactSheet(contactFiles, cols, w, h, font, face, contactOut);
  } else if (jpeg.chosen()) {
    SDL_Color m;
    artkit::SurfacePtr s = artkit::loadRgba(jin);
    // `m` has no value until parseColor succeeds; the && chain keeps saveJpeg from reading it
    // before that.
    ok = s && parseColor(matte, m) && artkit::saveJpeg(s.get(), jout, quality, m);
  }
  // The surfaces and styles belong to the branches above, so they are already released when the
  // libraries shut down.
  TTF_Quit();
  IMG_Quit();
  SDL_Quit();
  return ok ? 0 : 1;
}
