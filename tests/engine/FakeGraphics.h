// Test doubles for widget tests: textures of declared sizes, deterministic text layout, a
// renderer that records draws and clips, and asset files held in memory.
#pragma once
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/services/FileSystem.h"
#include "engine/services/Graphics.h"

namespace widgettest {

// Passes its arguments straight to eng::Texture and adds nothing, so a fake texture is just a
// name, a size and the placeholder flag, with no pixels.
class FakeTexture : public eng::Texture {
 public:
  FakeTexture(std::string name, int w, int h, bool placeholder = false)
      : Texture(std::move(name), w, h, placeholder) {}
};

// Text is measured as 0.6 x fontSize per UTF-8 character and 1.2 x fontSize per line, broken at
// '\n' and, with a wrap width, before the character that would cross it.
class FakeGraphics : public eng::Graphics {
 public:
  // Must run before the picture is loaded. Declaring a name again replaces its size for later
  // loads.
  void declare(const std::string& name, int w, int h) { sizes_[name] = {w, h}; }

  // An undeclared name returns null, which is how a test stands in for a picture that cannot be
  // loaded. Nothing is cached here: two loads of one name give two objects.
  eng::Ptr<eng::Texture> loadTexture(const std::string& name) override {
    auto it = sizes_.find(name);
    if (it == sizes_.end()) return nullptr;
    return std::make_shared<FakeTexture>(name, it->second.first, it->second.second);
  }
  eng::Ptr<eng::Texture> placeholder() override {
    if (!placeholder_) placeholder_ = std::make_shared<FakeTexture>("<placeholder>", 64, 64, true);
    return placeholder_;
  }
  eng::TextLayout layoutText(const eng::TextStyle& style, const std::string& utf8) override {
    ++layoutCalls;
    eng::TextLayout out;
    float cw = style.fontSize * 0.6f;
    out.lineHeight = style.fontSize * 1.2f;
    std::string line;
    float width = 0;
    // Ends the current line even when it is empty, which keeps lines and lineWidths the same
    // length and index.
    auto flush = [&] {
      out.lines.push_back(line);
      out.lineWidths.push_back(width);
      line.clear();
      width = 0;
    };
    for (size_t i = 0; i < utf8.size();) {
      auto b = static_cast<unsigned char>(utf8[i]);
      // The lead byte gives the sequence length: "一" starts with 0xE4, so three bytes are taken
      // and counted as one character.
      size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
      std::string ch = utf8.substr(i, n);
      i += n;
      if (ch == "\n") {
        flush();
        continue;
      }
      // The 0.001 absorbs float rounding when a line fits exactly. The check for an empty line
      // lets a character wider than the wrap width stand alone instead of producing blank lines.
      // At size 20 and width 50, four characters take 48 and the fifth would reach 60, so the
      // break comes before it.
      if (style.wrapWidth > 0 && width + cw > style.wrapWidth + 0.001f && !line.empty()) flush();
      line += ch;
      width += cw;
    }
    // Besides pending text, this adds one blank line for an empty string and one after a trailing
    // '\n'. The test on out.lines must come before utf8.back(), which is undefined on an empty
    // string.
    if (!line.empty() || out.lines.empty() || utf8.back() == '\n') flush();
    float widest = 0;
    for (float w : out.lineWidths) widest = std::max(widest, w);
    out.size = eng::Size(widest, out.lineHeight * float(out.lines.size()));
    // Empty text keeps its single blank line but has no height, unlike a lone "\n".
    if (utf8.empty()) out.size = eng::Size(0, 0);
    return out;
  }
  eng::Ptr<eng::Texture> renderText(const eng::TextStyle&, const eng::TextLayout& l) override {
    // Text without width gives no texture and is not counted, so renderCalls holds only successful
    // rasterisations.
    if (l.lines.empty() || l.size.width <= 0) return nullptr;
    ++renderCalls;
    return std::make_shared<FakeTexture>("text:" + l.lines.front(), int(std::ceil(l.size.width)),
                                         int(std::ceil(l.size.height)));
  }

  int layoutCalls = 0, renderCalls = 0;

 private:
  std::map<std::string, std::pair<int, int>> sizes_;
  eng::Ptr<eng::Texture> placeholder_;
};

struct DrawCall {
  std::string texture;
  eng::Rect src;
  eng::Affine toWorld;
  eng::Size size;
  eng::Color4B modulate;
  // World position of the quad's local lower-left corner.
  eng::Vec2 origin() const { return toWorld.apply({0, 0}); }
};

class RecordingRenderer : public eng::Renderer {
 public:
  void beginFrame() override {}
  void drawTexture(const eng::Texture& tex, const eng::Rect& src, const eng::Affine& m,
                   eng::Size size, eng::Color4B c) override {
    // The texture's name is copied, so a recorded draw can be read after the texture is gone.
    draws.push_back({tex.name(), src, m, size, c});
    clipDepthAtDraw.push_back(clipDepth);
  }
  void fillRect(const eng::Affine&, eng::Size, eng::Color4B) override {}
  void pushClip(const eng::Rect& r) override {
    clips.push_back(r);
    ++clipDepth;
  }
  // Only the depth goes down. The rectangle stays in clips, which is a history of pushes and not
  // the current stack.
  void popClip() override { --clipDepth; }
  void endFrame() override {}
  // Leaves clipDepth alone, so a push without its pop still shows after the records are cleared.
  void clear() {
    draws.clear();
    clips.clear();
    clipDepthAtDraw.clear();
  }
  std::vector<DrawCall> draws;
  std::vector<eng::Rect> clips;
  std::vector<int> clipDepthAtDraw;
  int clipDepth = 0;
};

class MemoryFiles : public eng::FileSystem {
 public:
  void put(const std::string& name, std::string text) { files_[name] = std::move(text); }
  void addSearchPath(const std::string&) override {}
  std::string fullPath(const std::string& name) const override {
    return files_.count(name) ? "mem/" + name : std::string();
  }
  // A file stored with empty text is still found; only an unknown name gives nullopt.
  std::optional<std::string> readAsset(const std::string& name) const override {
    auto it = files_.find(name);
    if (it == files_.end()) return std::nullopt;
    return it->second;
  }
  std::string writableDir() const override { return "mem/"; }

 private:
  std::map<std::string, std::string> files_;
};

}  // namespace widgettest
