// A small scene that shows the engine working end to end: a picture, Chinese text, a button that
// moves the picture and a table of rows that can be scrolled and tapped.
#pragma once
#include "engine/core/Label.h"
#include "engine/core/Layer.h"
#include "engine/core/Sprite.h"
#include "engine/core/TableView.h"

namespace app {

class DemoScene : public eng::Layer,
                  public eng::TableViewDataSource,
                  public eng::TableViewDelegate {
 public:
  // Tags of the parts, for scripts and tests.
  enum Tag { kPicture = 1, kTitle = 2, kButton = 3, kTable = 4, kStatus = 5 };

  // A new scene holding the demo layer.
  static eng::Ptr<eng::Scene> createScene();
  bool init() override;

  eng::Size tableCellSizeForIndex(eng::TableView* table, long idx) override;
  eng::Ptr<eng::TableViewCell> tableCellAtIndex(eng::TableView* table, long idx) override;
  long numberOfCellsInTableView(eng::TableView* table) override;
  void tableCellTouched(eng::TableView* table, eng::TableViewCell* cell) override;
  void scrollViewDidScroll(eng::ScrollView* view) override {}

 private:
  void onButton();
  eng::Sprite* picture_ = nullptr;
  eng::Label* status_ = nullptr;
  bool right_ = false;  // which side the picture is heading to
};

}  // namespace app
