// The crossword's result dialog: chapter and number, reward, score and stars, and the way on
// (next crossword, level pages, or at a chapter's end the chapter select).
#pragma once
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "shell/ModalDialog.h"
#include "tz/TZ_FINISH_DLG_PARA.h"

class TZ_FinishDlgLayer : public ModalDialog {
 public:
  explicit TZ_FinishDlgLayer(TZ_FINISH_DLG_PARA para) : m_para(para) {}
  bool init() override;
  void onEnter() override;

  void jumpToUp(eng::Node* sender);
  void nextGame(eng::Node* sender);
  void jumpToSelPage(eng::Node* sender);

  const TZ_FINISH_DLG_PARA& para() const { return m_para; }
  eng::Sprite* panel() const { return m_panel.get(); }
  eng::Menu* menu() const { return m_menu.get(); }

 private:
  TZ_FINISH_DLG_PARA m_para;
  eng::Ptr<eng::Sprite> m_panel;
  eng::Ptr<eng::Menu> m_menu;
};
