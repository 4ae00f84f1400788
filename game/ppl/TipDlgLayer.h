// TipDlgLayer: the picture-by-picture tutorial before the first verse; a tap shows the next
// picture, the tap on the last one starts the pass.
#pragma once
#include <functional>

#include "engine/core/Input.h"
#include "engine/core/Layer.h"

class TipDlgLayer : public eng::LayerColor {
 public:
  static constexpr int kPictureTag = 1212;

  // `onDone` starts the pass once the last picture has been tapped.
  static eng::Ptr<TipDlgLayer> create(int first, int last, std::function<void()> onDone);
  bool initWithRange(int first, int last);
  // The next picture, or the game once the last was shown.
  void turnPage();
  void updateDlgPic(int n);
  void continueGame();
  int current() const { return m_current; }

 private:
  int m_first = 1, m_last = 1, m_current = 1;
  std::function<void()> m_onDone;
};
