// Splitting and replacing text; separators and search strings match as plain byte strings.
#include <string>
#include <vector>

#include "shell/Helpers.h"

int g_splitString(const std::string& text, const std::vector<std::string>& separators,
                  std::vector<std::string>& out) {
  if (text.empty() || separators.empty()) return 0;
  size_t p = 0;
  for (;;) {
    size_t best = std::string::npos, bestLen = 0;
    for (const std::string& sep : separators) {
      if (sep.empty()) continue;  // would match everywhere and never advance
      const size_t at = text.find(sep, p);
      if (at < best) {  // strict: on a tie the earlier separator in the list wins
        best = at;
        bestLen = sep.size();
      }
    }
    if (best == std::string::npos) break;
    out.push_back(text.substr(p, best - p));
    p = best + bestLen;
  }
  if (p < text.size()) out.push_back(text.substr(p));
  return static_cast<int>(out.size());
}

void g_replaceStr(std::string& text, std::string find, std::string replacement) {
  if (find.empty()) return;  // an empty pattern would match forever
  size_t pos = 0;
  while (pos < text.size()) {
    pos = text.find(find, pos);
    if (pos == std::string::npos) break;
    text.replace(pos, find.size(), replacement);
    pos += replacement.size();
  }
}
