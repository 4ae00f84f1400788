// Box: one tile of the PPL board, a menu item that draws a tile of the pass (its face, character,
// bonus or locked mark and selection) and hands its taps to whoever laid it out.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "ppl/Pass.h"

class Box : public eng::MenuItemSprite {
 public:
  static constexpr int kBonusMarkTag = 10;
  static constexpr int kSelMarkTag = 11;
  static constexpr int kLabelTag = 12;

  // What a tile needs from the screen it stands on.
  struct Hooks {
    std::function<void(Box*)> touched;  // a tap on the tile
    eng::Node* burstParent = nullptr;   // where the selection burst grows (the play layer)
  };

  Box(BOX_PARA& para, BOX_TYPE type);
  // `pass` and `index` name the tile of the pass this tile draws.
  static eng::Ptr<Box> create(BOX_PARA& para, BOX_TYPE type, const ppl::Pass* pass, int index,
                              Hooks hooks);
  bool initWithPicName(const std::string& face, const std::string&, const std::string&,
                       const std::string&);

  virtual BOX_TYPE getType() const { return type; }
  virtual void updateDisplayText(const std::string& text, const std::string&, const std::string&,
                                 const std::string&);
  // Draws the selection mark, and with `animate` the burst around the tile.
  virtual void setSelectedState(bool sel, bool animate);
  virtual void touched(eng::Node* item);
  // Redraws the mark of a state; showState() that of the tile's state in the pass.
  void setState(BOX_STATE s);
  void showState();

  int index() const { return m_index; }
  // Where the tile stands and what it is in the pass.
  int col() const { return tile() ? tile()->col : 0; }
  int row() const { return tile() ? tile()->row : 0; }
  BOX_STATE state() const { return tile() ? tile()->state : BOX_STATE_NORMAL; }
  bool isSelectedTile() const { return m_pass && m_pass->isSelected(m_index); }
  eng::Sprite* face() const { return m_face.get(); }
  std::string describe() const override;

  char zi[4];
  BOX_TYPE type;
  int savedZOrder = 0;  // drawing order kept while an exchange flies

 private:
  const ppl::Tile* tile() const;

  const ppl::Pass* m_pass = nullptr;
  int m_index = -1;
  Hooks m_hooks;
  BOX_STATE m_shownState = BOX_STATE_NORMAL;  // the mark on screen
  eng::Ptr<eng::Sprite> m_face;
};
