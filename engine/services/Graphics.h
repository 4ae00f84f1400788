// Pictures and text as the engine core sees them: textures with a size, text measured and rendered
// by a backend. Coordinates handed to the Renderer are design points (720 x 1280, origin bottom
// left).
#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Types.h"

namespace eng {

// A picture held by a backend. The core only reads its size and name.
class Texture {
 public:
  virtual ~Texture() = default;
  int width() const { return width_; }
  int height() const { return height_; }
  const std::string& name() const { return name_; }
  bool isPlaceholder() const { return placeholder_; }
  // Unique for the life of the process: a new picture at a freed one's address is still another
  // picture to whoever compares frames.
  uint64_t serial() const { return serial_; }

 protected:
  Texture(std::string name, int w, int h, bool placeholder)
      : width_(w), height_(h), name_(std::move(name)), placeholder_(placeholder) {
    static std::atomic<uint64_t> next{0};
    serial_ = ++next;
  }
  int width_, height_;
  std::string name_;
  bool placeholder_;
  uint64_t serial_;
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

struct TextStyle {
  std::string fontName = "Arial";
  float fontSize = 24;
  float wrapWidth = 0;  // 0: one line per '\n', no wrapping
  HAlign hAlign = HAlign::Left;
  bool operator==(const TextStyle&) const = default;
};

// Text broken into lines, each with its measured width; the block's size in points.
struct TextLayout {
  std::vector<std::string> lines;
  std::vector<float> lineWidths;
  float lineHeight = 0;
  Size size;
};

class Graphics {
 public:
  virtual ~Graphics() = default;
  // Loads a picture by asset name; null when it is missing or unreadable.
  virtual Ptr<Texture> loadTexture(const std::string& assetName) = 0;
  // A visible stand-in for a missing picture (always the same texture).
  virtual Ptr<Texture> placeholder() = 0;
  // Pictures a screen about to come will load: a backend may decode them now, away from the frame
  // that shows the screen. loadTexture then gives the same picture as without, and a missing one
  // is still the caller's to report when it is loaded. Doing nothing is correct.
  virtual void preload(const std::vector<std::string>& assetNames) { (void)assetNames; }
  // Another screen is showing (the director's scene changed): what the screens before the one it
  // replaced named ahead was for screens that did not come, and may go.
  virtual void screenChanged() {}
  // Breaks and measures text the way renderText draws it.
  virtual TextLayout layoutText(const TextStyle& style, const std::string& utf8) = 0;
  // White text on a transparent texture of layout.size (rounded up); null for empty text.
  virtual Ptr<Texture> renderText(const TextStyle& style, const TextLayout& layout) = 0;
  // A text a screen about to come will show: a backend may lay it out and render it now, so that
  // layoutText and renderText give the same at once later. Doing nothing is correct.
  virtual void prepareText(const TextStyle& style, const std::string& utf8) {
    (void)style;
    (void)utf8;
  }
};

// Per-frame drawing. Everything is in design points, `toWorld` maps the quad's local space.
class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void beginFrame() = 0;
  // Draws `src` (texture pixels, origin top left) stretched on the local rectangle (0,0)-(size).
  virtual void drawTexture(const Texture& tex, const Rect& src, const Affine& toWorld, Size size,
                           Color4B modulate) = 0;
  virtual void fillRect(const Affine& toWorld, Size size, Color4B color) = 0;
  // Clip to an axis-aligned rectangle in design points; nested clips intersect.
  virtual void pushClip(const Rect& world) = 0;
  virtual void popClip() = 0;
  virtual void endFrame() = 0;
};

}  // namespace eng
