// Content checks shared by the builders.
#include "Checks.h"

#include <charconv>
#include <cstdio>
#include <fstream>

namespace content {

bool allThreeByteChars(const std::string& s) {
  // Empty text is refused here, so callers need no separate check for a missing value.
  if (s.empty() || s.size() % 3 != 0) return false;
  for (size_t i = 0; i < s.size(); i += 3) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    const auto b1 = static_cast<unsigned char>(s[i + 1]);
    const auto b2 = static_cast<unsigned char>(s[i + 2]);
    // The lead byte must look like 1110xxxx and the next two like 10xxxxxx.
    if ((b0 & 0xF0) != 0xE0 || (b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80) return false;
  }
  return true;
}

// Twelve bytes make four characters, so readIdioms can cut them out with substr(3 * k, 3).
bool isIdiom(const std::string& s) { return s.size() == 12 && allThreeByteChars(s); }

bool writeReplacing(const std::string& path, const std::string& text) {
  const std::string tmp = path + ".tmp";
  std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  // Closing first flushes the buffer, so a late write error shows in the stream before the rename
  // replaces the old file.
  if (!out || std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::fprintf(stderr, "%s: cannot write the file\n", path.c_str());
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

std::optional<long long> parseNumber(const std::string& s) {
  long long v = 0;
  const char* end = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(s.data(), end, v);
  // "12a" stops short of the end and an overflow sets ec; a leading '+' or space is refused too.
  if (ec != std::errc() || ptr != end || s.empty()) return std::nullopt;
  return v;
}

}  // namespace content
