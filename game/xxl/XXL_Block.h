// A tile of the XXL board: a button showing one character, maybe carrying a timed star.
#pragma once
#include <string>

#include "engine/core/Button.h"

class XXL_Block : public eng::Button {
 public:
  static constexpr int kStarTag = 111;
  static constexpr int kStarFallTag = 112;  // the star's fall, an action on the star

  // Null when the widget cannot be set up; a star time above 0 gives the tile a star.
  static eng::Ptr<XXL_Block> create(const std::string& image, int starTime);
  void myInit();

  void clickCallBack(eng::Node* sender);
  void createStar(int seconds);
  void starLost();
  void removeStar();
  void setSelectState(bool selected);
  void setTipStated(float delay);
  void changeToTipState();
  void unVisiableBlock();
  // Removal of a matched tile: fade, burst, the character and the star fly off.
  void bomb(float dt);

  bool isSelected() const { return m_selected; }
  int starTime() const { return m_starTime; }
  // A matched tile is out of play while it fades: taps do nothing.
  bool isMatched() const { return m_matched; }
  void setMatched() { m_matched = true; }
  // At the match: a star still on the tile, resting or falling, is the player's. It stops
  // falling and waits for the tile's removal to fly it to the display. True when there was one.
  bool catchStar();
  std::string character() const { return getTitleText(); }

 private:
  bool m_selected = false;
  int m_starTime = -1;  // seconds; -1 when the tile has no star
  bool m_matched = false;
};
