// The XXL result dialog: seconds, stars and reward with coin animations, the level's idiom story,
// and buttons by where the level stands in its chapter.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Menu.h"
#include "engine/core/ModalLayer.h"
#include "engine/core/Sprite.h"
#include "xxl/XXL_FINISH_DLG_PARA.h"

class XXL_FinishDlgLayer : public eng::ModalLayer {
 public:
  // `next` starts the next level on the play layer beneath.
  XXL_FinishDlgLayer(XXL_FINISH_DLG_PARA para, std::function<void()> next)
      : m_para(std::move(para)), m_next(std::move(next)) {}
  bool init() override;
  // What the dialog shows, whatever the level's place in its chapter.
  static std::vector<std::string> pictures();
  // The story's title and text, laid out and rendered while the level is played.
  static void prepareStory(const std::string& title, const std::string& text);
  void onExit() override;

  void createGetCoinAni(eng::Node* panel, float delay, eng::Vec2 point, int amount);
  void jumpToUpPage(eng::Node* sender);
  void nextGame(eng::Node* sender);
  void jumpToSelectPage(eng::Node* sender);
  void yesMusic();
  void myHandler();
  void playGetMoneyMp3();

  const XXL_FINISH_DLG_PARA& para() const { return m_para; }
  eng::Sprite* panel() const { return m_panel.get(); }
  eng::Menu* menu() const { return modalMenu(); }

 private:
  XXL_FINISH_DLG_PARA m_para;
  std::function<void()> m_next;
  eng::Ptr<eng::Sprite> m_panel;
};
