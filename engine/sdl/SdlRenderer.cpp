// SdlRenderer: mapping of quads to output pixels and the clip stack.
#include "engine/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/sdl/SdlTexture.h"
#include "engine/sdl/TurnedCopy.h"

namespace eng {

namespace {
// Turned copies kept per picture: a screen shows a handful of angles of one picture at a time.
constexpr size_t kKeptTurns = 16;
// Scaled copies kept per picture: the steady sizes a screen shows it at.
constexpr size_t kKeptScales = 16;

// A quarter-turned, unscaled picture copied pixel by pixel into `out` with its top-left corner at
// (x0, y0): SDL's own rotation of such a copy lands a pixel off. `turns` counts clockwise quarter
// turns on screen; the picture is mirrored top to bottom first when `flip`. False when the picture
// can't be read.
bool copyQuarterTurned(SDL_Surface* picture, const SDL_Rect& s, int turns, bool flip, Color4B c,
                       SDL_Surface* out, int x0, int y0) {
  SDL_Surface* in = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!in) return false;
  for (int j = 0; j < s.h; ++j) {
    for (int i = 0; i < s.w; ++i) {
      const int sx = s.x + i, sy = s.y + (flip ? s.h - 1 - j : j);
      if (sx < 0 || sy < 0 || sx >= in->w || sy >= in->h) continue;
      int x = i, y = j;
      switch (turns) {
        case 1:
          x = s.h - 1 - j, y = i;
          break;
        case 2:
          x = s.w - 1 - i, y = s.h - 1 - j;
          break;
        case 3:
          x = j, y = s.w - 1 - i;
          break;
        default:
          break;
      }
      x += x0;
      y += y0;
      if (x < 0 || y < 0 || x >= out->w || y >= out->h) continue;
      const uint32_t p = static_cast<const uint32_t*>(in->pixels)[sy * in->pitch / 4 + sx];
      auto mod = [](uint32_t v, uint8_t m) { return (v * m + 127) / 255; };
      const uint32_t a = mod(p >> 24, c.a), r = mod(p >> 16 & 0xFF, c.r),
                     g = mod(p >> 8 & 0xFF, c.g), b = mod(p & 0xFF, c.b);
      static_cast<uint32_t*>(out->pixels)[y * out->pitch / 4 + x] = a << 24 | r << 16 | g << 8 | b;
    }
  }
  SDL_FreeSurface(in);
  return true;
}

bool unencodedArgb(const SDL_Surface* s) {
  return s && s->format->format == SDL_PIXELFORMAT_ARGB8888 && !(s->flags & SDL_RLEACCEL);
}

SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect r;
  if (!SDL_IntersectRect(&a, &b, &r)) r = {a.x, a.y, 0, 0};
  return r;
}
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* r, Size design) : r_(r), design_(design) {
  SDL_RendererInfo info;
  software_ = SDL_GetRendererInfo(r_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  view_ = ShowAll::fit(design_, static_cast<int>(design.width), static_cast<int>(design.height));
}

SdlRenderer::~SdlRenderer() = default;

void SdlRenderer::beginFrame() {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(r_, &w, &h);
  beginRegion(SDL_Rect{0, 0, w, h});
}

void SdlRenderer::beginRegion(const SDL_Rect& region) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(r_, &w, &h);
  view_ = ShowAll::fit(design_, w, h);
  SDL_RenderSetClipRect(r_, nullptr);
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
  const bool whole =
      region.x <= 0 && region.y <= 0 && region.x + region.w >= w && region.y + region.h >= h;
  if (whole) {
    SDL_RenderClear(r_);
  } else {
    SDL_RenderSetClipRect(r_, &region);
    SDL_RenderFillRect(r_, &region);
  }
  // Colour fills take the draw blend mode: dimmers and fades mix with what is beneath them.
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
  // Whatever strays outside the design area stays out of the borders.
  int x0 = static_cast<int>(std::lround(view_.offsetX));
  int y0 = static_cast<int>(std::lround(view_.offsetY));
  int x1 = static_cast<int>(std::lround(view_.offsetX + design_.width * view_.scale));
  int y1 = static_cast<int>(std::lround(view_.offsetY + design_.height * view_.scale));
  clips_.assign(1, intersect(SDL_Rect{x0, y0, x1 - x0, y1 - y0}, region));
  applyClip();
}

void SdlRenderer::quad(SDL_Texture* t, const Affine& toWorld, Size size, const float uv[4],
                       Color4B c, const Rect* src, const SdlTexture* picture) {
  const Vec2 local[4] = {{0, 0}, {size.width, 0}, {size.width, size.height}, {0, size.height}};
  // Texture v runs downwards: the local bottom edge samples the bottom of the source rectangle.
  const float us[4] = {uv[0], uv[2], uv[2], uv[0]};
  const float vs[4] = {uv[3], uv[3], uv[1], uv[1]};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    Vec2 p = view_.toPixels(toWorld.apply(local[i]));
    v[i].position = {p.x, p.y};
    v[i].color = {c.r, c.g, c.b, c.a};
    v[i].tex_coord = {us[i], vs[i]};
  }
  bool axisAligned = v[0].position.y == v[1].position.y && v[0].position.x == v[3].position.x;
  if (target_ && picture && src &&
      (axisAligned ? blitUpright(*picture, v, *src, c) : blitTurned(*picture, v, *src, c)))
    return;
  // The renderer's own copy of a picture is made only when a frame first needs it.
  if (picture && !(t = picture->textureFor(r_, alive_, !software_))) return;
  if (software_ && src && !axisAligned && copyRotated(t, v, *src, c)) return;
  // SDL's software renderer turns two triangles that make an axis-aligned rectangle into a plain
  // copy, and that copy loses a quarter turn (90 and 270 degrees come out mirrored). A fan around
  // the centre is never taken for a rectangle, so quarter-turned quads are drawn that way.
  bool quarterTurn = v[0].position.x == v[1].position.x && v[0].position.y != v[1].position.y;
  if (!quarterTurn) {
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(r_, t, v, 4, idx, 6);
    return;
  }
  SDL_Vertex fan[5] = {v[0], v[1], v[2], v[3], v[0]};
  fan[4].position = {(v[0].position.x + v[2].position.x) / 2,
                     (v[0].position.y + v[2].position.y) / 2};
  fan[4].tex_coord = {(v[0].tex_coord.x + v[2].tex_coord.x) / 2,
                      (v[0].tex_coord.y + v[2].tex_coord.y) / 2};
  static const int fanIdx[12] = {4, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0};
  SDL_RenderGeometry(r_, t, fan, 5, fanIdx, 12);
}

void SdlRenderer::drawTexture(const Texture& tex, const Rect& src, const Affine& toWorld, Size size,
                              Color4B modulate) {
  if (modulate.a == 0 || tex.width() <= 0 || tex.height() <= 0) return;
  const auto* st = dynamic_cast<const SdlTexture*>(&tex);
  if (!st || !st->surface()) return;
  float w = static_cast<float>(tex.width()), h = static_cast<float>(tex.height());
  const float uv[4] = {src.origin.x / w, src.origin.y / h, (src.origin.x + src.size.width) / w,
                       (src.origin.y + src.size.height) / h};
  quad(nullptr, toWorld, size, uv, modulate, &src, st);
}

// v: the quad's lower-left, lower-right, upper-right and upper-left corners in output pixels.
bool SdlRenderer::blitUpright(const SdlTexture& picture, const SDL_Vertex v[4], const Rect& src,
                              Color4B c) {
  float w = v[1].position.x - v[0].position.x, h = v[0].position.y - v[3].position.y;
  SDL_Rect s{static_cast<int>(std::lround(src.origin.x)),
             static_cast<int>(std::lround(src.origin.y)),
             static_cast<int>(std::lround(src.size.width)),
             static_cast<int>(std::lround(src.size.height))};
  // Mirrored quads need the renderer.
  if (w <= 0 || h <= 0) return false;
  // Pixels whose centres lie inside the quad, as the triangle filler picks them.
  const int x = static_cast<int>(std::floor(v[3].position.x + 0.5f));
  const int y = static_cast<int>(std::floor(v[3].position.y + 0.5f));
  if (std::fabs(w - float(s.w)) <= 0.01f && std::fabs(h - float(s.h)) <= 0.01f) {
    const BlendRounding rounding =
        picture.drawnAtTint(c) ? BlendRounding::Encoded : BlendRounding::Unencoded;
    // A colour the picture keeps (a label's) is applied once into a copy; opacity costs little
    // on the way, so a fade makes no copies.
    const SDL_Surface* from = picture.surface();
    Color4B rest = c;
    if (SDL_Surface* coloured = picture.colouredCopy(c)) {
      from = coloured;
      rest = {255, 255, 255, c.a};
    }
    return blendOntoTarget(*from, picture.runs(), &s, x, y, rest, rounding);
  }
  // Scaled: SDL's own stretch samples without filtering, so a picture shown larger than it is
  // (the level numbers) turns blocky, and it is slow. A filtered copy at the shown size is made
  // once and kept. A shrinking pop-in asks a new size every frame, so a shrunk copy is made only
  // for a size asked twice running (tiles scaled for good); until then SDL's stretch draws it.
  const int dw = static_cast<int>(std::lround(w)), dh = static_cast<int>(std::lround(h));
  if (dw <= 0 || dh <= 0) return true;  // nothing to see
  const bool shrunk = dw <= s.w && dh <= s.h;
  const SdlTexture::DerivedKey key{
      2,
      dw,
      dh,
      s.x,
      s.y,
      s.w,
      s.h,
      static_cast<int32_t>(uint32_t(c.r) << 24 | uint32_t(c.g) << 16 | uint32_t(c.b) << 8 | c.a)};
  const bool steady = picture.askedAgain(key);
  bool made = false;
  SDL_Surface* from = picture.derived(
      key, kKeptScales,
      [&]() -> SDL_Surface* {
        if (shrunk && !steady) return nullptr;
        // The copy is stretched from the tinted picture, a drawing at that tint. The stretch
        // reads only the source rectangle, so only that part of a sheet is tinted for it.
        picture.drawnAtTint(c);
        const bool untinted = c == Color4B{};
        const SDL_Rect whole{0, 0, picture.surface()->w, picture.surface()->h};
        SDL_Rect inside;
        const bool part =
            !untinted && SDL_IntersectRect(&s, &whole, &inside) && SDL_RectEquals(&inside, &s);
        SDL_Surface* tinted =
            untinted ? picture.surface() : picture.tintedCopy(c, part ? &s : nullptr);
        SDL_Surface* out =
            tinted ? SDL_CreateRGBSurfaceWithFormat(0, dw, dh, 32, SDL_PIXELFORMAT_ARGB8888)
                   : nullptr;
        const bool ok =
            out && SDL_SoftStretchLinear(tinted, part ? nullptr : &s, out, nullptr) == 0;
        if (!untinted && tinted) SDL_FreeSurface(tinted);
        if (ok) return out;
        if (out) SDL_FreeSurface(out);
        return nullptr;
      },
      &made, false);
  // A pop-in's size of the moment is drawn as SDL's renderer would, without its triangles.
  if (!from && shrunk && !steady) return shrinkOntoTarget(picture, v, s, c);
  // The copy's first drawing matches SDL's blit of a fresh copy, later ones its encoded blit.
  return from && blendOntoTarget(*from, picture.runsOf(from), nullptr, x, y, Color4B{},
                                 made ? BlendRounding::Unencoded : BlendRounding::Encoded);
}

// A turned picture is blended straight onto the frame, or from a kept copy of its bounding box when
// the same turn is asked again.
bool SdlRenderer::blitTurned(const SdlTexture& picture, const SDL_Vertex v[4], const Rect& src,
                             Color4B c) {
  float xx = v[1].position.x - v[0].position.x, xy = v[1].position.y - v[0].position.y;
  float yx = v[3].position.x - v[0].position.x, yy = v[3].position.y - v[0].position.y;
  float lx = std::hypot(xx, xy), ly = std::hypot(yx, yy);
  if (lx < 1e-3f || ly < 1e-3f) return true;                         // nothing to see
  if (std::fabs(xx * yx + xy * yy) > 1e-3f * lx * ly) return false;  // skewed: triangles
  double theta = std::atan2(xy, xx);
  bool flip = yx * std::sin(theta) - yy * std::cos(theta) < 0;
  float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, v[i].position.x);
    x1 = std::max(x1, v[i].position.x);
    y0 = std::min(y0, v[i].position.y);
    y1 = std::max(y1, v[i].position.y);
  }
  SDL_Rect box{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)), 0, 0};
  box.w = static_cast<int>(std::ceil(x1)) - box.x;
  box.h = static_cast<int>(std::ceil(y1)) - box.y;
  SDL_Rect s{static_cast<int>(std::lround(src.origin.x)),
             static_cast<int>(std::lround(src.origin.y)),
             static_cast<int>(std::lround(src.size.width)),
             static_cast<int>(std::lround(src.size.height))};
  // Where inside its box the quad sits matters to a pixel at most, so the key leaves it out.
  const SdlTexture::DerivedKey key{
      1,
      static_cast<int32_t>(std::lround(theta * 1e5)),
      flip,
      static_cast<int32_t>(lx * 16),
      static_cast<int32_t>(ly * 16),
      s.x,
      s.y,
      s.w,
      s.h,
      static_cast<int32_t>(uint32_t(c.r) << 24 | uint32_t(c.g) << 16 | uint32_t(c.b) << 8 | c.a)};
  float cx = v[0].position.x + (xx + yx) / 2 - float(box.x);
  float cy = v[0].position.y + (xy + yy) / 2 - float(box.y);
  const double quarter = theta / (M_PI / 2);
  const long turns = std::lround(quarter);
  const bool quarterTurn =
      std::fabs(quarter - double(turns)) < 1e-4 && std::lround(lx) == s.w && std::lround(ly) == s.h;
  const TurnedCopy turned{s, c, SDL_FRect{cx - lx / 2, cy - ly / 2, lx, ly}, theta * 180 / M_PI,
                          flip};
  SDL_Surface* pixels = picture.surface();
  if (!quarterTurn && drawsTurned(turned) && unencodedArgb(pixels) && unencodedArgb(target_)) {
    // Particles and spinning marks show each angle and size once: they are blended straight onto
    // the frame. A copy is kept only for a turn asked again (a sprite at rest, or several marks
    // turning in step).
    const bool steady = picture.askedAgain(key);
    SDL_Surface* kept = picture.derived(key, kKeptTurns, [&]() -> SDL_Surface* {
      if (!steady) return nullptr;
      SDL_Surface* out =
          SDL_CreateRGBSurfaceWithFormat(0, box.w, box.h, 32, SDL_PIXELFORMAT_ARGB8888);
      if (!out) return nullptr;
      SDL_FillRect(out, nullptr, 0);
      drawTurned(pixels, turned, out, {0, 0}, {0, 0, box.w, box.h}, TurnedOnto::Clear);
      // Used for the second time already: encoded at once, as a kept copy is from its second use.
      SDL_SetSurfaceRLE(out, 1);
      return out;
    });
    if (kept) return blitOntoTarget(kept, nullptr, box);
    SDL_RenderFlush(r_);  // what the renderer still holds was drawn before this picture
    SDL_Rect clip = clips_.empty() ? SDL_Rect{0, 0, target_->w, target_->h} : clips_.back();
    if (!SDL_IntersectRect(&clip, &box, &clip)) return true;
    drawTurned(pixels, turned, target_, {box.x, box.y}, clip, TurnedOnto::Blend);
    return true;
  }
  SDL_Surface* from = picture.derived(key, kKeptTurns, [&]() -> SDL_Surface* {
    SDL_Surface* out =
        SDL_CreateRGBSurfaceWithFormat(0, box.w, box.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    SDL_FillRect(out, nullptr, 0);
    if (quarterTurn) {
      const bool odd = turns % 2 != 0;
      const int rw = odd ? s.h : s.w, rh = odd ? s.w : s.h;
      if (copyQuarterTurned(pixels, s, static_cast<int>((turns % 4 + 4) % 4), flip, c, out,
                            static_cast<int>(std::lround(cx - rw / 2.0f)),
                            static_cast<int>(std::lround(cy - rh / 2.0f))))
        return out;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(out);
    SDL_Texture* t = r ? SDL_CreateTextureFromSurface(r, pixels) : nullptr;
    bool ok = false;
    if (t) {
      // Onto a clear copy the picture's own alpha is what later frames blend with.
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
      SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
      SDL_SetTextureColorMod(t, c.r, c.g, c.b);
      SDL_SetTextureAlphaMod(t, c.a);
      ok = SDL_RenderCopyExF(r, t, &s, &turned.dst, turned.degrees, nullptr,
                             flip ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE) == 0;
      SDL_RenderFlush(r);
      SDL_DestroyTexture(t);
    }
    if (r) SDL_DestroyRenderer(r);
    if (ok) return out;
    SDL_FreeSurface(out);
    return nullptr;
  });
  if (!from) return false;
  return blitOntoTarget(from, nullptr, box);
}

bool SdlRenderer::blitOntoTarget(SDL_Surface* from, const SDL_Rect* src, SDL_Rect dst) {
  // What the renderer still holds queued was drawn before this picture.
  SDL_RenderFlush(r_);
  // The renderer sets the surface's clip for its own commands; ours is the same rectangle.
  SDL_Rect clip = clips_.empty() ? SDL_Rect{0, 0, target_->w, target_->h} : clips_.back();
  if (!SDL_SetClipRect(target_, &clip)) return true;  // clipped away
  return SDL_BlitSurface(from, src, target_, &dst) == 0;
}

bool SdlRenderer::blendOntoTarget(const SDL_Surface& from, const BlendRuns* runs,
                                  const SDL_Rect* src, int x, int y, Color4B tint,
                                  BlendRounding rounding) {
  SDL_RenderFlush(r_);  // what the renderer still holds was drawn before this picture
  const SDL_Rect clip = clips_.empty() ? SDL_Rect{0, 0, target_->w, target_->h} : clips_.back();
  return blendPicture(from, runs, src, *target_, x, y, clip, tint, rounding);
}

bool SdlRenderer::shrinkOntoTarget(const SdlTexture& picture, const SDL_Vertex v[4],
                                   const SDL_Rect& src, Color4B c) {
  const SDL_Surface* pixels = picture.surface();
  // Other cases (a tint, a sheet's frame, a quad leaving the clip) stay with SDL's drawing.
  if (!(c == Color4B{}) || src.x != 0 || src.y != 0 || src.w != pixels->w || src.h != pixels->h ||
      v[3].position.x < 0 || v[3].position.y < 0)
    return false;
  // SDL keeps the pixels from the truncated upper-left corner to the truncated lower-right one.
  const int x = static_cast<int>(v[3].position.x), y = static_cast<int>(v[3].position.y);
  const SDL_Rect to{x, y, static_cast<int>(v[1].position.x) - x,
                    static_cast<int>(v[1].position.y) - y};
  const SDL_Rect clip = clips_.empty() ? SDL_Rect{0, 0, target_->w, target_->h} : clips_.back();
  SDL_Rect inside;
  if (to.w <= 0 || to.h <= 0 || to.w >= src.w || to.h >= src.h ||
      !SDL_IntersectRect(&to, &clip, &inside) || !SDL_RectEquals(&inside, &to) ||
      to.x + to.w > target_->w || to.y + to.h > target_->h)
    return false;
  SDL_RenderFlush(r_);  // what the renderer still holds was drawn before this picture
  return blendShrunk(*pixels, *target_, to);
}

bool SdlRenderer::copyRotated(SDL_Texture* t, const SDL_Vertex v[4], const Rect& src, Color4B c) {
  // Edges of the quad in output pixels: along the texture's rows and towards its top row.
  float xx = v[1].position.x - v[0].position.x, xy = v[1].position.y - v[0].position.y;
  float yx = v[3].position.x - v[0].position.x, yy = v[3].position.y - v[0].position.y;
  float lx = std::hypot(xx, xy), ly = std::hypot(yx, yy);
  if (lx < 1e-3f || ly < 1e-3f) return true;                         // nothing to see
  if (std::fabs(xx * yx + xy * yy) > 1e-3f * lx * ly) return false;  // skewed: triangles
  double theta = std::atan2(xy, xx);
  // Up on the texture after SDL's clockwise turn by theta; the other way round means a mirror.
  bool flip = yx * std::sin(theta) - yy * std::cos(theta) < 0;
  float cx = v[0].position.x + (xx + yx) / 2, cy = v[0].position.y + (xy + yy) / 2;
  SDL_FRect dst{cx - lx / 2, cy - ly / 2, lx, ly};
  SDL_Rect s{static_cast<int>(std::lround(src.origin.x)),
             static_cast<int>(std::lround(src.origin.y)),
             static_cast<int>(std::lround(src.size.width)),
             static_cast<int>(std::lround(src.size.height))};
  SDL_SetTextureColorMod(t, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(t, c.a);
  return SDL_RenderCopyExF(r_, t, &s, &dst, theta * 180 / M_PI, nullptr,
                           flip ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE) == 0;
}

void SdlRenderer::fillRect(const Affine& toWorld, Size size, Color4B color) {
  if (color.a == 0) return;
  Vec2 p0 = view_.toPixels(toWorld.apply({0, 0}));
  Vec2 p1 = view_.toPixels(toWorld.apply({size.width, 0}));
  Vec2 p2 = view_.toPixels(toWorld.apply({size.width, size.height}));
  if (target_ && p0.y == p1.y && p1.x == p2.x) {
    // Upright (dimmers, fades): pixels whose centres lie inside, as the triangle filler picks them.
    auto edge = [](float v) { return static_cast<int>(std::floor(v + 0.5f)); };
    SDL_Rect r{edge(std::min(p0.x, p2.x)), edge(std::min(p0.y, p2.y)), 0, 0};
    r.w = edge(std::max(p0.x, p2.x)) - r.x;
    r.h = edge(std::max(p0.y, p2.y)) - r.y;
    blendOntoTarget(r, color);
    return;
  }
  const float uv[4] = {0, 0, 0, 0};
  quad(nullptr, toWorld, size, uv, color, nullptr);
}

// SDL's blended fill costs about 5 ns a pixel, a window-sized dimmer 5 ms; blendFill a tenth.
void SdlRenderer::blendOntoTarget(SDL_Rect r, Color4B c) {
  SDL_RenderFlush(r_);  // what the renderer still holds was drawn before this fill
  SDL_Rect clip = clips_.empty() ? SDL_Rect{0, 0, target_->w, target_->h} : clips_.back();
  SDL_Rect whole{0, 0, target_->w, target_->h};
  if (!SDL_IntersectRect(&r, &clip, &r) || !SDL_IntersectRect(&r, &whole, &r)) return;
  blendFill(*target_, r, c);
}

void SdlRenderer::pushClip(const Rect& world) {
  Vec2 tl = view_.toPixels({world.minX(), world.maxY()});
  Vec2 br = view_.toPixels({world.maxX(), world.minY()});
  int x0 = static_cast<int>(std::lround(tl.x)), y0 = static_cast<int>(std::lround(tl.y));
  int x1 = static_cast<int>(std::lround(br.x)), y1 = static_cast<int>(std::lround(br.y));
  SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  clips_.push_back(clips_.empty() ? r : intersect(clips_.back(), r));
  applyClip();
}

void SdlRenderer::popClip() {
  // The design-area entry stays: a stray pop must not open the borders.
  if (clips_.size() > 1) clips_.pop_back();
  applyClip();
}

void SdlRenderer::applyClip() {
  if (clips_.empty()) {
    SDL_RenderSetClipRect(r_, nullptr);
    return;
  }
  SDL_Rect r = clips_.back();
  if (r.w <= 0 || r.h <= 0) r = {-2, -2, 1, 1};  // nothing visible; an empty rect would mean "none"
  SDL_RenderSetClipRect(r_, &r);
}

void SdlRenderer::endFrame() {
  SDL_RenderSetClipRect(r_, nullptr);
  SDL_RenderPresent(r_);
  if (target_) SDL_SetClipRect(target_, nullptr);
}

}  // namespace eng
