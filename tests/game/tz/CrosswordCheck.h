// Checks a crossword dictionary the way the crossword layer will read it: shared by the check of
// the built files and the builder's own test.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/PList.h"

namespace tzcheck {

struct SourceIdiom {
  std::string initials;  // of its pinyin, one upper-case letter a character
  int rank = 0;
};
using Source = std::map<std::string, SourceIdiom>;

// An idiom file (chengyu, pinyin, meaning, diangu, rank).
Source readSource(const std::string& idiomsTsv);
// A property-list file through the engine's reader; empty when missing or malformed.
eng::ValueMap readDictionaryFile(const std::string& path);

// The string under `key`, null when there is none.
const std::string* text(const eng::ValueMap& dic, const std::string& key);
// A whole decimal number, -1 otherwise.
int number(const std::string& s);

// Everything wrong with crossword p of `dic`, empty when the layer can build and finish it: keys,
// 4-character terms from `source` with their initials, meanings under 400 bytes, cells inside the
// grid running across or down, shared cells with one character, distinct idioms, connected.
// *idiomCount is its "ciNum", -1 when missing.
std::vector<std::string> crosswordFaults(const eng::ValueMap& dic, int p, const Source& source,
                                         int* idiomCount);

}  // namespace tzcheck
