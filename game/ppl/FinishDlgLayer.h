// FinishDlgLayer: the modal dialog that ends a PPL pass. It shows the result it is given (stored
// already): the full verse with its translation and appreciation (won) or the wrong-tile count
// (lost), the stars and the coins paid, and back, again and next buttons.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "data/TableRows.h"
#include "engine/core/Menu.h"
#include "engine/core/ModalLayer.h"
#include "engine/core/Sprite.h"
#include "shell/PassPara.h"

struct FINISH_DLG_PARA {
  PoemTableRow poemRow;
  PassPara passPara;
  bool bGameOver = false;  // the move budget ran out
  int totalStepNum = 0;    // move budget of the pass; 0 when lost
  int leftStepNum = 0;     // moves left; 0 when lost
  int wrongNum = 0;        // tiles not correct when the dialog was asked for
  int starNum = 0;         // stars earned, 0 to 3
  int rewardNum = 0;       // coins the pass paid
  // A lost pass: the verse as it should read and the cells a wrong character stood on.
  std::vector<std::vector<std::string>> answers;
  std::vector<std::vector<bool>> misplaced;
};

class FinishDlgLayer : public eng::ModalLayer {
 public:
  static constexpr int kStarTagBase = 70;  // stars 1..3 are tags 71..73
  static constexpr int kPoemTextTag = 100;
  static constexpr int kWrongNumTag = 101;
  static constexpr int kAnswerTag = 102;  // the verse set right, on a lost pass

  // What the buttons and the landed panel ask of the play screen.
  struct Hooks {
    std::function<void()> back, again, next;
    // The panel has landed.
    std::function<void()> arrived;
  };

  FinishDlgLayer(FINISH_DLG_PARA para, Hooks hooks);
  bool init() override;
  // What the dialog shows, won or lost.
  static std::vector<std::string> pictures();
  void onEnter() override;
  void onExit() override;

  void displayPoemMore(eng::Node* panel);
  void starAnimation(int stars);
  void jumpToTitle(eng::Node* sender);
  void renewGame(eng::Node* sender);
  void nextGame(eng::Node* sender);

  const FINISH_DLG_PARA& para() const { return m_para; }
  int starNum() const { return m_para.starNum; }
  int rewardNum() const { return m_para.rewardNum; }
  eng::Sprite* panel() const { return m_panel.get(); }
  eng::Menu* menu() const { return m_btnMenu.get(); }
  // The text the won panel scrolls: the verse, its translation and its appreciation.
  std::string poemMoreText() const;
  static std::string moreTextOf(const PoemTableRow& row);
  // The won panel's texts for `row`, laid out and rendered while the verse is played.
  static void prepareTexts(const PoemTableRow& row);

 private:
  FINISH_DLG_PARA m_para;
  Hooks m_hooks;
  eng::Ptr<eng::Sprite> m_panel;
  eng::Ptr<eng::Menu> m_btnMenu;  // the three buttons; ModalLayer hands it the touches
};
