// Bitmap-font labels: the AngelCode text .fnt reader, a per-backend font cache and glyph placement.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <map>
#include <sstream>
#include <unordered_map>

#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "engine/core/MissingAssets.h"
#include "engine/services/FileSystem.h"

namespace eng {

namespace {

// Next code point of UTF-8 text; a malformed byte is taken as one code point of its own value.
uint32_t nextCodePoint(const std::string& s, size_t& i) {
  auto b = static_cast<unsigned char>(s[i]);
  // The lead byte tells how many continuation bytes follow. ASCII and a stray continuation byte
  // (0x80 to 0xBF) both give 0 and are returned as they are, as is a lead byte whose sequence
  // would run past the end of the string.
  int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
  if (extra == 0 || i + extra >= s.size()) {
    ++i;
    return b;
  }
  // The mask narrows with the length: 0x1F, 0x0F or 0x07 for 1, 2 or 3 extra bytes. For C3 A9,
  // 0xC3 & 0x1F is 3, and (3 << 6) | 0x29 gives 0xE9.
  uint32_t cp = b & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    auto c = static_cast<unsigned char>(s[i + k]);
    // Only the lead byte is consumed here, so the bytes after it are read afresh and a valid
    // character among them is not lost.
    if ((c & 0xC0) != 0x80) {
      ++i;
      return b;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  i += extra + 1;
  return cp;
}

// key=value pairs of one line; values may be quoted.
std::unordered_map<std::string, std::string> fields(const std::string& line, std::string& tag) {
  std::unordered_map<std::string, std::string> out;
  size_t i = 0, n = line.size();
  while (i < n && line[i] == ' ') ++i;
  size_t t = i;
  while (i < n && line[i] != ' ') ++i;
  tag = line.substr(t, i - t);
  while (i < n) {
    while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    size_t k = i;
    while (i < n && line[i] != '=' && line[i] != ' ') ++i;
    std::string key = line.substr(k, i - k);
    // A word without '=' is dropped; i rests on the space after it or at the end, so the outer
    // loop still advances.
    if (i >= n || line[i] != '=') continue;
    ++i;
    std::string val;
    if (i < n && line[i] == '"') {
      size_t e = line.find('"', i + 1);
      // An unclosed quote takes the rest of the line; i then becomes n + 1, which ends the loop.
      if (e == std::string::npos) e = n;
      val = line.substr(i + 1, e - i - 1);
      i = e + 1;
    } else {
      size_t v = i;
      while (i < n && line[i] != ' ' && line[i] != '\r') ++i;
      val = line.substr(v, i - v);
    }
    if (!key.empty()) out[key] = val;
  }
  return out;
}

// An absent key reads as 0 and is no error. ok is only ever cleared, never set, so one check can
// cover all the numbers of a line.
float num(const std::unordered_map<std::string, std::string>& f, const char* k, bool& ok) {
  auto it = f.find(k);
  if (it == f.end()) return 0;
  char* end = nullptr;
  float v = std::strtof(it->second.c_str(), &end);
  // Past 2^24 a float no longer holds every integer, and ids, pages and sizes are integers that
  // get converted: such a number can only be a broken file.
  if (end == it->second.c_str() || !(std::fabs(v) <= 16777216.f)) {
    ok = false;
    return 0;
  }
  return v;
}

// Null (with the reason in `why`) when the text is not a usable font description.
Ptr<LabelBMFont::Font> parseFont(const std::string& text, const std::string& fntFile,
                                 std::string& why) {
  auto font = std::make_shared<LabelBMFont::Font>();
  std::string folder;
  if (auto slash = fntFile.rfind('/'); slash != std::string::npos)
    folder = fntFile.substr(0, slash + 1);
  bool sawCommon = false, ok = true;
  std::map<int, std::string> pageFiles;
  std::istringstream in(text);
  std::string line, tag;
  while (std::getline(in, line)) {
    auto f = fields(line, tag);
    if (tag == "common") {
      font->lineHeight = num(f, "lineHeight", ok);
      font->base = num(f, "base", ok);
      sawCommon = true;
    } else if (tag == "page") {
      int id = int(num(f, "id", ok));
      // The id becomes an index into pages, which is sized by the highest id, so the upper bound
      // also limits that allocation.
      if (id < 0 || id > 255 || !f.count("file")) {
        why = "bad page line";
        return nullptr;
      }
      auto inside = nameInsideAssets(folder, f["file"]);
      if (!inside) {
        why = "page file \"" + f["file"] + "\" lies outside the asset folder";
        return nullptr;
      }
      pageFiles[id] = *inside;
    } else if (tag == "char") {
      if (!f.count("id")) {
        why = "char line without id";
        return nullptr;
      }
      LabelBMFont::Glyph g;
      // Going through int64_t keeps a negative id defined: -1 becomes 0xFFFFFFFF, whereas
      // converting a negative float straight to an unsigned type is undefined.
      auto id = uint32_t(int64_t(num(f, "id", ok)));
      g.rect = Rect(num(f, "x", ok), num(f, "y", ok), num(f, "width", ok), num(f, "height", ok));
      g.xoffset = num(f, "xoffset", ok);
      g.yoffset = num(f, "yoffset", ok);
      g.xadvance = num(f, "xadvance", ok);
      g.page = int(num(f, "page", ok));
      font->glyphs[id] = g;
    } else if (tag == "kerning") {
      auto a = uint64_t(uint32_t(int64_t(num(f, "first", ok))));
      auto b = uint64_t(uint32_t(int64_t(num(f, "second", ok))));
      font->kerning[(a << 32) | b] = num(f, "amount", ok);
    }
    if (!ok) {
      why = "a number does not read as one in line \"" + line.substr(0, 60) + "\"";
      return nullptr;
    }
  }
  if (!sawCommon || font->lineHeight <= 0) {
    why = "no common line with a line height";
    return nullptr;
  }
  if (pageFiles.empty()) {
    why = "no page";
    return nullptr;
  }
  // The map is ordered, so its last key is the highest id. Ids 0 and 2 alone give three entries
  // with a null at 1, which draw() skips.
  int maxPage = pageFiles.rbegin()->first;
  font->pages.resize(size_t(maxPage) + 1);
  for (const auto& [id, file] : pageFiles) {
    font->pages[size_t(id)] = director().graphics().loadTexture(file);
    if (!font->pages[size_t(id)]) {
      why = "page picture \"" + file + "\" is missing";
      return nullptr;
    }
  }
  return font;
}

// Fonts are shared by every label of a file while any of them lives (level pages make dozens).
Ptr<LabelBMFont::Font> loadFont(const std::string& fntFile) {
  if (!hasDirector()) return nullptr;
  // Textures belong to one graphics backend, hence the pointer in the key. The weak pointers let a
  // font go with its last label; the expired entry stays and is overwritten by the next load.
  static std::map<std::pair<Graphics*, std::string>, std::weak_ptr<LabelBMFont::Font>> cache;
  auto key = std::make_pair(&director().graphics(), fntFile);
  if (auto it = cache.find(key); it != cache.end())
    if (auto f = it->second.lock()) return f;
  auto text = director().files().readAsset(fntFile);
  std::string why = "file is missing";
  Ptr<LabelBMFont::Font> font = text ? parseFont(*text, fntFile, why) : nullptr;
  if (!font) {
    std::string line =
        "pelnor: bitmap font \"" + fntFile + "\" unusable (" + why + "), label left empty";
    reportAssetProblem(fntFile, line);
    return nullptr;
  }
  cache[key] = font;
  return font;
}

}  // namespace

LabelBMFont::LabelBMFont() { anchor_ = Vec2(0.5f, 0.5f); }

// An unusable font still yields a label, with zero size and nothing to draw; only a failed
// makeNode returns null.
Ptr<LabelBMFont> LabelBMFont::create(const std::string& text, const std::string& fntFile) {
  auto l = makeNode<LabelBMFont>();
  if (!l) return nullptr;
  l->font_ = loadFont(fntFile);
  l->text_ = text;
  l->relayout();
  return l;
}

void LabelBMFont::setString(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  relayout();
}

// Two passes are needed because y counts up from the block's bottom, and the height is unknown
// until every line has been counted.
void LabelBMFont::relayout() {
  placed_.clear();
  if (!font_) {
    setContentSize(Size());
    return;
  }
  // First pass: pen positions per line, y measured down from the block top.
  struct Pending {
    // Points into the font's map, whose elements do not move; font_ keeps them alive for as long
    // as placed_ refers to them.
    const Glyph* g;
    float x;
    int line;
  };
  std::vector<Pending> pending;
  float x = 0, widest = 0;
  int line = 0;
  uint32_t prev = 0;
  for (size_t i = 0; i < text_.size();) {
    uint32_t cp = nextCodePoint(text_, i);
    if (cp == '\n') {
      widest = std::max(widest, x);
      x = 0;
      ++line;
      // 0 stands for no previous glyph, so the last glyph of one line does not kern with the first
      // of the next.
      prev = 0;
      continue;
    }
    auto it = font_->glyphs.find(cp);
    if (it == font_->glyphs.end()) continue;  // no glyph: nothing to show, no advance
    if (prev) {
      auto k = font_->kerning.find((uint64_t(prev) << 32) | cp);
      if (k != font_->kerning.end()) x += k->second;
    }
    pending.push_back({&it->second, x, line});
    x += it->second.xadvance;
    prev = cp;
  }
  // The last line has no newline to record its width.
  widest = std::max(widest, x);
  // Empty text still takes one line's height, and a trailing newline adds a line.
  float height = font_->lineHeight * float(line + 1);
  for (const auto& p : pending) {
    float top = height - font_->lineHeight * float(p.line);
    placed_.push_back({p.g, Vec2(p.x + p.g->xoffset, top - p.g->yoffset - p.g->rect.size.height)});
  }
  setContentSize(Size(widest, height));
}

void LabelBMFont::draw(Renderer& r, const Affine& toWorld) {
  if (!font_) return;
  Color4B mod{color_.r, color_.g, color_.b, opacity_};
  for (const auto& p : placed_) {
    // Parsing does not compare a glyph's page with the pages loaded, so the index is checked here
    // before use.
    if (p.g->page < 0 || size_t(p.g->page) >= font_->pages.size()) continue;
    const auto& tex = font_->pages[size_t(p.g->page)];
    // A glyph without area, such as a space, only advances the pen.
    if (!tex || p.g->rect.size.width <= 0 || p.g->rect.size.height <= 0) continue;
    r.drawTexture(*tex, p.g->rect, toWorld * Affine{1, 0, 0, 1, p.pos.x, p.pos.y}, p.g->rect.size,
                  mod);
  }
}

std::string LabelBMFont::describe() const { return text_; }

}  // namespace eng
