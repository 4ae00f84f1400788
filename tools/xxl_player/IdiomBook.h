// What the player knows of idioms: a list of four-character idioms, and how to find one that the
// tiles on a board can spell.
#pragma once
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace xxlplayer {

// A tile as the board shows it.
struct Tile {
  int tag = -1;
  std::string character;  // one UTF-8 character
  float x = 0, y = 0;     // where to tap
};

// Splits UTF-8 text into characters; empty when the text is not well-formed UTF-8.
std::vector<std::string> utf8Characters(const std::string& text);

class IdiomBook {
 public:
  // Reads the first tab-separated field of each line; fields that are not four characters (a
  // heading, a blank line) are skipped. False when the file cannot be read.
  bool load(const std::string& path, std::string& error);
  void add(const std::string& idiom, const std::string& pinyin = {});
  size_t size() const { return idioms_.size(); }
  // The second field of the idiom's line (its pinyin in the game's idiom list), or "".
  std::string pinyinOf(const std::string& idiom) const;

  struct Pick {
    std::string idiom;
    std::array<int, 4> tiles{};  // indices into the tiles given, in reading order
  };
  // The first idiom of the book, not in `ruledOut`, whose four characters stand on four distinct
  // tiles; false when there is none.
  bool findOnBoard(const std::vector<Tile>& tiles, const std::set<std::string>& ruledOut,
                   Pick& out) const;

 private:
  std::vector<std::vector<std::string>> chars_;  // each idiom split into its four characters
  std::vector<std::string> idioms_;
  std::set<std::string> known_;
  std::map<std::string, std::string> pinyin_;
};

}  // namespace xxlplayer
