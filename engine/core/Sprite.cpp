// Sprite frames, the atlas frame cache and sprites; missing pictures become placeholders.
#include "engine/core/Sprite.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <iostream>
#include <mutex>
#include <set>

#include "engine/core/Director.h"
#include "engine/core/MissingAssets.h"
#include "engine/core/PList.h"
#include "engine/services/Graphics.h"

namespace eng {

namespace {

// Once per name and process, however often it is asked for; a picture the decoder has already
// named as broken is not called missing as well.
void reportMissingOnce(const std::string& what, const std::string& name) {
  // The decoder and the loaders report under the same name, so whichever speaks first about a
  // picture is the one heard.
  reportAssetProblem(name, "pelnor: missing " + what + " \"" + name + "\", showing a placeholder");
}

// Stands in for a picture that could not be found while keeping the name that was asked for, so
// describe() still tells which one was wanted. Without a director, or without a placeholder
// texture, the frame has a null texture and a 64 by 64 size: the sprite then takes up room, but
// draw() returns early.
Ptr<SpriteFrame> placeholderFrame(const std::string& name) {
  Ptr<Texture> tex;
  if (hasDirector()) tex = director().graphics().placeholder();
  Rect r = tex ? Rect(0, 0, float(tex->width()), float(tex->height())) : Rect(0, 0, 64, 64);
  return SpriteFrame::create(tex, r, name);
}

// "{{x,y},{w,h}}" (spaces allowed); false when four numbers are not there.
bool parseRect(const std::string& s, Rect& out) {
  float x, y, w, h;
  // A space in the format matches any run of white space, including none. Only the count of
  // converted numbers is tested, and out is left untouched on failure.
  if (std::sscanf(s.c_str(), " { { %f , %f } , { %f , %f } }", &x, &y, &w, &h) != 4) return false;
  out = Rect(x, y, w, h);
  return true;
}

// "{x,y}"; false when two numbers are not there.
bool parsePair(const std::string& s, float& a, float& b) {
  return std::sscanf(s.c_str(), " { %f , %f }", &a, &b) == 2;
}

// The order of the keys is their priority when a frame carries more than one. The result points
// into the map, so it is good only while the map lives unchanged.
const Value* firstOf(const ValueMap& m, std::initializer_list<const char*> keys) {
  for (const char* k : keys) {
    auto it = m.find(k);
    if (it != m.end()) return &it->second;
  }
  return nullptr;
}

// What readFrame() gathers from any of the sheet formats. A zero original size means that none was
// given, and the kept part's size takes its place.
struct FrameKeys {
  Rect rect;
  bool rotated = false;
  Vec2 offset;
  Size original;
};

// False when the frame has no rectangle.
bool readFrame(const ValueMap& f, FrameKeys& out) {
  // A missing number counts as 0, which for the offset means centred and for the original size
  // means not given.
  auto num = [&f](const char* k) {
    auto it = f.find(k);
    return it == f.end() ? 0.f : float(it->second.asDouble());
  };
  // A rectangle string takes precedence over separate numbers. If it is there but unreadable, the
  // frame is refused and the numbers are not tried.
  if (const Value* r = firstOf(f, {"frame", "textureRect"})) {
    if (!parseRect(r->asString(), out.rect)) return false;
  } else if (f.count("width") && f.count("height")) {
    out.rect = Rect(num("x"), num("y"), num("width"), num("height"));
    out.offset = Vec2(num("offsetX"), num("offsetY"));
    // Only the magnitude of the original size is used, so a negative value still gives a usable
    // picture size.
    out.original = Size(std::abs(num("originalWidth")), std::abs(num("originalHeight")));
  } else {
    return false;
  }
  // Read whichever form the rectangle had. A frame without either key stays upright.
  if (const Value* r = firstOf(f, {"rotated", "textureRotated"})) out.rotated = r->asBool();
  float a, b;
  if (const Value* s = firstOf(f, {"sourceSize", "spriteSourceSize"}))
    if (parsePair(s->asString(), a, b)) out.original = Size(a, b);
  // Must come before the offset is worked out, because the sourceColorRect branch measures from
  // the centre of the original size.
  if (out.original.width <= 0 || out.original.height <= 0) out.original = out.rect.size;
  // An explicit offset wins over sourceColorRect. Worked example for the latter: in a 100x80
  // picture with kept part {{10,20},{40,30}}, x is 10 + 20 - 50 = -20 and y is 40 - (20 + 15) = 5,
  // so the part sits left of and above the centre.
  if (const Value* o = firstOf(f, {"offset", "spriteOffset"})) {
    if (parsePair(o->asString(), a, b)) out.offset = Vec2(a, b);
  } else if (const Value* c = f.count("sourceColorRect") ? &f.at("sourceColorRect") : nullptr) {
    // The kept part's place in the picture, from its top left: its centre's shift, y up.
    Rect kept;
    if (parseRect(c->asString(), kept))
      out.offset = Vec2(kept.origin.x + kept.size.width / 2 - out.original.width / 2,
                        out.original.height / 2 - (kept.origin.y + kept.size.height / 2));
  }
  return true;
}

// Keeps the trailing slash so that a file name can be appended directly: "ui/a.plist" gives "ui/",
// and a bare "a.plist" gives an empty string.
std::string folderOf(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

// --- SpriteFrame -----------------------------------------------------------

Ptr<SpriteFrame> SpriteFrame::create(Ptr<Texture> tex, Rect rect, std::string name) {
  auto f = std::make_shared<SpriteFrame>();
  f->texture_ = std::move(tex);
  f->rect_ = rect;
  // An untrimmed frame is its own original picture, so with the default zero offset draw() fills
  // the whole content box.
  f->originalSize_ = rect.size;
  f->name_ = std::move(name);
  return f;
}

Ptr<SpriteFrame> SpriteFrame::create(Ptr<Texture> tex, Rect rect, bool rotated, Vec2 offset,
                                     Size originalSize, std::string name) {
  // The short form sets the original size to the rectangle's, so the trimmed size has to be stored
  // after it.
  auto f = create(std::move(tex), rect, std::move(name));
  f->rotated_ = rotated;
  f->offset_ = offset;
  f->originalSize_ = originalSize;
  return f;
}

// A kept part shown as 40x30 but stored turned occupies 30 wide by 40 high in the sheet. The
// origin is the top-left corner of the stored area either way.
Rect SpriteFrame::textureRect() const {
  if (!rotated_) return rect_;
  return Rect(rect_.origin.x, rect_.origin.y, rect_.size.height, rect_.size.width);
}

Ptr<SpriteFrame> SpriteFrame::createWithFile(const std::string& file) {
  Ptr<Texture> tex;
  // An empty name skips the loader and goes straight to the placeholder.
  if (!file.empty() && hasDirector()) tex = director().graphics().loadTexture(file);
  if (!tex) {
    reportMissingOnce("picture", file);
    return placeholderFrame(file);
  }
  return create(tex, Rect(0, 0, float(tex->width()), float(tex->height())), file);
}

// --- FrameCache ------------------------------------------------------------

bool FrameCache::addSpriteFramesWithFile(const std::string& plistFile,
                                         const std::string& textureFile) {
  // Everything that can make the whole atlas fail is checked before frames_ is touched, so a false
  // result leaves the cache as it was.
  ValueMap dict = plist::readDictionary(plistFile);
  if (dict.empty()) return false;  // already reported by the reader
  auto framesIt = dict.find("frames");
  if (framesIt == dict.end() || !framesIt->second.isMap()) {
    reportAssetProblem(plistFile, "pelnor: atlas \"" + plistFile + "\" has no frames");
    return false;
  }

  // A texture name passed by the caller is used as it stands. One from the metadata is taken
  // relative to the atlas's folder: "ui/a.plist" naming "b.png" loads "ui/b.png", and with no name
  // at all it loads "ui/a.png".
  std::string texName = textureFile;
  if (texName.empty()) {
    auto meta = dict.find("metadata");
    std::string inMeta;
    if (meta != dict.end()) {
      const ValueMap& m = meta->second.asMap();
      auto t = m.find("textureFileName");
      if (t != m.end()) inMeta = t->second.asString();
    }
    if (inMeta.empty()) {
      // No name given: the sheet sits beside the atlas with the same stem.
      auto dot = plistFile.rfind('.');
      texName = (dot == std::string::npos ? plistFile : plistFile.substr(0, dot)) + ".png";
    } else {
      texName = folderOf(plistFile) + inMeta;
    }
  }
  // There is no hasDirector() test here, so the director must exist before an atlas is added.
  Ptr<Texture> tex = director().graphics().loadTexture(texName);
  if (!tex) {
    reportAssetProblem(
        plistFile, "pelnor: atlas \"" + plistFile + "\": texture \"" + texName + "\" is missing");
    return false;
  }

  // One bad frame does not spoil the atlas: it is reported and skipped, the others are added, and
  // the result is still true.
  for (const auto& [name, v] : framesIt->second.asMap()) {
    FrameKeys k;
    if (!readFrame(v.asMap(), k)) {
      // The frame name is part of the report's key, so that several bad frames in one atlas are
      // each reported instead of only the first.
      reportAssetProblem(plistFile + '\n' + name, "pelnor: atlas \"" + plistFile + "\": frame \"" +
                                                      name + "\" has no rectangle");
      continue;
    }
    // A frame of the same name from an earlier atlas is replaced here. Sprites already showing the
    // old one hold their own reference and keep it. The frames of one atlas all share a single
    // texture.
    frames_[name] = SpriteFrame::create(tex, k.rect, k.rotated, k.offset, k.original, name);
  }
  return true;
}

// Reports nothing itself; setSpriteFrame(name) turns the null into a report and a placeholder.
Ptr<SpriteFrame> FrameCache::getSpriteFrameByName(const std::string& name) const {
  auto it = frames_.find(name);
  return it == frames_.end() ? nullptr : it->second;
}

// --- Sprite ----------------------------------------------------------------

Sprite::Sprite() { anchor_ = Vec2(0.5f, 0.5f); }

Ptr<Sprite> Sprite::create(const std::string& file) {
  auto s = makeNode<Sprite>();
  if (s) s->initWithFile(file);
  return s;
}

Ptr<Sprite> Sprite::create() { return makeNode<Sprite>(); }

Ptr<Sprite> Sprite::createWithSpriteFrameName(const std::string& frameName) {
  auto s = makeNode<Sprite>();
  if (s) s->setSpriteFrame(frameName);
  return s;
}

Ptr<Sprite> Sprite::createWithSpriteFrame(const Ptr<SpriteFrame>& f) {
  auto s = makeNode<Sprite>();
  if (s) s->setSpriteFrame(f);
  return s;
}

// Cannot fail, since createWithFile() puts a placeholder in for a missing picture; the result is
// true in every case.
bool Sprite::initWithFile(const std::string& file) {
  setSpriteFrame(SpriteFrame::createWithFile(file));
  return true;
}

void Sprite::setTextureFile(const std::string& file) { initWithFile(file); }

void Sprite::setSpriteFrame(const Ptr<SpriteFrame>& f) {
  frame_ = f;
  // Overwrites any content size set before, so a caller that wants a stretched sprite must set its
  // size after the frame. A null frame empties the sprite and gives it zero size.
  setContentSize(f ? f->originalSize() : Size());
}

void Sprite::setSpriteFrame(const std::string& frameName) {
  Ptr<SpriteFrame> f;
  if (hasDirector()) f = director().frameCache().getSpriteFrameByName(frameName);
  if (!f) {
    reportMissingOnce("sprite frame", frameName);
    // The placeholder goes to this sprite only and not into the cache, so asking again after the
    // right atlas has been loaded finds the real frame.
    f = placeholderFrame(frameName);
  }
  setSpriteFrame(f);
}

// The picture's untrimmed size, which stays the same when the content size is changed to stretch
// the sprite.
Size Sprite::getTextureSize() const { return frame_ ? frame_->originalSize() : Size(); }

void Sprite::draw(Renderer& r, const Affine& toWorld) {
  if (!frame_ || !frame_->texture()) return;
  // Each step is multiplied on the right, so the step added last acts first on a point: turn back,
  // then scale and place, then flip, then go to the world.
  Affine m = toWorld;
  // Mirrors within the content box: at width 100, x = 30 goes to 70. Since this acts on the whole
  // picture, a trimmed part's offset is mirrored along with it.
  if (flipX_) m = m * Affine{-1, 0, 0, 1, contentSize_.width, 0};
  if (flipY_) m = m * Affine{1, 0, 0, -1, 0, contentSize_.height};
  const Size kept = frame_->rect().size;
  const Size whole = frame_->originalSize();
  // The kept part is stretched with the picture when the content size differs from it.
  const float sx = whole.width > 0 ? contentSize_.width / whole.width : 1;
  const float sy = whole.height > 0 ? contentSize_.height / whole.height : 1;
  // Lower-left corner of the kept part within the whole picture. With a 100x80 picture, offset
  // (-20, 5) and a 40x30 part it is (50 - 20 - 20, 40 + 5 - 15) = (10, 30).
  const Vec2 corner(whole.width / 2 + frame_->offset().x - kept.width / 2,
                    whole.height / 2 + frame_->offset().y - kept.height / 2);
  // The corner is in picture points, so it is scaled too: at twice the width, a corner at x = 10
  // moves to 20.
  m = m * Affine{sx, 0, 0, sy, sx * corner.x, sy * corner.y};
  const Color4B tint{color_.r, color_.g, color_.b, opacity_};
  if (!frame_->rotated()) {
    r.drawTexture(*frame_->texture(), frame_->rect(), m, kept, tint);
    return;
  }
  // Stored a quarter turn clockwise: drawn a quarter turn back onto the upright box.
  m = m * Affine{0, 1, -1, 0, kept.width, 0};
  // The box is given its stored size, height by width, because the turn acts on it first. For a
  // 40x30 part, (0, 0) goes to (40, 0) and (30, 40) goes to (0, 30), which exactly covers the
  // upright box.
  r.drawTexture(*frame_->texture(), frame_->textureRect(), m, {kept.height, kept.width}, tint);
}

// The name has no "image:" prefix; the scene dump files it as an image because a sprite is not one
// of the label classes.
std::string Sprite::describe() const { return frame_ ? frame_->name() : std::string(); }

}  // namespace eng
