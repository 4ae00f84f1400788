// The crossword's result dialog: chapter and number, reward, score and stars, and the way on
// (next crossword, level pages, or at a chapter's end the chapter select).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Menu.h"
#include "engine/core/ModalLayer.h"
#include "engine/core/Sprite.h"
#include "tz/TZ_FINISH_DLG_PARA.h"

class TZ_FinishDlgLayer : public eng::ModalLayer {
 public:
  static constexpr int kIdiomsTag = 40;  // the crossword's idioms on the panel
  // `next` moves the play layer beneath on to the next crossword.
  TZ_FinishDlgLayer(TZ_FINISH_DLG_PARA para, std::function<void()> next)
      : m_para(para), m_next(std::move(next)) {}
  // The crossword's idioms and their meanings, listed under the buttons; set before init().
  void setIdioms(std::vector<std::pair<std::string, std::string>> idioms) {
    m_idioms = std::move(idioms);
  }
  bool init() override;
  // What the dialog shows, whatever the crossword's place in its chapter.
  static std::vector<std::string> pictures();
  void onEnter() override;

  void jumpToUp(eng::Node* sender);
  void nextGame(eng::Node* sender);
  void jumpToSelPage(eng::Node* sender);

  // An interrupted touch ends on the menu, as the finger's last point.
  void onTouchCancelled(eng::Touch& t) override { onTouchEnded(t); }

  const TZ_FINISH_DLG_PARA& para() const { return m_para; }
  eng::Sprite* panel() const { return m_panel.get(); }
  eng::Menu* menu() const { return modalMenu(); }

 private:
  TZ_FINISH_DLG_PARA m_para;
  std::function<void()> m_next;
  eng::Ptr<eng::Sprite> m_panel;
  std::vector<std::pair<std::string, std::string>> m_idioms;
};
