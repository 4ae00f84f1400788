// Pictures (SDL_image) and text (SDL_ttf) for any SDL renderer; needs no window or video device,
// so the headless backend uses it too.
#pragma once
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/sdl/SdlFonts.h"
#include "engine/services/Graphics.h"

namespace eng {

class FileSystem;
class PictureDecoder;

class SdlGraphics : public Graphics {
 public:
  explicit SdlGraphics(FileSystem& files);
  ~SdlGraphics() override;

  // Pictures are cached by asset name for the life of the graphics object.
  Ptr<Texture> loadTexture(const std::string& assetName) override;
  // 64 x 64 magenta and black checker.
  Ptr<Texture> placeholder() override;
  // Decodes on a worker thread, started by the first picture it is given.
  void preload(const std::vector<std::string>& assetNames) override;
  // Off, preload() and prepareText() do nothing (the benchmarks' baseline of a screen change).
  void setDecodeAhead(bool on) { decodeAhead_ = on; }
  // Whether pictures handed to preload() are still being decoded.
  bool decodingAhead() const;
  // Lines break at '\n' and, with a wrap width, before the word or Chinese character that would
  // overflow it (closing punctuation stays with the character before it). The block is as wide as
  // its widest line; lines are aligned inside the block.
  TextLayout layoutText(const TextStyle& style, const std::string& utf8) override;
  Ptr<Texture> renderText(const TextStyle& style, const TextLayout& layout) override;
  // Kept among the last few texts prepared; a label showing one takes its layout and texture.
  void prepareText(const TextStyle& style, const std::string& utf8) override;

  // Drops cached pictures nobody else holds.
  void purgeUnused();

 private:
  FileSystem& files_;
  SdlFonts fonts_;
  std::map<std::string, Ptr<Texture>> pictures_;
  std::set<std::string> undecodable_;  // pictures that failed to decode, tried once a run
  Ptr<Texture> placeholder_;
  TextLayout layOut(const TextStyle& style, const std::string& utf8);
  Ptr<Texture> render(const TextStyle& style, const TextLayout& layout);

  struct PreparedText {
    TextStyle style;
    std::string text;
    TextLayout layout;
    Ptr<Texture> texture;
  };
  std::deque<PreparedText> prepared_;  // oldest first
  bool decodeAhead_ = true;
  std::unique_ptr<PictureDecoder> decoder_;  // made by the first preload
};

}  // namespace eng
