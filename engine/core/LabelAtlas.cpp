// Character-map labels: one fixed-size cell of the picture per character, counted from startChar.
#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "engine/core/Sprite.h"

namespace eng {

LabelAtlas::LabelAtlas() = default;  // anchor (0, 0): digits grow to the right of their position

Ptr<LabelAtlas> LabelAtlas::create(const std::string& text, const std::string& charMapFile,
                                   int itemWidth, int itemHeight, char startChar) {
  auto l = makeNode<LabelAtlas>();
  if (!l) return nullptr;
  l->texture_ = SpriteFrame::createWithFile(charMapFile)->texture();
  // A negative size is stored as 0, which draw() treats as nothing to draw.
  l->itemW_ = itemWidth > 0 ? itemWidth : 0;
  l->itemH_ = itemHeight > 0 ? itemHeight : 0;
  l->start_ = startChar;
  l->setString(text);
  return l;
}

// The width counts bytes, not cells found in the map, so a skipped character still takes its full
// cell: five characters at itemW_ 20 give a width of 100.
void LabelAtlas::setString(const std::string& text) {
  text_ = text;
  setContentSize(Size(float(text_.size()) * float(itemW_), float(itemH_)));
}

void LabelAtlas::draw(Renderer& r, const Affine& toWorld) {
  if (!texture_ || itemW_ <= 0 || itemH_ <= 0) return;
  int cols = texture_->width() / itemW_;
  int rows = texture_->height() / itemH_;
  if (cols <= 0 || rows <= 0) return;
  Color4B mod{color_.r, color_.g, color_.b, opacity_};
  for (size_t i = 0; i < text_.size(); ++i) {
    // Both bytes go through unsigned char so that values above 127 don't turn negative where char
    // is signed.
    int idx = int(static_cast<unsigned char>(text_[i])) - int(static_cast<unsigned char>(start_));
    if (idx < 0 || idx >= cols * rows) continue;  // not in the map: an empty cell
    // Cells run left to right, then down: with start_ '0' and 4 columns, '6' has idx 6 and so sits
    // in column 2 of row 1.
    Rect src(float((idx % cols) * itemW_), float((idx / cols) * itemH_), float(itemW_),
             float(itemH_));
    r.drawTexture(*texture_, src, toWorld * Affine{1, 0, 0, 1, float(i) * float(itemW_), 0},
                  Size(float(itemW_), float(itemH_)), mod);
  }
}

std::string LabelAtlas::describe() const { return text_; }

}  // namespace eng
