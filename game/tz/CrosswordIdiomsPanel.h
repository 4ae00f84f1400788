// What a crossword teaches, on its result page: its idioms, each with its meaning, under a
// heading, in a scroll label when the list is longer than the room below the buttons.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Node.h"

class CrosswordIdiomsPanel : public eng::Node {
 public:
  using Idioms = std::vector<std::pair<std::string, std::string>>;  // idiom, meaning
  static constexpr int kListTag = 1;
  static constexpr eng::Size kListSize{640, 270};

  explicit CrosswordIdiomsPanel(Idioms idioms) : m_idioms(std::move(idioms)) {}
  // The heading at the node's origin, the list below it.
  bool init() override;
  // One idiom a paragraph: "守株待兔：meaning".
  static std::string text(const Idioms& idioms);

 private:
  Idioms m_idioms;
};
