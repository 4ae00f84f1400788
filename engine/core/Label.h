// Text labels: TrueType text, AngelCode bitmap fonts and character-map digit labels.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/services/Graphics.h"

namespace eng {

class Texture;

// TrueType text. With a text box (dimensions) the text wraps at its width and is aligned inside it;
// a box height of 0 lets the height follow the text. Content size is the box or the measured text.
class Label : public Node {
 public:
  Label();
  static Ptr<Label> create(const std::string& text, const std::string& fontName, float fontSize,
                           Size dimensions = {}, HAlign h = HAlign::Left, VAlign v = VAlign::Top);
  // The text a label made so will show, laid out and rendered ahead once the running screen has
  // settled (Director::prepareTextWhenSettled).
  static void prepare(const std::string& text, const std::string& fontName, float fontSize,
                      Size dimensions = {}, HAlign h = HAlign::Left);
  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  void setFontSize(float s);
  float getFontSize() const { return style_.fontSize; }
  void setFontName(const std::string& n);
  void setDimensions(Size d);
  Size getDimensions() const { return dimensions_; }
  void setHorizontalAlignment(HAlign h);
  void setVerticalAlignment(VAlign v);
  // Text colour; multiplied with the node tint.
  void setTextColor(Color4B c) { textColor_ = c; }
  Color4B getTextColor() const { return textColor_; }
  void draw(Renderer& r, const Affine& toWorld) override;
  std::string describe() const override;
  bool describesText() const override { return true; }

 private:
  void relayout();
  std::string text_;
  TextStyle style_;
  Size dimensions_;
  VAlign vAlign_ = VAlign::Top;
  Color4B textColor_;
  TextLayout layout_;
  Ptr<Texture> rendered_;
  bool dirtyTexture_ = true;
};

// AngelCode text-format bitmap font (.fnt with its page picture). Glyphs are drawn white; tint with
// setColor.
class LabelBMFont : public Node {
 public:
  LabelBMFont();
  // A missing or malformed font file gives an empty label and one stderr line.
  static Ptr<LabelBMFont> create(const std::string& text, const std::string& fntFile);
  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  void draw(Renderer& r, const Affine& toWorld) override;
  std::string describe() const override;
  bool describesText() const override { return true; }

  struct Glyph {
    Rect rect;  // in the page, pixels
    float xoffset = 0, yoffset = 0, xadvance = 0;
    int page = 0;
  };
  struct Font {
    float lineHeight = 0, base = 0;
    std::vector<Ptr<Texture>> pages;
    std::map<uint32_t, Glyph> glyphs;
    std::map<uint64_t, float> kerning;  // (first << 32 | second) -> extra advance
  };

 private:
  void relayout();
  std::string text_;
  Ptr<Font> font_;
  struct Placed {
    const Glyph* g;
    Vec2 pos;
  };
  std::vector<Placed> placed_;
};

// A label of fixed-size glyphs cut from one picture, in character order from `startChar`.
class LabelAtlas : public Node {
 public:
  LabelAtlas();
  static Ptr<LabelAtlas> create(const std::string& text, const std::string& charMapFile,
                                int itemWidth, int itemHeight, char startChar);
  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  void draw(Renderer& r, const Affine& toWorld) override;
  std::string describe() const override;
  bool describesText() const override { return true; }

 private:
  std::string text_;
  Ptr<Texture> texture_;
  int itemW_ = 0, itemH_ = 0;
  char start_ = '0';
};

}  // namespace eng
