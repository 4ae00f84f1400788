// The demo scene's layout and its two interactions.
#include "app/DemoScene.h"

#include <array>

#include "engine/core/Action.h"
#include "engine/core/Button.h"
#include "engine/core/Director.h"

namespace app {

namespace {

// Builds a layer with a picture, a button and a status label above a table that asks this same
// layer for its rows. init creates the parts and keeps plain pointers to the picture and the
// status label, which the button and row handlers use later. The idiom array sets the number of
// rows, their texts and the range check on taps, so a new entry needs no other change.
constexpr std::array<const char*, 8> kRows = {"一心一意", "画龙点睛", "守株待兔", "亡羊补牢",
                                              "对牛弹琴", "井底之蛙", "狐假虎威", "卧薪尝胆"};
constexpr float kRowHeight = 80;
constexpr int kRowLabelTag = 10;
// Shared by every move of the picture, so a new press can find and stop the one before.
constexpr int kMoveActionTag = 7;

}  // namespace

eng::Ptr<eng::Scene> DemoScene::createScene() {
  auto scene = eng::Scene::create();
  // When no layer could be made the caller still gets a scene, only an empty one.
  if (auto layer = eng::makeNode<DemoScene>()) scene->addChild(layer);
  return scene;
}

bool DemoScene::init() {
  if (!Layer::init()) return false;
  eng::Size win = eng::director().getWinSize();

  // The negative order puts the backdrop behind the parts, which are added at 1.
  addChild(eng::LayerColor::create({40, 52, 70, 255}), -1);

  auto title = eng::Label::create("汉字游戏 · 引擎演示", "Arial", 48);
  title->setAnchorPoint({0.5f, 0.5f});
  title->setPosition(win.width / 2, win.height - 90);
  addChild(title, 1, kTitle);

  auto picture = eng::Sprite::create("myLogo.png");
  picture->setAnchorPoint({0.5f, 0.5f});
  picture->setPosition(win.width * 0.3f, win.height - 300);
  // A plain pointer: the local handle ends with init, so the picture must stay a child of this
  // layer for as long as onButton can run.
  picture_ = picture.get();
  addChild(picture, 1, kPicture);

  // A plain panel of the game's art, so the engine's own title shows on it.
  auto button = eng::Button::create("bg_item_enable.png");
  button->setTitleText("移动");
  button->setTitleFontSize(36);
  button->setTitleColor({47, 122, 102});
  button->setAnchorPoint({0.5f, 0.5f});
  button->setPosition(win.width / 2, win.height - 500);
  button->addClickEventListener([this](eng::Node*) { onButton(); });
  addChild(button, 1, kButton);

  auto status = eng::Label::create("点一下按钮，或选一行成语", "Arial", 28);
  status->setAnchorPoint({0.5f, 0.5f});
  status->setPosition(win.width / 2, win.height - 600);
  status_ = status.get();
  addChild(status, 1, kStatus);

  // The view is six rows high, 480 units, while the eight rows take 640, so the table has
  // something to scroll.
  auto table = eng::TableView::create(this, {600, kRowHeight * 6});
  table->setDirection(eng::ScrollView::Direction::Vertical);
  table->setVerticalFillOrder(eng::TableView::FillOrder::TopDown);
  table->setTableDelegate(this);
  table->setPosition((win.width - 600) / 2, 80);
  addChild(table, 1, kTable);
  table->reloadData();
  return true;
}

void DemoScene::onButton() {
  eng::Size win = eng::director().getWinSize();
  right_ = !right_;
  // Without this, a press within the 0.6 seconds of a move would leave two moves pulling the
  // picture to opposite sides.
  picture_->stopActionByTag(kMoveActionTag);
  // At a width of 720 the target x is 504 on the right and 216 on the left. The left one is where
  // init puts the picture, which matches right_ starting as false.
  auto move = eng::EaseExponentialOut::create(
      eng::MoveTo::create(0.6f, {win.width * (right_ ? 0.7f : 0.3f), picture_->getPositionY()}));
  move->setTag(kMoveActionTag);
  picture_->runAction(move);
  status_->setString(right_ ? "向右" : "向左");
}

eng::Size DemoScene::tableCellSizeForIndex(eng::TableView*, long) { return {600, kRowHeight}; }

long DemoScene::numberOfCellsInTableView(eng::TableView*) { return kRows.size(); }

eng::Ptr<eng::TableViewCell> DemoScene::tableCellAtIndex(eng::TableView* table, long idx) {
  // A reused cell already has its band and label, so these are built only when the table has no
  // cell to give back.
  auto cell = table->dequeueCell();
  if (!cell) {
    cell = eng::TableViewCell::create();
    auto band = eng::LayerColor::create({70, 90, 120, 255}, 600, kRowHeight - 6);
    cell->addChild(band);
    auto label = eng::Label::create("", "Arial", 36);
    label->setAnchorPoint({0, 0.5f});
    label->setPosition(30, kRowHeight / 2);
    cell->addChild(label, 1, kRowLabelTag);
  }
  // Set for new and reused cells alike, since a reused one still holds the text of its former row.
  // Rows are numbered from 1, so idx 0 shows "1".
  if (auto* label = cell->getChildByTag<eng::Label>(kRowLabelTag))
    label->setString(std::to_string(idx + 1) + "  " + kRows[static_cast<size_t>(idx)]);
  return cell;
}

void DemoScene::tableCellTouched(eng::TableView*, eng::TableViewCell* cell) {
  long idx = cell->getIdx();
  // A cell whose index is outside 0 to 7 leaves the status text as it was.
  if (idx < 0 || idx >= static_cast<long>(kRows.size())) return;
  status_->setString(std::string("选中：") + kRows[static_cast<size_t>(idx)]);
}

}  // namespace app
