// One idiom of the crossword on screen, read from the model: whether it is solved and which way
// it runs. Its cells are the model idiom's `boxes`.
#pragma once

namespace tz {
class Crossword;
}

class ChengYu {
 public:
  ChengYu(const tz::Crossword& model, int index) : m_model(model), m_index(index) {}
  bool bCheckChengYuOK() const;
  bool isVer() const;
  int index() const { return m_index; }

 private:
  const tz::Crossword& m_model;
  int m_index;
};
