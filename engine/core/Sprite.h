// Sprites from picture files or from frames of sprite-sheet atlases, and the frame cache.
#pragma once
#include <map>
#include <string>

#include "engine/core/Node.h"

namespace eng {

class Texture;

// A rectangle of a texture. `name` is the file or atlas frame name it came from.
// A sheet packer may store a picture turned a quarter clockwise and trimmed of its clear border:
// the frame then remembers the picture's own size and where the kept part sat in it, and draws
// exactly like the picture it came from.
class SpriteFrame {
 public:
  static Ptr<SpriteFrame> create(Ptr<Texture> tex, Rect rect, std::string name);
  // `rect` is the kept part upright (its size as the picture shows it), `offset` the shift of its
  // centre from the picture's centre in points (y up), `originalSize` the untrimmed picture.
  static Ptr<SpriteFrame> create(Ptr<Texture> tex, Rect rect, bool rotated, Vec2 offset,
                                 Size originalSize, std::string name);
  // Whole picture file as a frame; a missing file gives the placeholder (logged once).
  static Ptr<SpriteFrame> createWithFile(const std::string& file);
  const Ptr<Texture>& texture() const { return texture_; }
  // The kept part upright: texture pixels of its top-left corner, its shown size.
  const Rect& rect() const { return rect_; }
  // Where it lies in the texture: the size is turned when the frame is rotated.
  Rect textureRect() const;
  bool rotated() const { return rotated_; }
  Vec2 offset() const { return offset_; }
  Size originalSize() const { return originalSize_; }
  const std::string& name() const { return name_; }

 private:
  Ptr<Texture> texture_;
  Rect rect_;
  bool rotated_ = false;
  Vec2 offset_;
  Size originalSize_;
  std::string name_;
};

// Atlas frames by name. An atlas is a property list:
//   <dict><key>frames</key><dict>
//     <key>name.png</key><dict><key>frame</key><string>{{x,y},{w,h}}</string></dict> ...
//   </dict><key>metadata</key><dict><key>textureFileName</key><string>sheet.png</string></dict></dict>
// A frame's keys may be those of any of the usual sheet formats 0 to 3: x/y/width/height with
// offsetX/offsetY/originalWidth/originalHeight; frame or textureRect; rotated or textureRotated;
// offset or spriteOffset; sourceSize or spriteSourceSize; sourceColorRect.
// The texture file is looked up beside the plist unless given.
class FrameCache {
 public:
  // False (one stderr line) when the atlas or its texture can't be read.
  bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile = {});
  Ptr<SpriteFrame> getSpriteFrameByName(const std::string& name) const;  // null when unknown
  void clear() { frames_.clear(); }

 private:
  std::map<std::string, Ptr<SpriteFrame>> frames_;
};

class Sprite : public Node {
 public:
  Sprite();
  // Never null: a missing picture shows a placeholder and its name is logged once.
  static Ptr<Sprite> create(const std::string& file);
  static Ptr<Sprite> create();  // empty, no texture
  static Ptr<Sprite> createWithSpriteFrameName(const std::string& frameName);
  static Ptr<Sprite> createWithSpriteFrame(const Ptr<SpriteFrame>& f);
  bool initWithFile(const std::string& file);
  void setTextureFile(const std::string& file);
  void setSpriteFrame(const Ptr<SpriteFrame>& f);
  void setSpriteFrame(const std::string& frameName);
  const Ptr<SpriteFrame>& getSpriteFrame() const { return frame_; }
  // Size of the picture (or frame) in points.
  Size getTextureSize() const;
  void setFlippedX(bool f) { flipX_ = f; }
  void setFlippedY(bool f) { flipY_ = f; }
  void draw(Renderer& r, const Affine& toWorld) override;
  std::string describe() const override;

 private:
  Ptr<SpriteFrame> frame_;
  bool flipX_ = false, flipY_ = false;
};

}  // namespace eng
