// SdlGraphics: decoding pictures from asset bytes, the placeholder, text layout and rendering.
#include "engine/sdl/SdlGraphics.h"

#include <SDL_image.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/MissingAssets.h"
#include "engine/sdl/PictureDecoder.h"
#include "engine/sdl/SdlTexture.h"
#include "engine/sdl/TextRuns.h"
#include "engine/sdl/TextWrap.h"
#include "engine/services/FileSystem.h"

namespace eng {

namespace {
// Every game's screens together decode to about twice this; one screen and those it leads to
// need far less.
constexpr size_t kPictureBudget = size_t{48} << 20;
// Finished pictures decoded ahead and not yet loaded, beyond those only earlier screens named.
constexpr size_t kDecodedAheadBudget = size_t{48} << 20;
// Enough for the texts of the next screens: a dialog's story, a list's chapter names.
constexpr size_t kPreparedTexts = 32;
constexpr size_t kPreparedTextBytes = size_t{8} << 20;

size_t pixelBytes(const Ptr<Texture>& t) {
  const auto* s = dynamic_cast<const SdlTexture*>(t.get());
  return s && s->surface() ? size_t(s->surface()->pitch) * size_t(s->surface()->h) : 0;
}
}  // namespace

SdlGraphics::SdlGraphics(FileSystem& files)
    : files_(files), fonts_(files), pictureBudget_(kPictureBudget) {
  // Pictures and their copies are large and come and go with the screens. Past its first freed
  // large block glibc serves such sizes from the heap, which then keeps the holes they leave for
  // good (about 50 MB over every screen); a fixed threshold keeps each in its own mapping, given
  // back to the system when it goes.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  // Decoders are loaded on demand by IMG_Load_RW as well; this only front-loads the cost.
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
}

SdlGraphics::~SdlGraphics() = default;

Ptr<Texture> SdlGraphics::loadTexture(const std::string& assetName) {
  auto it = pictures_.find(assetName);
  if (it != pictures_.end()) {
    it->second.used = ++useClock_;
    return it->second.texture;
  }
  // A picture that would not decode is not decoded again: the library's own complaint and ours
  // come once a run, not once a sprite.
  if (undecodable_.count(assetName)) return nullptr;
  SDL_Surface* s = nullptr;
  std::unique_ptr<const BlendRuns> runs;
  std::string error;
  if (auto ahead = decoder_ ? decoder_->take(assetName) : std::nullopt) {
    s = ahead->surface;
    runs = std::move(ahead->runs);
    error = std::move(ahead->error);
  } else {
    auto bytes = files_.readAsset(assetName);
    if (!bytes) return nullptr;  // a missing picture is the caller's to report
    s = decodePicture(*bytes);
    if (!s) error = IMG_GetError();
  }
  if (!s) {
    undecodable_.insert(assetName);
    reportAssetProblem(assetName, "graphics: cannot decode picture " + assetName + ": " + error);
    return nullptr;
  }
  auto tex = std::make_shared<SdlTexture>(assetName, s);
  if (!tex->surface()) return nullptr;
  if (runs) tex->setRuns(std::move(runs));
  const size_t bytes = pixelBytes(tex);
  pictures_[assetName] = Picture{tex, bytes, ++useClock_};
  pictureBytes_ += bytes;
  trimPictures();
  return tex;
}

void SdlGraphics::screenChanged() {
  ++screen_;
  // The screen before this one named pictures for the screens it led to, and this is one of them
  // (loading it may come a frame later, through the loading scene); earlier namings are stale.
  if (decoder_ && screen_ >= 2) decoder_->forgetNamedBefore(screen_ - 1);
}

void SdlGraphics::setPictureBudget(size_t bytes) {
  pictureBudget_ = bytes;
  trimPictures();
}

void SdlGraphics::trimPictures() {
  while (pictureBytes_ > pictureBudget_) {
    auto oldest = pictures_.end();
    for (auto it = pictures_.begin(); it != pictures_.end(); ++it)
      if (it->second.texture.use_count() == 1 &&
          (oldest == pictures_.end() || it->second.used < oldest->second.used))
        oldest = it;
    if (oldest == pictures_.end()) return;  // all on show
    pictureBytes_ -= oldest->second.bytes;
    pictures_.erase(oldest);
  }
}

void SdlGraphics::preload(const std::vector<std::string>& assetNames) {
  if (!decodeAhead_) return;
  for (const std::string& name : assetNames) {
    if (name.empty() || undecodable_.count(name)) continue;
    // Kept for the screen that will want it.
    if (auto it = pictures_.find(name); it != pictures_.end()) {
      it->second.used = ++useClock_;
      continue;
    }
    if (decoder_ && decoder_->knows(name)) {
      decoder_->renew(name, screen_);
      continue;
    }
    // Read here, decoded there: the file system need not be safe to use from two threads. A
    // missing file is left for loadTexture, whose caller reports it.
    auto bytes = files_.readAsset(name);
    if (!bytes) continue;
    if (!decoder_) {
      decoder_ = std::make_unique<PictureDecoder>();
      decoder_->keepAtMost(kDecodedAheadBudget);
    }
    decoder_->queue(name, std::move(*bytes), screen_);
  }
}

bool SdlGraphics::decodingAhead() const { return decoder_ && decoder_->busy(); }

Ptr<Texture> SdlGraphics::placeholder() {
  if (placeholder_) return placeholder_;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  auto* px = static_cast<uint32_t*>(s->pixels);
  // The pitch is in bytes, hence the division by 4 to step in pixels. Pixel (0, 0) sums to 0 and
  // is magenta, (8, 0) sums to 1 and is black, (8, 8) sums to 2 and is magenta again.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      px[y * (s->pitch / 4) + x] = ((x / 8 + y / 8) % 2) ? 0xFF000000u : 0xFFFF00FFu;
  placeholder_ = std::make_shared<SdlTexture>("<placeholder>", s, true);
  return placeholder_;
}

namespace {
// Floats are compared exactly, which suits an unmodified copy of a prepared layout; a caller that
// alters one gets a fresh rendering.
bool sameLayout(const TextLayout& a, const TextLayout& b) {
  return a.lines == b.lines && a.lineWidths == b.lineWidths && a.lineHeight == b.lineHeight &&
         a.size.width == b.size.width && a.size.height == b.size.height;
}
}  // namespace

void SdlGraphics::prepareText(const TextStyle& style, const std::string& utf8) {
  if (!decodeAhead_) return;
  for (const PreparedText& p : prepared_)
    if (p.style == style && p.text == utf8) return;
  PreparedText p{style, utf8, layOut(style, utf8), nullptr};
  p.texture = render(style, p.layout);
  preparedBytes_ += pixelBytes(p.texture);
  prepared_.push_back(std::move(p));
  while (prepared_.size() > 1 &&
         (prepared_.size() > kPreparedTexts || preparedBytes_ > kPreparedTextBytes)) {
    preparedBytes_ -= pixelBytes(prepared_.front().texture);
    prepared_.pop_front();
  }
}

TextLayout SdlGraphics::layoutText(const TextStyle& style, const std::string& utf8) {
  for (const PreparedText& p : prepared_)
    if (p.style == style && p.text == utf8) return p.layout;
  return layOut(style, utf8);
}

Ptr<Texture> SdlGraphics::renderText(const TextStyle& style, const TextLayout& layout) {
  for (const PreparedText& p : prepared_)
    if (p.style == style && sameLayout(p.layout, layout)) return p.texture;
  return render(style, layout);
}

TextLayout SdlGraphics::layOut(const TextStyle& style, const std::string& utf8) {
  TextLayout out;
  TTF_Font* font = fonts_.get(style.fontName, style.fontSize);
  // Measured run by run, exactly as renderText draws, so wrapping and alignment match the ink.
  auto measure = [this, &style](const std::string& s) -> float {
    return static_cast<float>(runsWidth(fonts_.runs(style.fontName, style.fontSize, s)));
  };
  out.lines = wrapText(utf8, style.wrapWidth, measure);
  // Without a usable font the font size stands in as line height, so the layout keeps a height
  // although render returns null.
  out.lineHeight = font ? static_cast<float>(TTF_FontLineSkip(font)) : style.fontSize;
  float widest = 0;
  for (const auto& l : out.lines) {
    // Widths are stored at the same index as their lines, as render expects. Widths of 80, 120 and
    // 60 at a line height of 20 give a block of 120 by 60.
    out.lineWidths.push_back(measure(l));
    widest = std::max(widest, out.lineWidths.back());
  }
  out.size = Size(widest, out.lineHeight * static_cast<float>(out.lines.size()));
  return out;
}

Ptr<Texture> SdlGraphics::render(const TextStyle& style, const TextLayout& layout) {
  // Rounded up so that a fractional width or height does not cut off the last pixels.
  int w = static_cast<int>(std::ceil(layout.size.width));
  int h = static_cast<int>(std::ceil(layout.size.height));
  TTF_Font* font = fonts_.get(style.fontName, style.fontSize);
  if (!font || w <= 0 || h <= 0) return nullptr;
  SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!block) return nullptr;
  // Transparent white underneath, so blending white glyphs keeps their edges white, not grey.
  SDL_FillRect(block, nullptr, 0x00FFFFFFu);
  std::string name;
  for (size_t i = 0; i < layout.lines.size(); ++i) {
    const std::string& line = layout.lines[i];
    name += (i ? "\n" : "") + line;
    // An empty line draws nothing but still takes its height, since each top is computed from the
    // line index.
    if (line.empty()) continue;
    std::vector<TextRun> runs = fonts_.runs(style.fontName, style.fontSize, line);
    float lw =
        i < layout.lineWidths.size() ? layout.lineWidths[i] : static_cast<float>(runsWidth(runs));
    // Offsets are relative to the block, not the wrap width: in a block 120 wide, a line of 80
    // starts at 20 when centred and at 40 when right-aligned.
    float x = style.hAlign == HAlign::Left     ? 0
              : style.hAlign == HAlign::Center ? (w - lw) / 2
                                               : w - lw;
    int top = static_cast<int>(std::lround(layout.lineHeight * static_cast<float>(i)));
    // The main font's ascent is used for the whole line, so runs from fallback faces are placed by
    // the same value.
    drawRuns(runs, block, static_cast<int>(std::lround(x)), top + TTF_FontAscent(font));
  }
  return std::make_shared<SdlTexture>("text:" + name, block);
}

void SdlGraphics::purgeUnused() {
  std::erase_if(pictures_, [this](const auto& kv) {
    if (kv.second.texture.use_count() != 1) return false;
    pictureBytes_ -= kv.second.bytes;
    return true;
  });
}

}  // namespace eng
