// GameLayer: the PPL play screen. It draws the pass (ppl::Pass) and hands it the player's taps:
// the falling tiles, exchanges, the three hints, praise, toasts and bonus effects, and, once the
// pass has decided, its result stored at once and the result dialog.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Layer.h"
#include "engine/core/Menu.h"
#include "ppl/Pass.h"
#include "shell/PassPara.h"

class Box;

class GameLayer : public eng::Layer {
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
  void updateLabels();

  // --- play ---
  // A tap on a tile, handed on by the tile.
  void tileTouched(Box* tile);
  void exchangeBox(Box* a, Box* b);
  void changeDataAfterExchange();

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
  void showBiaoYang();
  void showYiZi(int y);
  void showShuzi(int x, int y);
  void showShiZi(int x, int y);

  // --- read access for tests and tools ---
  const ppl::Pass& pass() const { return m_pass; }
  bool isExchanging() const { return m_pass.exchanging(); }
  int leftSteps() const { return m_pass.leftSteps(); }
  const PassPara& passPara() const { return m_passPara; }
  const ShiCi& shiCi() const { return m_pass.shiCi(); }
  const QiPan& qiPan() const { return m_pass.board(); }
  const std::vector<Box*>& boxes() const { return m_allBoxes; }
  Box* selBox1() const { return boxAt(m_pass.sel1()); }
  Box* selBox2() const { return boxAt(m_pass.sel2()); }
  bool meanTipUsed() const { return m_pass.meanTipUsed(); }
  bool titleTipUsed() const { return m_pass.titleTipUsed(); }
  eng::MenuItem* titleTipItem() const { return m_titleTipItem; }
  eng::MenuItem* meanTipItem() const { return m_meanTipItem; }
  eng::MenuItem* searchTipItem() const { return m_searchTipItem; }
  const std::vector<std::string>& chatTexts() const { return m_chatTexts; }
  // Calls of the praise since the program started.
  static int& praiseCounter();
  // Where the pre-placed tiles, the scramble and the result's rating offer draw from: lrand48,
  // reseeded from the clock at every pass; tests hand in their own sequence.
  static ppl::Random& randomSource();
  // Passes of a PPL chapter (0 outside 1..4).
  static int chapterSize(int chapter);

 private:
  eng::Vec2 cellPos(int tile) const;
  Box* boxAt(int tile) const;
  // Draws what the board did, in order.
  void drawEvents(const ppl::Events& events);
  // The pass has just been won or lost: its result is stored before anything else can happen,
  // then shown.
  void passDecided(ppl::Verdict verdict);
  void openResultDlg();
  // The result panel of pass `serial` has landed.
  void resultArrived(int serial, bool rating);
  void startSlideOutThenNextPass();
  void buyHint(ppl::Hint hint, eng::MenuItem* item, void (GameLayer::*action)());
  void titleTipAction();
  void meanTipAction();
  void searchTipAction();

  PassPara m_passPara;
  ppl::Pass m_pass;
  // Next or again has been pressed on the result dialog: what the leaving pass still had pending
  // is dropped.
  bool m_passChanging = false;
  std::vector<std::weak_ptr<eng::Node>> m_toasts;  // this pass's toasts, gone at the next
  eng::MenuItem* m_meanTipItem = nullptr;
  eng::MenuItem* m_titleTipItem = nullptr;
  eng::MenuItem* m_searchTipItem = nullptr;
  char m_biaodian[4][4] = {};
  std::string m_ywHeading;
  std::vector<std::string> m_chatTexts;
  std::vector<Box*> m_allBoxes;  // the pass's tiles in reading order; the tile menu owns them
};
