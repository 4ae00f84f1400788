// The crossword files through the engine's property-list reader: positions and initials of every
// idiom, one accepted letter per cell.
#include "Answers.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "engine/core/PList.h"

namespace tzplayer {

namespace {

std::string text(const eng::ValueMap& m, const std::string& key) {
  auto it = m.find(key);
  return it == m.end() ? std::string() : it->second.asString();
}

// A separator at the end adds no empty part: "1,2;3,4;" gives two parts, and an empty string gives
// none.
std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::stringstream in(s);
  for (std::string part; std::getline(in, part, sep);) out.push_back(part);
  return out;
}

}  // namespace

bool Answers::load(const std::string& assetDir, std::string& error) {
  for (int file = 1; file <= 2; ++file) {
    const std::string path = assetDir + "/tz/dicData" + std::to_string(file) + ".xml";
    std::ifstream in(path, std::ios::binary);
    std::ostringstream xml;
    xml << in.rdbuf();
    const eng::ValueMap dic = eng::plist::parseDictionary(xml.str(), path);
    if (dic.empty()) {
      error = "cannot read the crosswords in " + path;
      return false;
    }
    // File 1 holds crosswords 1 to 100, file 2 those from 101 to 200; the keys carry this running
    // number, not one that restarts in each file.
    for (int p = file * 100 - 99; p <= file * 100; ++p) {
      CrosswordAnswer& a = crosswords_[p];
      // A missing count reads as an empty string, which atoi turns into 0; the loop is then
      // skipped and the check after it rejects the crossword.
      a.idioms = std::atoi(text(dic, "ciNum" + std::to_string(p)).c_str());
      for (int n = 1; n <= a.idioms; ++n) {
        const std::string suffix = std::to_string(p) + "_" + std::to_string(n);
        const std::string sm = text(dic, "sm" + suffix);
        a.terms.push_back({text(dic, "term" + suffix), sm});
        const std::vector<std::string> pos = split(text(dic, "pos" + suffix), ';');
        // The i-th position belongs to the i-th initial. With positions "3,5;4,5" and initials
        // "ab", column 3 of row 5 takes a and column 4 takes b; the shorter of the two lists ends
        // the pairing.
        for (size_t i = 0; i < pos.size() && i < sm.size(); ++i) {
          // Where two idioms cross, emplace keeps the letter of the one read first, so a shared
          // cell has one answer even if the crossing idiom lists another.
          const std::vector<std::string> xy = split(pos[i], ',');
          if (xy.size() == 2)
            a.letters.emplace(std::make_pair(std::stoi(xy[0]), std::stoi(xy[1])), sm[i]);
        }
      }
      if (a.idioms <= 0 || a.letters.empty()) {
        error = "crossword " + std::to_string(p) + " in " + path + " has no idioms";
        return false;
      }
    }
  }
  return true;
}

const CrosswordAnswer& Answers::crossword(int p) const {
  // Static, so that the reference returned for an unknown number stays valid after the call.
  static const CrosswordAnswer none;
  auto it = crosswords_.find(p);
  return it == crosswords_.end() ? none : it->second;
}

}  // namespace tzplayer
