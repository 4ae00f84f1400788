// Text helpers the games' models and screens share; they need nothing but the standard library.
#pragma once
#include <string>
#include <vector>

// Appends the pieces of `text` cut at any of `separators`; returns the output size
// (0 and nothing appended when text or separators are empty).
int g_splitString(const std::string& text, const std::vector<std::string>& separators,
                  std::vector<std::string>& out);
// Replaces every occurrence; the inserted text is never searched again.
void g_replaceStr(std::string& text, std::string find, std::string replacement);
