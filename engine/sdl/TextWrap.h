// Line breaking of UTF-8 text by measured width, independent of any font library.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace eng {

// Breaks `text` at '\n' and, when wrapWidth > 0, before the token that would make a line wider
// than wrapWidth. Tokens: Latin words (break at spaces), single Chinese characters (break
// anywhere), with closing punctuation kept on the line of the character before it and opening
// punctuation with the one after. A token wider than the whole width is split between characters.
// Spaces where a line breaks are dropped.
std::vector<std::string> wrapText(const std::string& text, float wrapWidth,
                                  const std::function<float(const std::string&)>& measure);

}  // namespace eng
