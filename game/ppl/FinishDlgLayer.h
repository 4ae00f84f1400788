// FinishDlgLayer: the modal dialog that ends a PPL pass. The full verse with its translation and
// appreciation (won) or the wrong-tile count (lost), stars, the score credit and the stored result,
// and back, again and next buttons.
#pragma once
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
};

class FinishDlgLayer : public eng::ModalLayer {
 public:
  static constexpr int kStarTagBase = 70;  // stars 1..3 are tags 71..73
  static constexpr int kPoemTextTag = 100;
  static constexpr int kWrongNumTag = 101;

  explicit FinishDlgLayer(FINISH_DLG_PARA para);
  bool init() override;
  // What the dialog shows, won or lost.
  static std::vector<std::string> pictures();
  void onEnter() override;
  void onExit() override;

  void calculateStar();
  void displayPoemMore(eng::Node* panel);
  void starAnimation(int stars);
  void saveData();
  void jumpToTitle(eng::Node* sender);
  void renewGame(eng::Node* sender);
  void nextGame(eng::Node* sender);

  const FINISH_DLG_PARA& para() const { return m_para; }
  int starNum() const { return m_starNum; }
  int rewardNum() const { return m_rewardNum; }
  eng::Sprite* panel() const { return m_panel.get(); }
  eng::Menu* menu() const { return m_btnMenu.get(); }
  // The text the won panel scrolls: the verse, its translation and its appreciation.
  std::string poemMoreText() const;
  static std::string moreTextOf(const PoemTableRow& row);
  // The won panel's texts for `row`, laid out and rendered while the verse is played.
  static void prepareTexts(const PoemTableRow& row);

 private:
  FINISH_DLG_PARA m_para;
  int m_starNum = 0;
  int m_rewardNum = 0;
  long m_goodMarkDraw = 0;
  eng::Ptr<eng::Sprite> m_panel;
  eng::Ptr<eng::Menu> m_btnMenu;  // the three buttons; ModalLayer hands it the touches
};
