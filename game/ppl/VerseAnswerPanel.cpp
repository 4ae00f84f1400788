// VerseAnswerPanel: one label a character, so each can take its own colour.
#include "ppl/VerseAnswerPanel.h"

#include <algorithm>

#include "engine/core/Label.h"
#include "ppl/QiPan.h"
#include "shell/Helpers.h"

using namespace eng;

// Turns a board into a readable answer: fromBoard copies the expected characters and marks the
// cells whose tile shows another one, both in screen order, and init lays them out with one label
// a character, coloured by its mark. Answers and marks are matched by row and column, so the two
// must be reordered together. markedText reads the same marks back as a string.
std::pair<VerseAnswerPanel::Grid, VerseAnswerPanel::Marks> VerseAnswerPanel::fromBoard(
    const QiPan& board) {
  const size_t rows = board.answers.size();
  Marks marks(rows);
  for (size_t r = 0; r < rows; ++r) marks[r].assign(board.answers[r].size(), false);
  for (const ppl::Tile& t : board.tiles) {
    if (t.row < 0 || t.row >= static_cast<int>(rows)) continue;
    if (t.col < 0 || t.col >= static_cast<int>(marks[t.row].size())) continue;
    if (t.zi != board.answers[t.row][t.col]) marks[t.row][t.col] = true;
  }
  // The board counts rows from the bottom of the screen up.
  std::vector<size_t> order(rows);
  for (size_t r = 0; r < rows; ++r) order[r] = r;
  // A row's height is the y of its first cell; rows without a position count as 0, and the stable
  // sort keeps ties in board order.
  auto topOf = [&](size_t r) {
    return r < board.positions.size() && !board.positions[r].empty() ? board.positions[r][0].y
                                                                     : 0.0f;
  };
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return topOf(a) > topOf(b); });
  std::pair<Grid, Marks> out;
  for (size_t r : order) {
    out.first.push_back(board.answers[r]);
    out.second.push_back(marks[r]);
  }
  return out;
}

bool VerseAnswerPanel::init() {
  if (!Node::init()) return false;
  // Lines as shown: a board line each, or a couplet each when there are more than four.
  std::vector<std::vector<std::pair<std::string, bool>>> lines;
  const bool pairs = m_answers.size() > 4;
  for (size_t r = 0; r < m_answers.size(); ++r) {
    // With pairs on, an odd row joins the line before it, so five rows make three lines, the last
    // holding one row.
    if (!pairs || r % 2 == 0) lines.emplace_back();
    for (size_t c = 0; c < m_answers[r].size(); ++c) {
      if (m_answers[r][c].empty()) continue;
      // A cell outside the marks counts as unmarked, so marks smaller than the answers are
      // accepted.
      const bool marked = r < m_marks.size() && c < m_marks[r].size() && m_marks[r][c];
      lines.back().push_back({m_answers[r][c], marked});
    }
  }

  const float step = kFontSize + 4;
  const float lineH = kFontSize + 14;
  auto caption = Label::create(g_getDicString("ppl_answer"), "Arial", 26, {}, HAlign::Center);
  caption->setTextColor({94, 64, 40, 255});
  caption->setPosition(0, 0);
  addChild(caption);
  for (size_t l = 0; l < lines.size(); ++l) {
    const float y = -lineH * (static_cast<float>(l) + 1) - 6;
    // Centres the line on x = 0: five characters with a step of 38 run from -76 to 76.
    const float left = -step * (static_cast<float>(lines[l].size()) - 1) / 2;
    for (size_t k = 0; k < lines[l].size(); ++k) {
      auto ch = Label::create(lines[l][k].first, "Arial", kFontSize, {}, HAlign::Center);
      ch->setTextColor(lines[l][k].second ? kMarked : kRight);
      ch->setPosition(left + step * static_cast<float>(k), y);
      addChild(ch);
    }
  }
  return true;
}

std::string VerseAnswerPanel::markedText() const {
  std::string out;
  for (size_t r = 0; r < m_answers.size(); ++r)
    for (size_t c = 0; c < m_answers[r].size(); ++c)
      if (r < m_marks.size() && c < m_marks[r].size() && m_marks[r][c]) out += m_answers[r][c];
  return out;
}
