// TrueType fonts by name and size: any name resolves through fontconfig to an installed face that
// shows Simplified Chinese; a name that is an asset file (".ttf", ".ttc", ".otf") is opened
// directly. Characters that face cannot draw come from a fallback face at the same size.
#pragma once
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/sdl/TextRuns.h"

namespace eng {

class FileSystem;

// Where fontconfig does not exist (a browser): the font files in order of preference, the first
// one for every name and the others as fallbacks. Without a call, PELNOR_FONTS (files separated
// by ':') names them. Ignored where fontconfig is used.
void setFontFiles(std::vector<std::string> files);

class SdlFonts {
 public:
  explicit SdlFonts(const FileSystem& files);
  ~SdlFonts();
  SdlFonts(const SdlFonts&) = delete;
  SdlFonts& operator=(const SdlFonts&) = delete;

  // The font for a name at a size in points (= pixels of the design); null when no usable font
  // exists (reported once per name).
  TTF_Font* get(const std::string& name, float size);

  // Which file and face a name resolves to; empty file when nothing fits.
  struct Face {
    std::string file;
    int index = 0;
    bool operator==(const Face&) const = default;
  };
  Face resolve(const std::string& name);

  // A line cut where the drawing font changes: a character the font lacks, or whose glyph is
  // empty though the character is not blank, goes to the first face fontconfig offers for it
  // that has a real glyph at the same size. Empty when the name has no usable font.
  std::vector<TextRun> runs(const std::string& name, float size, const std::string& line);

 private:
  TTF_Font* open(const Face& face, int px);
  // The whole file, read on first use; null when it can't be read.
  const std::vector<char>* bytesOf(const std::string& file);
  TTF_Font* drawerOf(TTF_Font* primary, const Face& primaryFace, int px, uint32_t c);
  const std::vector<Face>& fallbackFaces(uint32_t c);

  const FileSystem& files_;
  bool ttfReady_ = false;
  std::map<std::string, std::vector<char>> bytes_;  // font files by path; outlive open_
  std::map<std::string, Face> faces_;
  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;  // (name, pixel size); null = failed
  std::map<std::tuple<std::string, int, int>, TTF_Font*> open_;  // (file, index, px); owns them
  std::map<uint32_t, std::vector<Face>> fallbacks_;  // fontconfig's candidates per character
  std::map<std::pair<TTF_Font*, uint32_t>, TTF_Font*> drawers_;  // who draws it at that size
  std::set<uint32_t> undrawable_;                                // already reported
};

}  // namespace eng
