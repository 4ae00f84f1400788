// ModalLayer: it claims every touch so nothing beneath is touched, hands each to its own menu, and
// a menu item may close the dialog during the touch.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace widgettest
