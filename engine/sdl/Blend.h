// Pictures blended straight onto a software frame: a straight-alpha ARGB picture, optionally
// tinted and faded, drawn onto an ARGB frame with the same arithmetic as SDL's own blits, without
// the tinted or run-length encoded copies those blits need.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/core/Types.h"

namespace eng {

// Where each row of a picture is clear, opaque or translucent, found once, so that a blit skips
// the clear runs, copies the opaque ones and finds a sheet frame's first run without walking
// the rows above it (what makes SDL's encoded blit slow on a big sprite sheet).
class BlendRuns {
 public:
  struct Run {
    int32_t begin, end;  // columns [begin, end) of one row
    bool opaque;         // all alpha 255; otherwise every pixel is translucent or mixed
  };
  explicit BlendRuns(const SDL_Surface& picture);
  // The non-clear runs of row y, left to right.
  const Run* rowBegin(int y) const { return runs_.data() + rowStart_[static_cast<size_t>(y)]; }
  const Run* rowEnd(int y) const { return runs_.data() + rowStart_[static_cast<size_t>(y) + 1]; }
  int height() const { return static_cast<int>(rowStart_.size()) - 1; }

 private:
  std::vector<uint32_t> rowStart_;  // index of each row's first run, and one past the last row
  std::vector<Run> runs_;
};

// Which of SDL's two blits of a blended picture the result matches, to the last bit: its plain
// per-pixel blit (a picture's first drawing at a tint) or its run-length encoded one (each later
// drawing, once the copy was encoded). They round differently, so frames and shots stay exactly
// as they were by choosing the one SDL would have taken.
enum class BlendRounding { Unencoded, Encoded };

// The arithmetic of one pixel, for drawing that goes a pixel at a time (turned pictures).
namespace blend {

// x / 255 rounded down, exact for every product of two channels.
inline uint32_t div255(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

// One picture pixel p of alpha a (1..254, the tint already applied) onto frame pixel d.
template <BlendRounding R>
inline uint32_t mix(uint32_t p, uint32_t a, uint32_t d) {
  if constexpr (R == BlendRounding::Encoded) {
    // d + (p - d) * a / 256 per channel, two channels a word; the frame turns opaque.
    uint32_t rb = d & 0xFF00FFu, g = d & 0xFF00u;
    rb = (rb + (((p & 0xFF00FFu) - rb) * a >> 8)) & 0xFF00FFu;
    g = (g + (((p & 0xFF00u) - g) * a >> 8)) & 0xFF00u;
    return 0xFF000000u | rb | g;
  } else {
    // p * a / 256 + d * (255 - a) / 256 per channel, each rounded down; the picture counts as
    // opaque in the alpha channel.
    const uint32_t ia = 255 - a;
    const uint32_t rb =
        ((p & 0xFF00FFu) * a >> 8 & 0xFF00FFu) + ((d & 0xFF00FFu) * ia >> 8 & 0xFF00FFu);
    const uint32_t ag = (((p >> 8 & 0xFFu) | 0xFF0000u) * a >> 8 & 0xFF00FFu) +
                        ((d >> 8 & 0xFF00FFu) * ia >> 8 & 0xFF00FFu);
    return rb | ag << 8;
  }
}

}  // namespace blend

// Blends the `from` rectangle of `picture` (null: all of it) onto `frame` with its top-left corner
// at (x, y), clipped to `clip` and the frame, the way SDL_BlitSurface does with a copy of the
// picture modulated by `tint` (each channel times the tint's over 255, rounded down) blended onto
// the frame. `runs` are the picture's (or null). Both surfaces must be unencoded ARGB8888; false
// (nothing drawn) when they are not.
bool blendPicture(const SDL_Surface& picture, const BlendRuns* runs, const SDL_Rect* from,
                  SDL_Surface& frame, int x, int y, const SDL_Rect& clip, Color4B tint,
                  BlendRounding rounding);

// Blends the whole of `picture` shrunk to the rectangle `to` (inside the frame, smaller than the
// picture both ways) onto `frame` as SDL's software renderer draws an untinted textured quad of
// that size: frame pixel (i, j) of `to` samples picture column (2i + 1)(w - 1) / 2to.w, rounded
// down, and the row likewise; the sample is multiplied by its alpha over 255 (rounded down) and
// added to the frame times (255 - alpha) / 255, alpha channel included. False (nothing drawn)
// unless both are unencoded ARGB8888.
bool blendShrunk(const SDL_Surface& picture, SDL_Surface& frame, const SDL_Rect& to);

// Blends `colour` by its alpha over the rectangle `r` of `frame` (already inside it), each channel
// becoming v / 255 with v = frame * (255 - alpha) + colour * alpha, computed as
// (v + v / 256 + 128) / 256; the frame stays opaque. False unless the frame is unencoded ARGB8888.
bool blendFill(SDL_Surface& frame, const SDL_Rect& r, Color4B colour);

}  // namespace eng
