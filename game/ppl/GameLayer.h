// GameLayer: the PPL play screen. Builds the board of the pass from the verse, lets the player
// exchange two tiles at a time within the move budget, sells the three hints, shows praise, toasts
// and bonus effects, and opens the result dialog when the verse is solved or the budget is spent.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Layer.h"
#include "engine/core/Menu.h"
#include "ppl/QiPan.h"
#include "ppl/ShiCi.h"
#include "shell/PassPara.h"

class Box;

class GameLayer : public eng::Layer, public QiPan::Events {
 public:
  static constexpr int kTileMenuTag = 1024;
  static constexpr int kFrameTag = 881;
  static constexpr int kCtrlBgTag = 882;
  static constexpr int kCtrlMenuTag = 883;
  static constexpr int kMeanPanelTag = 2323;
  static constexpr int kTitleLabelTag = 223;
  static constexpr int kPraiseTag = 11891;
  static constexpr int kCoinTag = 445, kScoreTag = 555;
  static constexpr int kStepCaptionTag = 449, kStepTag = 559;
  static constexpr int kDialogTag = 123456;
  static constexpr int kGoodMarkTag = 4341;
  static constexpr int kTutorialTag = 6;  // the tutorial's drawing order, also its tag

  explicit GameLayer(PassPara& para);
  ~GameLayer() override;
  bool init() override;
  // What the play screen shows, its tutorial included.
  static std::vector<std::string> pictures();

  // --- pass set-up ---
  void initDic();
  void internalNextPass();
  void createPoemTiMu();
  void createCtrlBtns();
  void checkResultForInit();
  void updateLabels();

  // --- play ---
  void addToSelectedSeqArr(Box* tile);
  void removeFromSelectedSeqArr(Box* tile);
  void exchangeBox(Box* a, Box* b);
  void changeDataAfterExchange();
  int checkResult() override;
  void findOkZi(int col, int row);
  void findOkZiHavaAni(int col, int row);

  // --- pass end and navigation ---
  void showFinishDlgDelay();
  void showFinishDlg();
  void showGameOverDlg();
  void restart(eng::Node* sender);
  void returnUp(eng::Node* sender);
  void nextPass();
  void keyBackClickedProcess(eng::KeyCode code);
  void showADS();
  void showGoodMarkDlg();

  // --- hints, toasts, praise, effects ---
  void titleTip(eng::Node* sender);
  void meanTip(eng::Node* sender);
  void searchTip(eng::Node* sender);
  void marketClick(eng::Node* sender);
  void showNormalTip2(const std::string& picture, bool withRating);
  void showFengShuChange(int delta, eng::Vec2 position);
  void showBiaoYang() override;
  void showYiZi(int y);
  void showShuzi(int x, int y);
  void showShiZi(int x, int y);

  // --- QiPan::Events ---
  void playSound(const std::string& name) override;
  void stateChanged(int tile) override;
  void tileMoved(int tile) override;
  void showBonus(int tile, BOX_STATE bonus) override;

  // --- read access for dialogs and tests ---
  bool isExchanging() const { return m_bExchanging; }
  int leftSteps() const { return m_leftStepNum; }
  const PassPara& passPara() const { return m_passPara; }
  const ShiCi& shiCi() const { return m_shiCi; }
  const QiPan& qiPan() const { return m_qiPan; }
  const std::vector<Box*>& boxes() const { return m_allBoxes; }
  Box* selBox1() const { return m_selBox1; }
  Box* selBox2() const { return m_selBox2; }
  bool meanTipUsed() const { return m_bMeanTipUsed; }
  bool titleTipUsed() const { return m_bTitleTipUsed; }
  eng::MenuItem* titleTipItem() const { return m_titleTipItem; }
  eng::MenuItem* meanTipItem() const { return m_meanTipItem; }
  eng::MenuItem* searchTipItem() const { return m_searchTipItem; }
  const std::vector<std::string>& chatTexts() const { return m_chatTexts; }
  // Calls of the praise since the program started.
  static int& praiseCounter();
  // Where the pre-placed tiles and the scramble draw from: lrand48, reseeded from the clock at
  // every pass; tests hand in their own sequence.
  static ppl::Random& randomSource();
  // Passes of a PPL chapter (0 outside 1..4).
  static int chapterSize(int chapter);

 private:
  eng::Vec2 cellPos(int tile) const;
  void startSlideOutThenNextPass();
  void buyHint(eng::MenuItem* item, int cost, bool* usedFlag, void (GameLayer::*action)());
  void titleTipAction();
  void meanTipAction();
  void searchTipAction();

  PassPara m_passPara;
  bool m_bExchanging = false;
  int m_leftStepNum = 0;
  eng::MenuItem* m_meanTipItem = nullptr;
  eng::MenuItem* m_titleTipItem = nullptr;
  eng::MenuItem* m_searchTipItem = nullptr;
  char m_biaodian[4][4] = {};
  std::string m_ywHeading;
  std::vector<std::string> m_chatTexts;
  ShiCi m_shiCi;
  QiPan m_qiPan;
  std::vector<Box*> m_allBoxes;  // reading order; the tile menu owns them
  Box* m_selBox1 = nullptr;
  Box* m_selBox2 = nullptr;
  bool m_bMeanTipUsed = false;
  bool m_bTitleTipUsed = false;
};
