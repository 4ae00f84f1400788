// What the player knows beforehand: the built crossword files, read as the answers to every cell.
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tzplayer {

struct CrosswordAnswer {
  int idioms = 0;
  std::map<std::pair<int, int>, char> letters;  // grid column and row to an accepted letter
  std::vector<std::pair<std::string, std::string>> terms;  // each idiom and its initials
};

class Answers {
 public:
  // Reads tz/dicData1.xml and tz/dicData2.xml of the asset tree; false with a reason.
  bool load(const std::string& assetDir, std::string& error);
  // Crossword p (1 to 200); an empty one for any other number.
  const CrosswordAnswer& crossword(int p) const;

 private:
  std::map<int, CrosswordAnswer> crosswords_;
};

}  // namespace tzplayer
