// ModalLayer: it claims every touch so nothing beneath is touched, hands each to its own menu, and
// a menu item may close the dialog during the touch.
#include <gtest/gtest.h>

#include "engine/core/Action.h"
#include "engine/core/Menu.h"
#include "engine/core/ModalLayer.h"
#include "tests/engine/WidgetRig.h"

namespace widgettest {
namespace {

using namespace eng;

class Dialog : public ModalLayer {
 public:
  explicit Dialog(std::vector<std::string>* log) : log_(log) {}
  bool init() override {
    if (!initModal({0, 0, 0, 100})) return false;
    auto close = MenuItemImage::create("n.png", "n.png", [this](Node*) {
      log_->push_back("close");
      removeFromParent(true);
    });
    close->setPosition(300, 300);
    auto menu = Menu::createWithItems(close);
    menu->setPosition(0, 0);
    addChild(menu);
    setModalMenu(menu);
    return true;
  }

 private:
  std::vector<std::string>* log_;
};

class ModalLayerTest : public WidgetTest {
 protected:
  ModalLayerTest() {
    gfx().declare("n.png", 100, 40);
    // A button beneath the dialog, under the same point as the dialog's own.
    auto under = MenuItemImage::create("n.png", "n.png", [this](Node*) { log.push_back("under"); });
    under->setPosition(300, 300);
    auto menu = Menu::createWithItems(under);
    menu->setPosition(0, 0);
    scene().addChild(menu);
  }
  std::vector<std::string> log;
};

TEST_F(ModalLayerTest, TakesEveryTouchAndHandsItToItsOwnMenu) {
  auto dlg = makeNode<Dialog>(&log);
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->getContentSize().width, dir().getWinSize().width);
  scene().addChild(dlg, 666);
  tap({50, 50});  // away from every button: swallowed
  EXPECT_TRUE(log.empty());
  drag({50, 50}, {300, 300});  // a touch the menu did not take stays untaken when it arrives
  EXPECT_TRUE(log.empty());
  tap({300, 300});  // the dialog's own button, which closes it mid-touch
  EXPECT_EQ(log, std::vector<std::string>{"close"});
  EXPECT_EQ(dlg->getParent(), nullptr);
  tap({300, 300});  // with the dialog gone the button beneath works again
  EXPECT_EQ(log, (std::vector<std::string>{"close", "under"}));
}

// A result dialog's shape: the button rides on a panel that slides in and, once pressed, away.
class SlidingDialog : public ModalLayer {
 public:
  explicit SlidingDialog(std::vector<std::string>* log) : log_(log) {}
  bool init() override {
    if (!initModal({0, 0, 0, 100})) return false;
    panel = Node::create();
    panel->setPosition(-400, 0);
    addChild(panel);
    auto next = MenuItemImage::create("n.png", "n.png", [this](Node*) {
      log_->push_back("next");
      panel->runAction(MoveBy::create(0.2f, {720, 0}));
    });
    next->setPosition(300, 300);
    auto menu = Menu::createWithItems(next);
    menu->setPosition(0, 0);
    panel->addChild(menu);
    setModalMenu(menu);
    panel->runAction(MoveTo::create(0.5f, {0, 0}));
    return true;
  }
  Ptr<Node> panel;

 private:
  std::vector<std::string>* log_;
};

// Its button works only while the panel is at rest: not while it arrives (a tap on it as it
// passes), not while it leaves (the quick second press that would run the button twice), and a
// press begun at rest and lifted once the panel moves is no press. Nothing beneath is reached.
TEST_F(ModalLayerTest, ButtonsWorkOnlyWhileTheDialogIsFullyShown) {
  auto dlg = makeNode<SlidingDialog>(&log);
  ASSERT_NE(dlg, nullptr);
  scene().addChild(dlg, 666);
  auto buttonNow = [&] { return dlg->panel->getPosition() + Vec2{300, 300}; };
  frames(15);
  EXPECT_FALSE(dlg->acceptsInput());
  tap(buttonNow());
  tap({300, 300});
  frames(16);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(dlg->acceptsInput());

  tap({300, 300});
  EXPECT_EQ(log, std::vector<std::string>{"next"});
  frames(3);
  tap(buttonNow());
  tap({300, 300});
  EXPECT_EQ(log, std::vector<std::string>{"next"});

  frames(20);  // gone to the right, at rest again: a held press lifted after it moves is dropped
  down(buttonNow());
  dlg->panel->runAction(MoveBy::create(0.2f, {-720, 0}));
  frames(1);
  up(buttonNow());
  EXPECT_EQ(log, std::vector<std::string>{"next"});
}

}  // namespace
}  // namespace widgettest
