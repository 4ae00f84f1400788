// ShiCi: the verse record and the repair of malformed verse rows.
#include "ppl/ShiCi.h"

#include <iostream>

#include "data/DBUtil.h"
#include "shell/Helpers.h"

namespace ppl {

namespace {
// Length of the UTF-8 sequence that starts with byte b; 0 for a byte that can't start one.
int sequenceLength(unsigned char b) {
  // The leading bits give the length: 0xE5 & 0xF0 is 0xE0, so 3. A continuation byte such as 0x80
  // matches no test and gives 0.
  if (b < 0x80) return 1;
  if ((b & 0xE0) == 0xC0) return 2;
  if ((b & 0xF0) == 0xE0) return 3;
  if ((b & 0xF8) == 0xF0) return 4;
  return 0;
}

// The whole 3-byte characters of `line`; `broken` is set when anything else was in it.
std::vector<std::string> wholeZi(const std::string& line, bool& broken) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < line.size()) {
    const int len = sequenceLength(static_cast<unsigned char>(line[i]));
    // The length test must come before the loop, which reads the next two bytes only while ok
    // holds. A character cut off at the end is therefore rejected without reading past the line.
    bool ok = len == 3 && i + 3 <= line.size();
    for (int k = 1; ok && k < 3; ++k) ok = (static_cast<unsigned char>(line[i + k]) & 0xC0) == 0x80;
    if (ok) {
      out.push_back(line.substr(i, 3));
      i += 3;
    } else {
      // Skips a single byte and tries again, so the next whole character is still found. The flag
      // is never reset here, which lets parseRow collect damage over several lines.
      broken = true;
      ++i;
    }
  }
  return out;
}
}  // namespace

std::vector<std::string> splitZi(const std::string& line) {
  bool broken = false;
  return wholeZi(line, broken);
}

}  // namespace ppl

void ShiCi::parseTiMu(PassPara para) {
  const int index = para.pass - 1;
  if (index < 0 || index >= static_cast<int>(DBUtil::m_poemTableData.size())) return;
  parseRow(DBUtil::m_poemTableData[index]);
}

void ShiCi::parseRow(const PoemTableRow& row) {
  // poemRow keeps the content as it came; only lines holds the repaired text.
  poemRow = row;
  title = row.title;
  author = row.author;
  explain = row.explain;
  std::vector<std::string> raw;
  g_splitString(row.content, {"|"}, raw);

  bool broken = false, tooLong = false;
  lines.clear();
  for (const std::string& line : raw) {
    // Stops before the extra line is examined, so bad bytes in dropped lines don't set broken.
    if (static_cast<int>(lines.size()) == ppl::kMaxLines) break;
    std::vector<std::string> zi = ppl::wholeZi(line, broken);
    if (static_cast<int>(zi.size()) > ppl::kMaxLineZi) {
      // The limit counts characters, so 9 of them make a line of 27 bytes.
      tooLong = true;
      zi.resize(ppl::kMaxLineZi);
    }
    std::string kept;
    for (const std::string& z : zi) kept += z;
    // A line left without whole characters is still added and takes up a board row.
    lines.push_back(kept);
  }
  const bool tooMany = static_cast<int>(raw.size()) > ppl::kMaxLines;
  lineCount = static_cast<int>(lines.size());
  if (broken || tooLong || tooMany) {
    std::cerr << "ppl: verse \"" << title << "\" is malformed (";
    // sep stays empty until a first reason is printed, so only later reasons get a semicolon
    // before them.
    const char* sep = "";
    if (tooMany)
      std::cerr << raw.size() << " lines, the board holds " << ppl::kMaxLines, sep = "; ";
    if (tooLong)
      std::cerr << sep << "a line longer than " << ppl::kMaxLineZi << " characters", sep = "; ";
    if (broken) std::cerr << sep << "bytes that are not whole 3-byte characters";
    std::cerr << "); played with what is whole and fits\n";
  }
}

int ShiCi::getLargestColNum() const {
  int most = 0;
  for (const std::string& l : lines) most = std::max(most, static_cast<int>(l.size() / 3));
  return most;
}
