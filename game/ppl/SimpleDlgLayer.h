// SimpleDlgLayer: the rating dialog the PPL result dialog now and then opens. Rate opens the
// store page and remembers it; cancel just closes.
#pragma once
#include "engine/core/Menu.h"
#include "engine/core/ModalLayer.h"
#include "engine/core/Sprite.h"

class SimpleDlgLayer : public eng::ModalLayer {
 public:
  static eng::Ptr<SimpleDlgLayer> create();  // null when set-up fails
  bool init() override;
  void onEnter() override;
  void onExit() override;
  void goodMark(eng::Node* sender);
  void cancelBtn(eng::Node* sender);

  eng::Sprite* panel() const { return m_panel.get(); }
  eng::Menu* menu() const { return modalMenu(); }

 private:
  eng::Ptr<eng::Sprite> m_panel;
};
