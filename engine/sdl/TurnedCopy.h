// A picture turned by any angle, scaled and tinted, computed pixel by pixel the way SDL's software
// renderer makes a rotated copy (the rectangle scaled by nearest sampling with the tint applied,
// then turned about its centre by nearest sampling), but without a renderer, a texture or the
// half-dozen surfaces SDL makes for every copy.
#pragma once
#include <SDL.h>

#include "engine/core/Types.h"

namespace eng {

struct TurnedCopy {
  SDL_Rect src;    // the rectangle of the picture
  Color4B tint;    // multiplies colour and alpha
  SDL_FRect dst;   // the upright rectangle before turning, in the output's pixels
  double degrees;  // clockwise about the centre of `dst`
  bool flip;       // mirrored top to bottom before turning
};

// Whether drawTurned draws `t`: SDL takes a different road for whole quarter turns, and sizes and
// places far off any screen are left to it.
bool drawsTurned(const TurnedCopy& t);

enum class TurnedOnto {
  Clear,  // pixels the caller has cleared to 0: the copy is written as it is
  Blend,  // a frame: blended, to the last bit as SDL blits a copy made on a clear surface
};

// Draws the turned copy onto `out` (ARGB8888, not run-length encoded) with the copy's own pixel
// (0, 0) at `origin`, within `clip`; only the pixels the copy covers are touched. `picture` is
// ARGB8888 and not run-length encoded. Returns the rectangle of `out` drawn over (empty when
// nothing is).
SDL_Rect drawTurned(const SDL_Surface* picture, const TurnedCopy& t, SDL_Surface* out,
                    SDL_Point origin, SDL_Rect clip, TurnedOnto onto);

}  // namespace eng
