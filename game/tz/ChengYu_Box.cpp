// ChengYu_Box: the cell's three looks; only a blank takes presses.
#include "tz/ChengYu_Box.h"

using namespace eng;

void ChengYu_Box::updateDisplayText(const std::string& s) { showText(s, {108, 51, 101, 255}); }

void ChengYu_Box::refresh(char letter, bool ok) {
  // Without m_drawn the first call for an empty, unsolved cell would match the initial values and
  // return early, leaving the built label in place.
  if (m_drawn && letter == m_shownLetter && ok == m_shownOk) return;
  m_drawn = true;
  m_shownLetter = letter;
  m_shownOk = ok;
  const Color3B tint = ok ? Color3B{0, 255, 0} : Color3B{255, 255, 255};
  if (normal_) normal_->setColor(tint);
  if (selectedImg_) selectedImg_->setColor(tint);
  // A solved cell shows its own character whatever `letter` holds; otherwise letter 0 gives an
  // empty text.
  updateDisplayText(ok ? std::string(para.text) : letter ? std::string(1, letter) : std::string());
  setCharVisiable(true);
}

void ChengYu_Box::touched(Node* sender) {
  if (bTianKong) TZ_Box::touched(sender);
}
