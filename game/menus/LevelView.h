// The level pages of one XXL or TZ chapter: 24 level buttons a page, swiped horizontally.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Layer.h"
#include "engine/core/ScrollView.h"
#include "engine/core/Sprite.h"
#include "menus/LevelMarks.h"
#include "menus/LsTouchEvent.h"

struct GameInfo;

class LevelView : public eng::Layer, public LsTouchEvent {
 public:
  LevelView(int type, int chapter);
  // Null when the view cannot be set up.
  static eng::Ptr<eng::Scene> scene(int type, int chapter);
  bool init() override;
  // What the level pages of `game` show.
  static std::vector<std::string> pictures(const GameInfo& game);

  eng::Ptr<eng::Layer> getContainLayer();
  eng::Ptr<LsTouch> getSpriteByLevel(int index, bool locked);
  void setCurPageBall();
  void adjustScrollView(float dx);

  bool onTouchBegan(eng::Touch& t);
  void onTouchMoved(eng::Touch& t);
  void onTouchEnded(eng::Touch& t);
  void onTouchCancelled(eng::Touch& t);
  void touchEventAction(LsTouch* item, int kind) override;
  void returnUp(eng::Node* sender);
  void mykeyBackClicked(eng::KeyCode code);

  eng::ScrollView* getScrollView() const { return m_scrollView.get(); }
  void setScrollView(eng::Ptr<eng::ScrollView> view) { m_scrollView = std::move(view); }

  int gameType() const { return m_type; }
  int chapter() const { return m_chapter; }
  int currentPage() const { return m_curPage; }
  int pageCount() const { return m_pageCount; }
  // Levels in the chapter and how many of them are open (may be <= 0 or above the count).
  int levelCount() const;
  int openLevelCount() const;

  static constexpr int kBallLayerTag = 1002;
  static constexpr int kHighlightTag = 10001;
  static constexpr int kPerPage = 24;
  // Children of an open level's medallion: the halo of the newest open level, the finished seal
  // and the three stars (kStarTag + 0..2).
  static constexpr int kCurrentTag = 20;
  static constexpr int kDoneTag = 21;
  static constexpr int kStarTag = 22;

 private:
  int m_type, m_chapter;
  const GameInfo* m_game;  // the row of m_type when that game has level pages, else null
  eng::Vec2 m_touchStart, m_startOffset;
  int m_curPage = 0;
  int m_pageCount = 1;
  eng::Ptr<eng::ScrollView> m_scrollView;
  eng::Ptr<eng::Layer> m_levelLayer;
  std::vector<LevelMark> m_marks;  // one per level, read when the buttons are built

  void addMarks(eng::Sprite* medallion, const LevelMark& mark);
};
