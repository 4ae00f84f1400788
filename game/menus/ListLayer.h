// The verse list of one PPL chapter: a row per pass with its number, title (once open) and stars.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Layer.h"
#include "engine/core/TableView.h"

// Builds one chapter's scrolling list and serves as both data source and delegate of its own
// table. init loads the verses into DBUtil's shared vector, then reloads the table, which calls
// back for row count, size and cells. Titles come from those verses; open state and stars come
// from the saved stage.
class ListLayer : public eng::Layer,
                  public eng::TableViewDataSource,
                  public eng::TableViewDelegate {
 public:
  explicit ListLayer(int chapter) : m_chapter(chapter) {}
  bool init() override;
  // What the verse lists of `chapters` chapters show.
  static std::vector<std::string> pictures(int chapters);

  eng::Size tableCellSizeForIndex(eng::TableView* table, long idx) override;
  eng::Ptr<eng::TableViewCell> tableCellAtIndex(eng::TableView* table, long idx) override;
  long numberOfCellsInTableView(eng::TableView* table) override;
  void tableCellTouched(eng::TableView* table, eng::TableViewCell* cell) override;
  void scrollViewDidScroll(eng::ScrollView* view) override;
  void scrollViewDidZoom(eng::ScrollView*) override {}

  void showCellOfIndex(unsigned int index);
  void returnUpLevel(eng::Node* sender);
  void keyBackClickedProcess(eng::KeyCode code);
  void mykeyBackClicked();

  int chapter() const { return m_chapter; }
  eng::TableView* tableView() const { return m_table.get(); }

  // Used for both the cell size and the opening scroll offset, which must agree.
  static constexpr float kRowHeight = 120;
  static constexpr int kRowBackgroundTag = 12;
  static constexpr int kTitleTag = 13;
  static constexpr int kNumberTag = 14;
  static constexpr int kStarTag = 15;

 private:
  // May be negative if the save says so; init clamps it.
  int openCount() const;
  int m_chapter;
  eng::Ptr<eng::TableView> m_table;
};
