// A composed frame shown at another size on a window surface that has no GPU behind it, one changed
// part at a time.
#pragma once
#include <SDL.h>

namespace eng {

// Writes the `part` rectangle of `to` (inside it) as the whole of `frame` stretched bilinearly
// over `shown` would have it there, so that parts drawn at different times meet without a seam.
// Weights are in 1/256, each channel of a blend is (p * (256 - w) + q * w) >> 8, the rows blended
// first and then the columns, and the result is opaque. Both surfaces are 32-bit with the same
// channel order; frames under 2 × 2 pixels draw nothing.
void stretchPart(const SDL_Surface& frame, SDL_Surface& to, const SDL_Rect& shown,
                 const SDL_Rect& part);

// The same, one pixel at a time: the reference stretchPart matches to the bit, and what it is on
// a build without SSE2 (or with PELNOR_PLAIN_STRETCH defined).
void stretchPartPlain(const SDL_Surface& frame, SDL_Surface& to, const SDL_Rect& shown,
                      const SDL_Rect& part);

}  // namespace eng
