// TipDlgLayer: the picture-by-picture tutorial before the first verse; a tap shows the next
// picture, the tap on the last one starts the pass.
#pragma once
#include "engine/core/Input.h"
#include "engine/core/Layer.h"

class TipDlgLayer : public eng::LayerColor {
 public:
  static constexpr int kPictureTag = 1212;

  static eng::Ptr<TipDlgLayer> create(int first, int last);
  bool initWithRange(int first, int last);
  void updateDlgPic(int n);
  void continueGame();
  int current() const { return m_current; }

 private:
  int m_first = 1, m_last = 1, m_current = 1;
};
