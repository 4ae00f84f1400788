// FrameChanges: noting a frame's drawings and comparing two frames.
#include "engine/sdl/FrameChanges.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace eng {

namespace {

// FNV-1a over 64-bit words: cheap, and a collision costs at most one stale frame.
struct Hash {
  uint64_t h = 1469598103934665603ull;
  // The value goes in a byte at a time, lowest first, and each step depends on the hash so far, so
  // the order of the add calls is part of the key.
  void add(uint64_t v) {
    for (int i = 0; i < 8; ++i) {
      h ^= (v >> (8 * i)) & 0xFF;
      h *= 1099511628211ull;
    }
  }
  // Floats count by their bits, so 0.0 and -0.0 give different keys though they compare equal;
  // that costs a needless redraw, not a missed one.
  void add(float f) {
    // memcpy rather than std::bit_cast, which Emscripten's libc++ 13 lacks; compilers make both
    // the same move.
    uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    add(static_cast<uint64_t>(bits));
  }
  void add(const Affine& m) {
    for (float f : {m.a, m.b, m.c, m.d, m.tx, m.ty}) add(f);
  }
  void add(Color4B c) {
    add(static_cast<uint64_t>(c.r) | uint64_t(c.g) << 8 | uint64_t(c.b) << 16 |
        uint64_t(c.a) << 24);
  }
  void add(const Rect& r) {
    for (float f : {r.origin.x, r.origin.y, r.size.width, r.size.height}) add(f);
  }
};

// Without overlap the result has zero size, which callers test for. Edges that only touch count as
// apart: spans 0..10 and 10..20 give x0 = x1 = 10, hence empty.
Rect intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
  const float x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
  return x1 > x0 && y1 > y0 ? Rect(x0, y0, x1 - x0, y1 - y0) : Rect(x0, y0, 0, 0);
}

}  // namespace

// The bottom clip is the whole design area. note() and pushClip() read clips_.back(), so this has
// to run before either.
void FrameRecorder::beginFrame() {
  drawings_.clear();
  clips_.assign(1, Rect(0, 0, design_.width, design_.height));
}

// True means only that the drawing was handled here: one clipped away entirely also returns true,
// with an empty box and no key, and note() must drop it.
bool FrameRecorder::snapped(Drawing& d) const {
  const Affine& m = d.toWorld;
  if (!snapUpright_ || !d.texture || m.b != 0 || m.c != 0 || m.a <= 0 || m.d <= 0) return false;
  const float w = m.a * d.size.width, h = m.d * d.size.height;
  const float sw = std::round(d.src.size.width), sh = std::round(d.src.size.height);
  if (std::fabs(w - sw) > 0.01f || std::fabs(h - sh) > 0.01f) return false;
  // Its top-left corner in frame pixels (rows from the top), as the renderer rounds it.
  const float x = std::floor(m.tx + 0.5f);
  // With design height 1280, a picture 50 high at ty 100.3 gives floor(1280 - 150.3 + 0.5) = 1130,
  // and so does ty 100.4; the box below turns that row back into design points, 1280 - 1130 - 50 =
  // 100.
  const float y = std::floor(design_.height - (m.d * d.size.height + m.ty) + 0.5f);
  d.clip = clips_.back();
  d.box = intersect(Rect(x, design_.height - y - sh, sw, sh), d.clip);
  if (d.box.size.width <= 0 || d.box.size.height <= 0) return true;
  Hash h2;
  // A leading tag sets these keys apart from those of note(), which start with the texture's
  // serial. The rounded x and y stand in for toWorld, so a move within one pixel leaves the key as
  // it was.
  h2.add(uint64_t{3});
  h2.add(d.texture->serial());
  h2.add(d.src);
  h2.add(x);
  h2.add(y);
  h2.add(d.colour);
  h2.add(d.clip);
  d.key = h2.h;
  return true;
}

void FrameRecorder::note(Drawing d) {
  if (snapped(d)) {
    if (d.box.size.width > 0 && d.box.size.height > 0) drawings_.push_back(d);
    return;
  }
  // A turned or skewed drawing is covered by the upright box around its four transformed corners,
  // which may be larger than what it paints.
  const Vec2 corners[4] = {d.toWorld.apply({0, 0}), d.toWorld.apply({d.size.width, 0}),
                           d.toWorld.apply({d.size.width, d.size.height}),
                           d.toWorld.apply({0, d.size.height})};
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (const Vec2& p : corners) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  d.clip = clips_.back();
  d.box = intersect(Rect(x0, y0, x1 - x0, y1 - y0), d.clip);
  if (d.box.size.width <= 0 || d.box.size.height <= 0) return;  // draws nothing
  Hash h;
  h.add(d.texture ? d.texture->serial() : 0);
  h.add(d.src);
  h.add(d.toWorld);
  h.add(d.size.width);
  h.add(d.size.height);
  h.add(d.colour);
  // The clip is part of the key, so a changed clip marks the drawing as changed even where its box
  // stays the same.
  h.add(d.clip);
  d.key = h.h;
  drawings_.push_back(d);
}

void FrameRecorder::drawTexture(const Texture& tex, const Rect& src, const Affine& toWorld,
                                Size size, Color4B modulate) {
  if (modulate.a == 0 || tex.width() <= 0 || tex.height() <= 0) return;
  // Key, box and clip are left blank here; note() fills them in.
  note({0, {}, &tex, src, toWorld, size, modulate, {}});
}

void FrameRecorder::fillRect(const Affine& toWorld, Size size, Color4B color) {
  if (color.a == 0) return;
  note({0, {}, nullptr, {}, toWorld, size, color, {}});
}

void FrameRecorder::replay(const std::vector<Drawing>& drawings, Renderer& r,
                           const Rect* within) const {
  const Rect whole(0, 0, design_.width, design_.height);
  for (const Drawing& d : drawings) {
    if (within) {
      const Rect meet = intersect(d.box, *within);
      if (meet.size.width <= 0 || meet.size.height <= 0) continue;
    }
    const bool clipped = !(d.clip == whole);
    // d.clip is already the intersection of the clips that were nested when it was noted, so one
    // push and one pop per drawing restore it.
    if (clipped) r.pushClip(d.clip);
    if (d.texture)
      r.drawTexture(*d.texture, d.src, d.toWorld, d.size, d.colour);
    else
      r.fillRect(d.toWorld, d.size, d.colour);
    if (clipped) r.popClip();
  }
}

void FrameRecorder::pushClip(const Rect& world) {
  // A clip outside the current one leaves a zero-size entry, and note() then drops what is drawn
  // under it.
  clips_.push_back(intersect(clips_.back(), world));
}

void FrameRecorder::popClip() {
  // The bottom entry stays, so a surplus pop does nothing and clips_.back() remains valid.
  if (clips_.size() > 1) clips_.pop_back();
}

std::vector<Rect> changedBoxes(const std::vector<FrameRecorder::Drawing>& before,
                               const std::vector<FrameRecorder::Drawing>& after) {
  std::vector<Rect> out;
  if (before.size() == after.size()) {
    // Matched by position: the usual frame, where a few things moved or changed colour.
    for (size_t i = 0; i < before.size(); ++i) {
      if (before[i] == after[i]) continue;
      // Both boxes are needed: the old one to uncover what lay beneath, the new one to paint the
      // drawing where it is now.
      out.push_back(before[i].box);
      out.push_back(after[i].box);
    }
    return out;
  }
  // Something came or went: what lies between the common start and the common end changed.
  size_t head = 0;
  while (head < before.size() && head < after.size() && before[head] == after[head]) ++head;
  size_t tail = 0;
  // The tail stops where the head ended, so no drawing is matched twice and the subtractions below
  // can't pass the head. From A B to A B B the head is 2 and the tail 0, which leaves just the
  // last B's box.
  while (tail < before.size() - head && tail < after.size() - head &&
         before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
    ++tail;
  for (size_t i = head; i < before.size() - tail; ++i) out.push_back(before[i].box);
  for (size_t i = head; i < after.size() - tail; ++i) out.push_back(after[i].box);
  return out;
}

}  // namespace eng
