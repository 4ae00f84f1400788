// A line of text as runs that each use one font, measured and drawn on a common baseline.
#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <string>
#include <vector>

namespace eng {

struct TextRun {
  std::string text;
  TTF_Font* font = nullptr;
};

// Width in pixels: each run advances the pen by its own measured width, exactly as drawn.
int runsWidth(const std::vector<TextRun>& runs);

// Draws the runs in opaque white onto dst (blended), the line's left edge at x and its baseline
// at baselineY.
void drawRuns(const std::vector<TextRun>& runs, SDL_Surface* dst, int x, int baselineY);

}  // namespace eng
