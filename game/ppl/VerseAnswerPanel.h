// What a lost verse teaches: the verse as it should have read, the characters that stood on a
// wrong cell at the end marked in red, for the lost result page.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Node.h"

class QiPan;

class VerseAnswerPanel : public eng::Node {
 public:
  // [row][col] of the board: the character the cell wants, "" where a line is shorter.
  using Grid = std::vector<std::vector<std::string>>;
  // [row][col]: a wrong character stood on the cell when the pass ended.
  using Marks = std::vector<std::vector<bool>>;

  // The board's answers and the cells a wrong character stands on now, rows in reading order
  // (top of the screen first).
  static std::pair<Grid, Marks> fromBoard(const QiPan& board);

  // The caption above the verse and the verse's characters, centred on the node's origin; longer
  // verses put two board lines on one line (a couplet).
  VerseAnswerPanel(Grid answers, Marks marks)
      : m_answers(std::move(answers)), m_marks(std::move(marks)) {}
  bool init() override;
  // The characters shown marked, in reading order.
  std::string markedText() const;
  const Grid& answers() const { return m_answers; }

  static constexpr float kFontSize = 34;
  static constexpr eng::Color4B kMarked{200, 48, 32, 255};
  static constexpr eng::Color4B kRight{56, 46, 38, 255};

 private:
  Grid m_answers;
  Marks m_marks;
};
