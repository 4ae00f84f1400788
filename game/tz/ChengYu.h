// One idiom of the crossword on screen: its cells, and whether the model counts it solved.
#pragma once
#include <vector>

class ChengYu_Box;
namespace tz {
class Crossword;
}

class ChengYu {
 public:
  ChengYu(const tz::Crossword& model, int index) : m_model(model), m_index(index) {}
  bool bCheckChengYuOK() const;
  bool isVer() const;
  int index() const { return m_index; }

  std::vector<ChengYu_Box*> boxes;  // in character order; the cell menu owns them

 private:
  const tz::Crossword& m_model;
  int m_index;
};
