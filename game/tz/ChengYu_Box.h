// One crossword cell: draws its model cell (empty, a letter, or the green character); a press on
// a blank reaches the layer, which selects it. Its idioms are the model cell's `fathers`.
#pragma once
#include "tz/TZ_Box.h"

class ChengYu_Box : public TZ_Box {
 public:
  ChengYu_Box(const TZ_BOX_PARA& para, int index) : TZ_Box(para), m_index(index) {}
  void updateDisplayText(const std::string& s) override;
  void touched(eng::Node* sender) override;
  void setIsTianKong(bool blank) { bTianKong = blank; }
  // Shows the model cell's state: the character on green when locked, else its letter.
  void refresh(char letter, bool ok);

  int index() const { return m_index; }  // in the model's cells
  bool isTianKong() const { return bTianKong; }

 private:
  int m_index;
  bool bTianKong = false;
  bool m_drawn = false;  // the built label (the hidden character) is replaced at the first draw
  char m_shownLetter = 0;
  bool m_shownOk = false;
};
