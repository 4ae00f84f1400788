// A button of two sheet pictures with a text on it: a key of the letter keyboard, and the base of
// the crossword cells.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Label.h"
#include "engine/core/Menu.h"
#include "tz/TZ_BOX_PARA.h"

class TZ_Box : public eng::MenuItemSprite {
 public:
  static constexpr int kLabelTag = 1;
  static constexpr int kFocusTag = 2;

  // What a press asks of the layer: the box pressed, and whether the player pressed it (false
  // when code selects it).
  using PressFn = std::function<void(TZ_Box* box, bool byPlayer)>;

  explicit TZ_Box(const TZ_BOX_PARA& para) : para(para) {}
  // Pictures from the loaded sheets; the press calls touched().
  bool initWithPicName(const std::string& normal, const std::string& pressed);
  // The layer's handler of presses.
  void setOnPress(PressFn onPress) { m_onPress = std::move(onPress); }
  virtual void updateDisplayText(const std::string& s);
  void setCharVisiable(bool visible);
  void setSelectedState(bool selected);
  // A press, handed to the layer. Null sender: called from code.
  virtual void touched(eng::Node* sender);

  char letter() const { return para.text[0]; }
  bool isSelectedState() const { return bSelected; }
  eng::Label* label() const { return getChildByTag<eng::Label>(kLabelTag); }

  TZ_BOX_PARA para;

 protected:
  void showText(const std::string& s, eng::Color4B colour);
  bool bSelected = false;

 private:
  PressFn m_onPress;
};
