// runsWidth, drawRuns: the measuring and drawing of one line must agree, so both step the pen by
// the same per-run width.
#include "engine/sdl/TextRuns.h"

namespace eng {

namespace {

int runWidth(const TextRun& r) {
  int w = 0, h = 0;
  if (!r.font || r.text.empty() || TTF_SizeUTF8(r.font, r.text.c_str(), &w, &h) != 0) return 0;
  return w;
}

}  // namespace

int runsWidth(const std::vector<TextRun>& runs) {
  int w = 0;
  for (const auto& r : runs) w += runWidth(r);
  return w;
}

void drawRuns(const std::vector<TextRun>& runs, SDL_Surface* dst, int x, int baselineY) {
  for (const auto& r : runs) {
    int w = runWidth(r);
    if (w <= 0) continue;
    SDL_Surface* s = TTF_RenderUTF8_Blended(r.font, r.text.c_str(), SDL_Color{255, 255, 255, 255});
    if (s) {
      // A rendered run has its baseline one ascent below its top edge.
      SDL_Rect at{x, baselineY - TTF_FontAscent(r.font), s->w, s->h};
      SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
      SDL_BlitSurface(s, nullptr, dst, &at);
      SDL_FreeSurface(s);
    }
    x += w;
  }
}

}  // namespace eng
