// TrueType labels: measured when the text or style changes, rendered by the backend only when
// drawn.
#include "engine/core/Label.h"

#include <algorithm>

#include "engine/core/Director.h"

namespace eng {

Label::Label() { anchor_ = Vec2(0.5f, 0.5f); }

namespace {
// A text box's width is where lines wrap.
float wrapWidthOf(Size dimensions) { return dimensions.width > 0 ? dimensions.width : 0; }
}  // namespace

void Label::prepare(const std::string& text, const std::string& fontName, float fontSize,
                    Size dimensions, HAlign h) {
  if (text.empty() || !hasDirector()) return;
  TextStyle style;
  style.fontName = fontName;
  style.fontSize = fontSize;
  style.wrapWidth = wrapWidthOf(dimensions);
  style.hAlign = h;
  director().prepareTextWhenSettled(style, text);
}

Ptr<Label> Label::create(const std::string& text, const std::string& fontName, float fontSize,
                         Size dimensions, HAlign h, VAlign v) {
  auto l = makeNode<Label>();
  if (!l) return nullptr;
  l->text_ = text;
  l->style_.fontName = fontName;
  l->style_.fontSize = fontSize;
  l->style_.hAlign = h;
  l->dimensions_ = dimensions;
  l->vAlign_ = v;
  l->relayout();
  return l;
}

void Label::setString(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  relayout();
}

void Label::setFontSize(float s) {
  if (s == style_.fontSize) return;
  style_.fontSize = s;
  relayout();
}

void Label::setFontName(const std::string& n) {
  if (n == style_.fontName) return;
  style_.fontName = n;
  relayout();
}

void Label::setDimensions(Size d) {
  dimensions_ = d;
  relayout();
}

void Label::setHorizontalAlignment(HAlign h) {
  if (h == style_.hAlign) return;
  style_.hAlign = h;
  relayout();
}

void Label::setVerticalAlignment(VAlign v) { vAlign_ = v; }

// Measuring is cheap and needed for the content size at once; the texture waits for a draw so
// that runs without a window never rasterise text.
void Label::relayout() {
  style_.wrapWidth = wrapWidthOf(dimensions_);
  if (hasDirector())
    layout_ = director().graphics().layoutText(style_, text_);
  else
    layout_ = TextLayout{};
  Size s = layout_.size;
  if (dimensions_.width > 0) {
    s.width = dimensions_.width;
    if (dimensions_.height > 0) s.height = dimensions_.height;
  }
  setContentSize(s);
  rendered_.reset();
  dirtyTexture_ = true;
}

void Label::draw(Renderer& r, const Affine& toWorld) {
  if (text_.empty()) return;
  if (dirtyTexture_) {
    dirtyTexture_ = false;
    rendered_ = hasDirector() ? director().graphics().renderText(style_, layout_) : nullptr;
  }
  if (!rendered_) return;
  Size tex(float(rendered_->width()), float(rendered_->height()));
  Size box = contentSize_;
  float x = 0, y = 0;
  if (dimensions_.width > 0) {
    float freeW = box.width - layout_.size.width;
    if (style_.hAlign == HAlign::Center) x = freeW / 2;
    if (style_.hAlign == HAlign::Right) x = freeW;
  }
  // The text's top edge sits at the box top unless aligned lower; texture rows below the
  // measured height (rounding) hang beneath it.
  float freeH = box.height - layout_.size.height;
  switch (vAlign_) {
    case VAlign::Top:
      y = freeH;
      break;
    case VAlign::Center:
      y = freeH / 2;
      break;
    case VAlign::Bottom:
      y = 0;
      break;
  }
  y -= tex.height - layout_.size.height;
  auto mul = [](uint8_t a, uint8_t b) { return uint8_t((unsigned(a) * unsigned(b) + 127) / 255); };
  Color4B mod{mul(textColor_.r, color_.r), mul(textColor_.g, color_.g), mul(textColor_.b, color_.b),
              mul(textColor_.a, opacity_)};
  r.drawTexture(*rendered_, Rect(0, 0, tex.width, tex.height), toWorld * Affine{1, 0, 0, 1, x, y},
                tex, mod);
}

std::string Label::describe() const { return text_; }

}  // namespace eng
