// The crossword play screen: the grid of cells, the meanings under the selected cell, the letter
// keyboard, tips, praise, unlocking, the saved play state and the result dialog.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Layer.h"
#include "engine/core/Menu.h"
#include "engine/core/PList.h"
#include "shell/PassPara.h"
#include "tz/ChengYu.h"
#include "tz/TZ_Crossword.h"

class TZ_Box;
class ChengYu_Box;

class TZ_GameLayer : public eng::Layer {
 public:
  static constexpr int kDialogTag = 123456;
  static constexpr int kDialogZ = 666;
  static constexpr int kScoreLabelTag = 10;
  static constexpr int kHelpTag = 11;
  static constexpr int kAcrossTag = 12;
  static constexpr int kDownTag = 13;
  static constexpr int kCellMenuTag = 14;
  static constexpr int kKeyMenuTag = 15;
  static constexpr int kCtrlMenuTag = 16;
  static constexpr int kPraiseTag = 17;
  static constexpr int kUnlockTag = 18;
  static constexpr int kNoScoreTag = 19;
  static constexpr int kTipButtonTag = 20;
  static constexpr int kReturnButtonTag = 21;

  explicit TZ_GameLayer(TZ_PassPara& para);
  ~TZ_GameLayer() override;
  bool init() override;
  // What the play screen shows.
  static std::vector<std::string> pictures();

  // --- the crossword file and the board ---
  void initDataDic();
  void initDic();
  int getDicValueInt(const std::string& key) const;
  void createTiMu();
  void createCtrlBtns();
  void createKeyboard();

  // --- play ---
  void internalNextPass();
  void nextPass();
  // The one way a cell is selected, by a press (`byPlayer`, with its click) or by the focus
  // moving on, a jump or a swipe; a cell that is not a blank is not selected.
  void selectCell(int cell, bool byPlayer);
  void addToSelectedSeqArr(ChengYu_Box* cell, bool unused);
  void cleanSelected();
  void jumpTpNextChengYu();
  // The one way a letter is typed, by an on-screen key or the keyboard: into the selected cell
  // unless it is locked, then the focus moves on.
  void typeLetter(char letter);
  // Puts a key's letter into a cell; while a saved state is replayed nothing is celebrated.
  void setTianKong(ChengYu_Box* cell, char letter, bool bLoading);
  void toNextSelectedPos(ChengYu_Box* cell);
  void swipe(tz::Swipe d);
  void tip(eng::Node* sender);
  void returnUp(eng::Node* sender);
  void keyReleased(eng::KeyCode k);
  bool checkGameFinish();
  void showBiaoYang();
  void showFinishDlg();
  void showNormalTip();
  void showFengShuChange(int amount, eng::Vec2 point);
  void showUnlock();
  void updateLabels();

  // --- saved play state ---
  std::string dumpCurrPassPlayData() const;
  std::string dumpCurrPassSummaryPlayData() const;
  void saveCurrPassData();
  void saveCurrPassDataOnlySummary();
  void readCurrPassPlayData();

  // --- read access for the dialog, the shell and tests ---
  int passNum() const { return m_passNum; }
  int playSeconds() const { return m_playSeconds; }
  const tz::Crossword& model() const { return m_model; }
  ChengYu_Box* curBox() const { return m_curBox; }
  ChengYu* curChengYu() const;
  ChengYu_Box* cellAt(int x, int y) const;
  TZ_Box* keyFor(char letter) const;
  const std::vector<ChengYu_Box*>& cells() const { return m_cells; }
  const std::vector<TZ_Box*>& keys() const { return m_keys; }
  static int biaoYangCount() { return s_biaoYangCount; }
  static void setBiaoYangCount(int n) { s_biaoYangCount = n; }

 private:
  void redrawCells();
  void showMeanings(const std::string& across, const std::string& down);

  int m_passNum;
  std::vector<TZ_Box*> m_keys;        // the key menu owns them
  std::vector<ChengYu_Box*> m_cells;  // the cell menu owns them
  eng::MenuItem* m_tipBtn = nullptr;
  ChengYu_Box* m_curBox = nullptr;
  int m_playSeconds = 0;
  std::string m_verTitle, m_horTitle;
  eng::Vec2 m_touchBegin, m_touchEnd;
  float m_swipeThreshold = 10;
  std::vector<std::unique_ptr<ChengYu>> m_chengYus;
  eng::ValueMap m_dic;
  tz::Crossword m_model;
  bool m_credited = false;  // this crossword's reward is paid

  static int s_biaoYangCount;
};
