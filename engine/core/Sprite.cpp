// Sprite frames, the atlas frame cache and sprites; missing pictures become placeholders.
#include "engine/core/Sprite.h"

#include <cstdio>
#include <iostream>
#include <mutex>
#include <set>

#include "engine/core/Director.h"
#include "engine/core/MissingAssets.h"
#include "engine/core/PList.h"
#include "engine/services/Graphics.h"

namespace eng {

namespace {

// A missing picture is reported once per name and process, however often it is asked for.
void reportMissingOnce(const std::string& what, const std::string& name) {
  static std::mutex m;
  static std::set<std::string> seen;
  std::lock_guard<std::mutex> lock(m);
  if (!seen.insert(what + '\n' + name).second) return;
  reportMissingAsset("pelnor: missing " + what + " \"" + name + "\", showing a placeholder");
}

Ptr<SpriteFrame> placeholderFrame(const std::string& name) {
  Ptr<Texture> tex;
  if (hasDirector()) tex = director().graphics().placeholder();
  Rect r = tex ? Rect(0, 0, float(tex->width()), float(tex->height())) : Rect(0, 0, 64, 64);
  return SpriteFrame::create(tex, r, name);
}

// "{{x,y},{w,h}}" (spaces allowed); false when four numbers are not there.
bool parseRect(const std::string& s, Rect& out) {
  float x, y, w, h;
  if (std::sscanf(s.c_str(), " { { %f , %f } , { %f , %f } }", &x, &y, &w, &h) != 4) return false;
  out = Rect(x, y, w, h);
  return true;
}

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
  f->name_ = std::move(name);
  return f;
}

Ptr<SpriteFrame> SpriteFrame::createWithFile(const std::string& file) {
  Ptr<Texture> tex;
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
  ValueMap dict = plist::readDictionary(plistFile);
  if (dict.empty()) return false;  // already reported by the reader
  auto framesIt = dict.find("frames");
  if (framesIt == dict.end() || !framesIt->second.isMap()) {
    std::cerr << "pelnor: atlas \"" << plistFile << "\" has no frames\n";
    return false;
  }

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
  Ptr<Texture> tex = director().graphics().loadTexture(texName);
  if (!tex) {
    std::cerr << "pelnor: atlas \"" << plistFile << "\": texture \"" << texName
              << "\" is missing\n";
    return false;
  }

  for (const auto& [name, v] : framesIt->second.asMap()) {
    const ValueMap& f = v.asMap();
    Rect r;
    bool ok = false;
    for (const char* key : {"frame", "textureRect"}) {
      auto it = f.find(key);
      if (it != f.end() && parseRect(it->second.asString(), r)) {
        ok = true;
        break;
      }
    }
    if (!ok && f.count("width") && f.count("height")) {
      auto num = [&](const char* k) {
        auto it = f.find(k);
        return it == f.end() ? 0.f : float(it->second.asDouble());
      };
      r = Rect(num("x"), num("y"), num("width"), num("height"));
      ok = true;
    }
    if (!ok) {
      std::cerr << "pelnor: atlas \"" << plistFile << "\": frame \"" << name
                << "\" has no rectangle\n";
      continue;
    }
    frames_[name] = SpriteFrame::create(tex, r, name);
  }
  return true;
}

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

bool Sprite::initWithFile(const std::string& file) {
  setSpriteFrame(SpriteFrame::createWithFile(file));
  return true;
}

void Sprite::setTextureFile(const std::string& file) { initWithFile(file); }

void Sprite::setSpriteFrame(const Ptr<SpriteFrame>& f) {
  frame_ = f;
  setContentSize(f ? f->rect().size : Size());
}

void Sprite::setSpriteFrame(const std::string& frameName) {
  Ptr<SpriteFrame> f;
  if (hasDirector()) f = director().frameCache().getSpriteFrameByName(frameName);
  if (!f) {
    reportMissingOnce("sprite frame", frameName);
    f = placeholderFrame(frameName);
  }
  setSpriteFrame(f);
}

Size Sprite::getTextureSize() const { return frame_ ? frame_->rect().size : Size(); }

void Sprite::draw(Renderer& r, const Affine& toWorld) {
  if (!frame_ || !frame_->texture()) return;
  Affine m = toWorld;
  if (flipX_) m = m * Affine{-1, 0, 0, 1, contentSize_.width, 0};
  if (flipY_) m = m * Affine{1, 0, 0, -1, 0, contentSize_.height};
  r.drawTexture(*frame_->texture(), frame_->rect(), m, contentSize_,
                Color4B{color_.r, color_.g, color_.b, opacity_});
}

std::string Sprite::describe() const { return frame_ ? frame_->name() : std::string(); }

}  // namespace eng
