// A tile of the XXL board: a button showing one character, maybe carrying a star. It draws what
// the board says (selected, hinted, matched, the star resting, falling or caught) and reports a
// tap through the callback its layer hands it; the rules are xxl::Level's.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Button.h"

class XXL_Block : public eng::Button {
 public:
  static constexpr int kStarTag = 111;
  static constexpr int kStarFallTag = 112;  // the star's fall, an action on the star

  // What the tile asks of its layer.
  struct Hooks {
    std::function<void(XXL_Block*)> tapped;
    // The tile's removal has begun at `place`, in the layer's coordinates: the layer's effects.
    std::function<void(XXL_Block*, eng::Vec2 place)> removed;
  };

  // Null when the widget cannot be set up; a star time above 0 gives the tile a star.
  static eng::Ptr<XXL_Block> create(const std::string& image, int starTime);
  void myInit(Hooks hooks);

  void clickCallBack(eng::Node* sender);
  void createStar(int seconds);
  // Its star's time is up: it falls off the board and is gone when it has fallen.
  void starLost();
  void removeStar();
  void setSelectState(bool selected);
  void setTipStated(float delay);
  void changeToTipState();
  void unVisiableBlock();
  // Removal of a matched tile: it fades out and leaves the board, and the layer's effects start
  // at its place.
  void bomb(float dt);

  int starTime() const { return m_starTime; }
  // A matched tile is out of play while it fades: taps do nothing.
  bool isMatched() const { return m_matched; }
  void setMatched() { m_matched = true; }
  // The star was caught at the match: it stops falling and waits on the tile to fly to the
  // display when the tile is removed.
  void catchStar();
  // The star sprite still on the tile, resting, falling or caught; null when it has none.
  eng::Node* star() const { return getChildByTag(kStarTag); }
  std::string character() const { return getTitleText(); }

 private:
  Hooks m_hooks;
  int m_starTime = -1;  // seconds; -1 when the tile has no star
  bool m_matched = false;
};
