// Pictures (SDL_image) and text (SDL_ttf) for any SDL renderer; needs no window or video device,
// so the headless backend uses it too.
#pragma once
#include <cstdint>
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

  // Pictures are cached by asset name. Past the budget, the least recently used that nobody else
  // holds (no node shows them) are let go; pictures named for the next screens count as used
  // when named.
  Ptr<Texture> loadTexture(const std::string& assetName) override;
  void setPictureBudget(size_t bytes);
  // Pixel bytes of the cached pictures.
  size_t pictureBytes() const { return pictureBytes_; }
  size_t cachedPictures() const { return pictures_.size(); }
  // 64 x 64 magenta and black checker.
  Ptr<Texture> placeholder() override;
  // Decodes on a worker thread, started by the first picture it is given.
  void preload(const std::vector<std::string>& assetNames) override;
  void screenChanged() override;
  // Off, preload() and prepareText() do nothing (the benchmarks' baseline of a screen change).
  void setDecodeAhead(bool on) { decodeAhead_ = on; }
  // Whether pictures handed to preload() are still being decoded.
  bool decodingAhead() const;
  // Lines break at '\n' and, with a wrap width, before the word or Chinese character that would
  // overflow it (closing punctuation stays with the character before it). The block is as wide as
  // its widest line; lines are aligned inside the block.
  TextLayout layoutText(const TextStyle& style, const std::string& utf8) override;
  Ptr<Texture> renderText(const TextStyle& style, const TextLayout& layout) override;
  // Kept among the last few texts prepared (a few megabytes at most, the oldest going first); a
  // label showing one takes its layout and texture.
  void prepareText(const TextStyle& style, const std::string& utf8) override;
  size_t preparedTextBytes() const { return preparedBytes_; }

  // Drops cached pictures nobody else holds.
  void purgeUnused();

 private:
  FileSystem& files_;
  SdlFonts fonts_;
  struct Picture {
    Ptr<Texture> texture;
    size_t bytes = 0;
    uint64_t used = 0;  // useClock_ at its last load or naming
  };
  void trimPictures();
  std::map<std::string, Picture> pictures_;
  size_t pictureBytes_ = 0;
  size_t pictureBudget_;
  uint64_t useClock_ = 0;
  unsigned screen_ = 0;                // screens shown so far (see screenChanged)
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
  size_t preparedBytes_ = 0;
  bool decodeAhead_ = true;
  std::unique_ptr<PictureDecoder> decoder_;  // made by the first preload
};

}  // namespace eng
