// WindowPath: telling a CPU-rasterising GL from a real GPU by the names it reports.
#include "engine/sdl/WindowPath.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace eng {

namespace {
bool containsNoCase(std::string_view hay, std::string_view needle) {
  auto lower = [](std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
  };
  return lower(hay).find(lower(needle)) != std::string::npos;
}
}  // namespace

WindowPath chooseWindowPath(const OfferedRenderer& offered) {
  if (offered.software || offered.name == "software") return WindowPath::Software;
  if (offered.driverForced) return WindowPath::Accelerated;
  // "Software Rasterizer" is how the classic swrast driver names itself.
  static constexpr std::array<std::string_view, 4> kCpuRasterisers = {
      "llvmpipe", "softpipe", "swrast", "software rasterizer"};
  for (std::string_view r : kCpuRasterisers)
    if (containsNoCase(offered.glRenderer, r)) return WindowPath::Software;
  return WindowPath::Accelerated;
}

}  // namespace eng
