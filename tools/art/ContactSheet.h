// Contact sheets: many pictures scaled into a grid with their names, for reviewing the art.
#pragma once
#include <string>
#include <vector>

namespace artkit {

// Each picture is fitted into a cellW x cellH box over a checkerboard (so transparency shows),
// with its file name below; `fontFile` empty leaves out the names.
bool buildContactSheet(const std::vector<std::string>& files, int cols, int cellW, int cellH,
                       const std::string& fontFile, int faceIndex, const std::string& outPng);

}  // namespace artkit
