// Sprite-sheet packing and the frame property list.
#include "AtlasPacker.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "Surface.h"

namespace artkit {

// Packs pictures row by row into one sheet and describes the result as property-list text.
// buildAtlas loads all the pictures, has packShelves give each rectangle its position, then copies
// the pixels and writes both files. Packing sorts pointers rather than the rectangles, so the list
// keeps its input order and entry i still belongs to picture i. The sheet size is set only when
// packing succeeds.
bool packShelves(std::vector<AtlasRect>& rects, int maxWidth, int pad, int& outW, int& outH) {
  std::vector<AtlasRect*> order;
  for (auto& r : rects) order.push_back(&r);
  std::stable_sort(order.begin(), order.end(),
                   [](const AtlasRect* a, const AtlasRect* b) { return a->h > b->h; });
  int x = pad, y = pad, shelfH = 0, usedW = 0;
  for (AtlasRect* r : order) {
    // Padding is needed on both sides: with a 512 px sheet and pad 2, the widest frame accepted is
    // 508 px. This also ensures that a frame fits once it starts a new row.
    if (r->w + 2 * pad > maxWidth) {
      std::fprintf(stderr, "artkit: frame %s (%d px) is wider than the sheet (%d px)\n",
                   r->frameName.c_str(), r->w, maxWidth);
      return false;
    }
    // With maxWidth 100, pad 2 and three 40 x 30 frames, x goes 2, 44, 86; the third would end at
    // 128, so it moves to x 2, y 34.
    if (x + r->w + pad > maxWidth) {
      x = pad;
      y += shelfH + pad;
      shelfH = 0;
    }
    r->x = x;
    r->y = y;
    x += r->w + pad;
    shelfH = std::max(shelfH, r->h);
    usedW = std::max(usedW, x);
  }
  // x already includes the pad after the last frame, so the width has its right margin; the height
  // adds its own.
  outW = usedW;
  outH = y + shelfH + pad;
  return true;
}

static std::string xmlEscape(const std::string& s) {
  std::string o;
  for (char c : s) {
    // Working on one source character at a time keeps the ampersands of inserted entities from
    // being escaped again.
    if (c == '&') o += "&amp;";
    else if (c == '<') o += "&lt;";
    else if (c == '>') o += "&gt;";
    else o += c;
  }
  return o;
}

std::string atlasPlist(const std::vector<AtlasRect>& rects, const std::string& textureName, int w,
                       int h) {
  std::ostringstream o;
  o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    << "<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n";
  for (const auto& r : rects) {
    o << "    <key>" << xmlEscape(r.frameName) << "</key>\n    <dict>\n"
      << "      <key>frame</key>\n      <string>{{" << r.x << "," << r.y << "},{" << r.w << ","
      << r.h << "}}</string>\n"
      << "      <key>rotated</key>\n      <false/>\n"
      << "      <key>sourceSize</key>\n      <string>{" << r.w << "," << r.h << "}</string>\n"
      << "    </dict>\n";
  }
  o << "  </dict>\n  <key>metadata</key>\n  <dict>\n"
    << "    <key>textureFileName</key>\n    <string>" << xmlEscape(textureName) << "</string>\n"
    << "    <key>size</key>\n    <string>{" << w << "," << h << "}</string>\n"
    << "  </dict>\n</dict>\n</plist>\n";
  return o.str();
}

bool buildAtlas(const std::vector<AtlasInput>& inputs, const std::string& plistPath,
                const std::string& sheetPng, const std::string& textureName, int maxWidth) {
  std::vector<SurfacePtr> pics;
  std::vector<AtlasRect> rects;
  for (const auto& in : inputs) {
    SurfacePtr s = loadRgba(in.file);
    if (!s) return false;
    // The position stays 0,0 until packShelves fills it in.
    rects.push_back({in.frameName, 0, 0, s->w, s->h});
    pics.push_back(std::move(s));
  }
  int w = 0, h = 0;
  if (!packShelves(rects, maxWidth, 2, w, h)) return false;
  SurfacePtr sheet = makeSurface(w, h);
  for (size_t i = 0; i < pics.size(); ++i) copyInto(sheet.get(), pics[i].get(), rects[i].x, rects[i].y);
  if (!savePng(sheet.get(), sheetPng)) return false;
  // Opening an ofstream does not create directories.
  makeParentDir(plistPath);
  std::ofstream out(plistPath, std::ios::binary);
  out << atlasPlist(rects, textureName, w, h);
  if (!out) {
    std::fprintf(stderr, "artkit: cannot write %s\n", plistPath.c_str());
    return false;
  }
  return true;
}

}  // namespace artkit
