// The XXL play screen: the board of idiom tiles, answer slots, stars, hint, clock and result.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Button.h"
#include "engine/core/Input.h"
#include "engine/core/Layer.h"
#include "engine/core/PList.h"
#include "engine/core/Sprite.h"
#include "shell/PassPara.h"
#include "xxl/XXL_ChengYu.h"
#include "xxl/XXL_Level.h"

class XXL_Block;

class XXL_GameLayer : public eng::Layer {
 public:
  explicit XXL_GameLayer(PassPara& para);
  ~XXL_GameLayer() override;
  bool init() override;
  // What the play screen shows.
  static std::vector<std::string> pictures();

  // --- level generation ---
  std::string getLayoutStr(int chapter, int level) const;
  int getRealPassNum(int chapter, int level) const;
  void readDataFromDB();
  void createTiMu();
  void placeBlocks();
  void initDic();
  const char* getCYGSTitle(int n) const;
  const char* getCYGSStr(int n) const;

  // --- play ---
  void internalNextPass();
  void nextPass();
  // A tap on a tile: selects it, or takes it out of the selection when it was selected.
  void tapTile(XXL_Block* tile);
  void addSelectBlock(XXL_Block* tile);
  void removeBlock(XXL_Block* tile);
  int checkCY();
  void resetAllSelectBlocks(float dt);
  void unSelectBlocks();
  // The level's clock for its stars, stepped every frame: stars whose time is up fall, and are
  // taken off once they have fallen.
  void runStarClock(float dt);
  void scheduleStarClock();
  // The effects of a matched tile's removal at its place: burst, its character flying to the
  // slot, a caught star flying to the display.
  void tileRemoved(XXL_Block* tile, eng::Vec2 p);
  void addBombParticle(eng::Vec2 p);
  void ciFly(const std::string& character, eng::Vec2 p);
  void starFly(eng::Node* star, eng::Vec2 p);
  void addStar();
  void updateStarTitle();
  void updateCoinNumTitle();
  void ciButtonClick(eng::Node* sender, int tag);
  void showMean(float dt);
  void showMeanInternal(const XXL_ChengYu& cy);
  void removeMean(float dt);
  void tipCallback(eng::Node* sender);
  XXL_Block* findBlockByStr(const std::string& character, const std::vector<XXL_Block*>& excluded);
  void showNormalTip2(const std::string& image, bool withButton);
  void showFengShuChange(int delta, eng::Vec2 point);
  void updateTime(float dt);
  void showFinishLayer(float dt);
  void returnBtnCallback(eng::Node* sender);
  void keyBackClickedProcess(eng::KeyCode code);
  void coinBtnCallback(eng::Node* sender);

  // --- read access for the result dialog and tests ---
  int chapter() const { return m_chapter; }
  int level() const { return m_level; }
  int seconds() const { return m_seconds; }
  int stars() const { return m_stars; }  // landed in the display
  int starsCaught() const { return m_board.starsCaught(); }
  int foundCount() const { return m_foundNum + 1; }
  const std::vector<XXL_ChengYu>& idioms() const { return m_board.idioms(); }
  // The selected tiles in tapping order.
  std::vector<XXL_Block*> selection() const;
  const xxl::Level& board() const { return m_board; }

  // How a level's board is dealt from its layout (commas removed) and idioms; tests hand in a
  // named board. Null restores the deal from lrand48.
  using Dealer = std::function<xxl::Level(const std::string& layout, std::vector<XXL_ChengYu>)>;
  static void setDealer(Dealer dealer);
  const std::vector<eng::Vec2>& tilePositions() const { return m_blockPos; }
  eng::Sprite* slotContainer() const { return m_ciContainer.get(); }
  eng::Sprite* boardPanel() const { return m_boxPanel.get(); }
  eng::Sprite* bubble() const { return m_bubble.get(); }
  eng::Node* starDisplay(int i) const { return m_starPos[i].get(); }

  static constexpr int kCoinLabelTag = 123;
  static constexpr int kTipButtonTag = 9977;
  static constexpr int kDialogTag = 123456;
  static constexpr int kSlotLabelTag = 1;

 private:
  XXL_Block* blockOf(int tile) const;  // the tile's button on the board panel, tag tile + 1
  xxl::Level m_board{{}, {}};          // the rules of the level being played
  std::weak_ptr<eng::Node> m_toast;    // the no-coins toast of this level, if one is up
  eng::Ptr<eng::Sprite> m_ciContainer;
  eng::Ptr<eng::Sprite> m_boxPanel;
  eng::Ptr<eng::Sprite> m_bubble;
  int m_foundNum = -1;
  [[maybe_unused]] int m_type;  // the game type of the PassPara this layer was built from
  int m_chapter, m_level;
  std::vector<eng::Vec2> m_blockPos;
  int m_stars = 0;    // stars landed in the display
  float m_clock = 0;  // level seconds when the stars last changed, for the stars
  int m_nextStar = 0;
  eng::Ptr<eng::Sprite> m_starPos[3];
  eng::ValueMap m_storyDic;
  XXL_ChengYu m_currentCy;
  eng::Ptr<eng::Button> m_coinButton;
  eng::Ptr<eng::Sprite> m_mascot;
  int m_seconds = 0;
};
