// ChengYu_Box: the cell's three looks and the press that selects it.
#include "tz/ChengYu_Box.h"

#include "shell/Helpers.h"
#include "tz/TZ_GameLayer.h"

using namespace eng;

void ChengYu_Box::updateDisplayText(const std::string& s) { showText(s, {108, 51, 101, 255}); }

void ChengYu_Box::refresh(char letter, bool ok) {
  if (m_drawn && letter == m_shownLetter && ok == m_shownOk) return;
  m_drawn = true;
  m_shownLetter = letter;
  m_shownOk = ok;
  const Color3B tint = ok ? Color3B{0, 255, 0} : Color3B{255, 255, 255};
  if (normal_) normal_->setColor(tint);
  if (selectedImg_) selectedImg_->setColor(tint);
  updateDisplayText(ok ? std::string(para.text) : letter ? std::string(1, letter) : std::string());
  setCharVisiable(true);
}

void ChengYu_Box::touched(Node* sender) {
  if (!bTianKong || !g_tzLayer) return;
  if (sender) g_playSound("click.mp3");
  g_tzLayer->cleanSelected();
  setSelectedState(true);
  g_tzLayer->addToSelectedSeqArr(this, false);
}
