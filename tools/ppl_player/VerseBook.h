// The verses of each chapter as the game's content database lists them: the player's only
// knowledge of the answers.
#pragma once
#include <string>
#include <vector>

namespace pplplayer {

struct Verse {
  std::string title;
  std::vector<std::vector<std::string>> lines;  // characters of each line, in reading order
};

class VerseBook {
 public:
  static constexpr int kChapters = 4;
  // Reads the chapters from the built content database; false with a reason.
  bool load(const std::string& dbPath, std::string& error);
  const std::vector<Verse>& chapter(int c) const { return chapters_[static_cast<size_t>(c - 1)]; }

 private:
  std::vector<std::vector<Verse>> chapters_;
};

}  // namespace pplplayer
