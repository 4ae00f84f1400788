// TrueType fonts by name and size: any name resolves through fontconfig to an installed face that
// shows Simplified Chinese; a name that is an asset file (".ttf", ".ttc", ".otf") is opened
// directly.
#pragma once
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <utility>

namespace eng {

class FileSystem;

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
  };
  Face resolve(const std::string& name);

 private:
  const FileSystem& files_;
  bool ttfReady_ = false;
  std::map<std::string, Face> faces_;
  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;  // (name, pixel size); null = failed
};

}  // namespace eng
