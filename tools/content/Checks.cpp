// Content checks shared by the builders.
#include "Checks.h"

#include <charconv>

namespace content {

// Checks strings by their bytes and reports bad input through the return value; a three-byte
// character is a lead byte 1110xxxx followed by two bytes 10xxxxxx.
bool allThreeByteChars(const std::string& s) {
  if (s.empty() || s.size() % 3 != 0) return false;
  for (size_t i = 0; i < s.size(); i += 3) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    const auto b1 = static_cast<unsigned char>(s[i + 1]);
    const auto b2 = static_cast<unsigned char>(s[i + 2]);
    if ((b0 & 0xF0) != 0xE0 || (b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80) return false;
  }
  return true;
}

bool isIdiom(const std::string& s) { return s.size() == 12 && allThreeByteChars(s); }

std::optional<long long> parseNumber(const std::string& s) {
  long long v = 0;
  const char* end = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(s.data(), end, v);
  // Rejects overflow and leftovers such as "12a"; from_chars accepts a minus sign but no plus or
  // leading space.
  if (ec != std::errc() || ptr != end || s.empty()) return std::nullopt;
  return v;
}

}  // namespace content
