// Box: one tile of the PPL board, a menu item that draws a tile of the board model (its face,
// character, bonus or locked mark and selection) and hands taps to the play layer.
#pragma once
#include <string>

#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "ppl/QiPan.h"

class Box : public eng::MenuItemSprite {
 public:
  static constexpr int kBonusMarkTag = 10;
  static constexpr int kSelMarkTag = 11;
  static constexpr int kLabelTag = 12;

  // `pan` and `index` name the model tile this tile draws.
  Box(BOX_PARA& para, BOX_TYPE type);
  static eng::Ptr<Box> create(BOX_PARA& para, BOX_TYPE type, QiPan* pan, int index);
  bool initWithPicName(const std::string& face, const std::string&, const std::string&,
                       const std::string&);

  virtual BOX_TYPE getType() const { return type; }
  virtual void updateDisplayText(const std::string& text, const std::string&, const std::string&,
                                 const std::string&);
  virtual void setSelectedState(bool sel, bool animate);
  virtual void touched(eng::Node* item);
  // Redraws the mark of the model tile's state.
  void setState(BOX_STATE s);
  void showState();

  int index() const { return m_index; }
  bool isSelectedTile() const { return selected; }
  BOX_STATE state() const { return m_pan ? m_pan->tiles[m_index].state : BOX_STATE_NORMAL; }
  eng::Sprite* face() const { return m_face.get(); }
  std::string describe() const override;

  char zi[4];
  int col, row;
  bool selected = false;
  BOX_TYPE type;
  BOX_STATE shownState = BOX_STATE_NORMAL;  // the mark on screen
  int savedZOrder = 0;                      // drawing order kept while an exchange flies

 private:
  QiPan* m_pan = nullptr;
  int m_index = -1;
  eng::Ptr<eng::Sprite> m_face;
};
