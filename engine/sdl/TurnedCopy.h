// A picture turned by any angle, scaled and tinted, computed pixel by pixel the way SDL's software
// renderer makes a rotated copy (the rectangle scaled by nearest sampling with the tint applied,
// then turned about its centre by nearest sampling, its colours weighted by their alpha), but
// without a renderer, a texture or the half-dozen surfaces SDL makes for every copy.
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

// Whether drawTurned draws `t`: SDL takes a different road for whole quarter turns.
bool drawsTurned(const TurnedCopy& t);

// Writes the turned copy into `out` (ARGB8888) within its clip rectangle, onto pixels the caller
// has cleared to 0; only the pixels the copy covers are written. `picture` is ARGB8888 and not
// run-length encoded. Returns the rectangle of `out` written to (empty when nothing is).
SDL_Rect drawTurned(const SDL_Surface* picture, const TurnedCopy& t, SDL_Surface* out);

}  // namespace eng
