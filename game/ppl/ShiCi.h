// ShiCi: the verse of one PPL pass, read from the chapter's loaded verse rows and cut into lines.
#pragma once
#include <string>
#include <vector>

#include "data/TableRows.h"
#include "shell/PassPara.h"

namespace ppl {
constexpr int kMaxLineZi = 9;  // characters a board row holds
constexpr int kMaxLines = 8;   // rows the board holds

// The whole 3-byte characters of a line, in order.
std::vector<std::string> splitZi(const std::string& line);
}  // namespace ppl

class ShiCi {
 public:
  std::string title;
  int lineCount = 0;
  std::string explain;
  std::string author;
  std::vector<std::string> lines;  // reading order; each holds whole 3-byte characters only
  PoemTableRow poemRow;

  // Row pass - 1 of DBUtil::m_poemTableData; outside the list the record keeps what it held.
  void parseTiMu(PassPara para);
  // Takes a row as the verse. A malformed content (a line longer than a row, more lines than the
  // board has, bytes that are not whole 3-byte characters) is cut to what fits and is whole, with
  // one stderr line naming the verse.
  void parseRow(const PoemTableRow& row);
  // Largest number of characters in a line; 0 without lines.
  int getLargestColNum() const;
};
