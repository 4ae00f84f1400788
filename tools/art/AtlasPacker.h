// Packs separate pictures into one sprite sheet and writes the property list that names the frames.
#pragma once
#include <string>
#include <vector>

namespace artkit {

struct AtlasInput {
  std::string frameName;  // name the game asks for, e.g. "e_h_3.png"
  std::string file;       // the rasterized picture
};

struct AtlasRect {
  std::string frameName;
  int x = 0, y = 0, w = 0, h = 0;
};

// Shelf packing, tallest first, `pad` transparent pixels around every frame so that filtering
// never bleeds a neighbour in. Returns false when a frame is wider than `maxWidth`.
bool packShelves(std::vector<AtlasRect>& rects, int maxWidth, int pad, int& outW, int& outH);

// The whole job: reads every input, packs, writes `sheetPng` and `plistPath`. The plist names
// the texture by `textureName` (looked up beside the plist by the engine).
bool buildAtlas(const std::vector<AtlasInput>& inputs, const std::string& plistPath,
                const std::string& sheetPng, const std::string& textureName, int maxWidth);

// The property-list text for packed frames.
std::string atlasPlist(const std::vector<AtlasRect>& rects, const std::string& textureName, int w,
                       int h);

}  // namespace artkit
