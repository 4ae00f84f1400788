// Idiom list and the search for an idiom the board can spell.
#include "IdiomBook.h"

#include <fstream>
#include <map>

namespace xxlplayer {

// Takes each character's length from its lead byte: 0xE6 shifted right by 4 is 0xE, so three
// bytes. One malformed sequence discards the whole result, not just that character.
std::vector<std::string> utf8Characters(const std::string& text) {
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size();) {
    auto lead = static_cast<unsigned char>(text[i]);
    size_t len = lead < 0x80           ? 1
                 : (lead >> 5) == 0x6  ? 2
                 : (lead >> 4) == 0xE  ? 3
                 : (lead >> 3) == 0x1E ? 4
                                       : 0;
    // Length 0 marks a byte that cannot start a character. The bounds test must precede the loop
    // below, which reads up to i + len - 1.
    if (len == 0 || i + len > text.size()) return {};
    for (size_t k = 1; k < len; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return {};
    out.push_back(text.substr(i, len));
    i += len;
  }
  return out;
}

bool IdiomBook::load(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read the idiom list " + path;
    return false;
  }
  for (std::string line; std::getline(in, line);) {
    const size_t tab = line.find('\t');
    // Without a second tab, next is npos and the oversized length makes substr run to the end of
    // the line.
    const size_t next = tab == std::string::npos ? tab : line.find('\t', tab + 1);
    add(line.substr(0, tab),
        tab == std::string::npos ? std::string() : line.substr(tab + 1, next - tab - 1));
  }
  if (idioms_.empty()) {
    error = "the idiom list " + path + " holds no four-character idiom";
    return false;
  }
  return true;
}

void IdiomBook::add(const std::string& idiom, const std::string& pinyin) {
  // A carriage return or space left at the end would count as a fifth character and get the idiom
  // rejected.
  std::string s = idiom;
  while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.pop_back();
  auto cs = utf8Characters(s);
  // The size test comes first so that rejected text never enters known_. For a duplicate, the
  // first entry and its pinyin stay.
  if (cs.size() != 4 || !known_.insert(s).second) return;
  if (!pinyin.empty()) pinyin_[s] = pinyin;
  idioms_.push_back(s);
  // chars_ and idioms_ grow together, since findOnBoard uses one index for both.
  chars_.push_back(std::move(cs));
}

std::string IdiomBook::pinyinOf(const std::string& idiom) const {
  auto it = pinyin_.find(idiom);
  return it == pinyin_.end() ? std::string() : it->second;
}

bool IdiomBook::findOnBoard(const std::vector<Tile>& tiles, const std::set<std::string>& ruledOut,
                            Pick& out) const {
  std::map<std::string, std::vector<int>> where;
  for (size_t i = 0; i < tiles.size(); ++i)
    where[tiles[i].character].push_back(static_cast<int>(i));
  for (size_t k = 0; k < idioms_.size(); ++k) {
    if (ruledOut.count(idioms_[k])) continue;
    // A character that occurs twice in the idiom needs two tiles: take them in turn.
    std::map<std::string, size_t> used;
    bool ok = true;
    for (size_t c = 0; c < 4 && ok; ++c) {
      auto it = where.find(chars_[k][c]);
      // n counts the tiles of this character already taken. With tiles 0 and 3 both showing it, a
      // repeat takes 0, then 3; a third use fails.
      size_t& n = used[chars_[k][c]];
      if (it == where.end() || n >= it->second.size()) {
        ok = false;
        break;
      }
      // A failed attempt leaves indices behind, so out is meaningful only when true is returned.
      out.tiles[c] = it->second[n++];
    }
    if (ok) {
      out.idiom = idioms_[k];
      return true;
    }
  }
  return false;
}

}  // namespace xxlplayer
