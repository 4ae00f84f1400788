// The chapter list of one game type: open and locked chapters; a chapter leads to its levels.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Layer.h"
#include "engine/core/TableView.h"

struct GameInfo;

class SelectPassLayer : public eng::Layer,
                        public eng::TableViewDataSource,
                        public eng::TableViewDelegate {
 public:
  explicit SelectPassLayer(int type);
  bool init() override;
  // What the chapter list of `game` shows.
  static std::vector<std::string> pictures(const GameInfo& game);
  // Its chapter names, laid out and rendered ahead (eng::Label::prepare).
  static void prepareNames(const GameInfo& game);

  eng::Size tableCellSizeForIndex(eng::TableView* table, long idx) override;
  eng::Ptr<eng::TableViewCell> tableCellAtIndex(eng::TableView* table, long idx) override;
  long numberOfCellsInTableView(eng::TableView* table) override;
  void tableCellTouched(eng::TableView* table, eng::TableViewCell* cell) override;
  void scrollViewDidScroll(eng::ScrollView* view) override;
  void scrollViewDidZoom(eng::ScrollView*) override {}

  void returnUpLevel(eng::Node* sender);
  void keyBackClickedProcess(eng::KeyCode code);
  void mykeyBackClicked();

  int gameType() const { return m_type; }
  // Chapters 1 .. openChapterCount() are open.
  int openChapterCount() const;
  eng::TableView* tableView() const { return m_table.get(); }

  // Children of an open chapter's row: "finished/total", and the seal of a finished chapter.
  static constexpr int kCountTag = 30;
  static constexpr int kCompleteTag = 31;

 private:
  int m_type;
  const GameInfo* m_game;  // the row of m_type
  eng::Ptr<eng::TableView> m_table;

  void addProgress(eng::TableViewCell* cell, int chapter);
};
