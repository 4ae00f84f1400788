// Menus: placement, item pictures by state, tracking a finger across items, what may claim a
// touch, callbacks that tear the menu down, and the two alignments.
#include <gtest/gtest.h>

#include "engine/core/Menu.h"
#include "tests/engine/WidgetRig.h"

namespace widgettest {
namespace {

using namespace eng;

// Pictures are declared in the constructor because items load them on creation. Callbacks and the
// floor listener append to one log, so a test can check what answered and in which order.
class MenuTest : public WidgetTest {
 protected:
  MenuTest() {
    gfx().declare("n.png", 100, 40);
    gfx().declare("p.png", 100, 40);
    gfx().declare("d.png", 100, 40);
  }
  // Item at menu-local (x, y) logging its name when activated.
  Ptr<MenuItemImage> item(const std::string& name, Vec2 at) {
    // The name is captured by value, since the callback runs long after this call has returned.
    auto i = MenuItemImage::create("n.png", "p.png", [this, name](Node*) { log.push_back(name); });
    i->setPosition(at);
    return i;
  }
  // A listener beneath everything that records whether a touch fell through to it.
  void addFloor() {
    auto floor = Node::create();
    auto l = TouchListener::create();
    l->onBegan = [this](Touch&) {
      log.push_back("floor");
      return true;
    };
    floor->addTouchListener(l);
    // The low z puts the floor beneath the menus, so it logs a touch only when no menu above has
    // claimed it.
    scene().addChild(floor, -10);
  }
  std::vector<std::string> log;
};

TEST_F(MenuTest, SitsAtTheWindowCentreWithItemsInItsOwnCoordinates) {
  auto a = item("a", {100, 50});
  auto m = Menu::createWithItems(a);
  EXPECT_EQ(m->getPosition(), Vec2(360, 640));
  EXPECT_EQ(m->getContentSize(), Size(720, 1280));
  // With the menu at the origin, item coordinates equal world coordinates, and touches can be
  // written in the items' own numbers.
  m->setPosition(0, 0);
  scene().addChild(m);
  EXPECT_EQ(a->getContentSize(), Size(100, 40));
  EXPECT_EQ(a->convertToWorldSpace({0, 0}), Vec2(50, 30));  // centred on (100, 50)
  // The item spans x 50 to 150 and y 30 to 70, so this point is inside but off centre.
  tap({140, 65});
  EXPECT_EQ(log, std::vector<std::string>{"a"});
}

TEST_F(MenuTest, FingerSelectsTheItemUnderItAndEndActivatesIt) {
  auto a = item("a", {100, 100});
  auto b = item("b", {300, 100});
  auto m = Menu::createWithItems(a, b);
  m->setPosition(0, 0);
  scene().addChild(m);

  down({100, 100});
  EXPECT_TRUE(a->isSelected());
  EXPECT_TRUE(a->getSelectedImage()->isVisible());
  EXPECT_FALSE(a->getNormalImage()->isVisible());
  // The menu claimed the touch at the press and keeps it while the finger is off its items. That
  // is why b can be selected without a press of its own, and why only b, under the finger at the
  // end, is activated.
  move({200, 100});  // between the items
  EXPECT_FALSE(a->isSelected());
  EXPECT_TRUE(a->getNormalImage()->isVisible());
  move({300, 100});
  EXPECT_TRUE(b->isSelected());
  up({300, 100});
  EXPECT_FALSE(b->isSelected());
  EXPECT_EQ(log, std::vector<std::string>{"b"});

  log.clear();
  drag({100, 100}, {200, 300});  // lifted away from every item
  EXPECT_TRUE(log.empty());
  down({100, 100});
  // A cancelled touch clears the selection as a release would, but activates nothing.
  dir().touchCancelled();
  EXPECT_FALSE(a->isSelected());
  EXPECT_TRUE(log.empty());
}

TEST_F(MenuTest, OnlyEnabledVisibleItemsOfAVisibleEnabledMenuClaim) {
  struct Case {
    const char* name;
    // Lambdas without captures convert to plain function pointers, so each case gets the objects
    // it changes as arguments.
    void (*spoil)(Menu&, MenuItem&, Node& holder);
  } cases[] = {
      {"item disabled", [](Menu&, MenuItem& i, Node&) { i.setEnabled(false); }},
      {"item hidden", [](Menu&, MenuItem& i, Node&) { i.setVisible(false); }},
      {"menu disabled", [](Menu& m, MenuItem&, Node&) { m.setEnabled(false); }},
      {"ancestor hidden", [](Menu&, MenuItem&, Node& h) { h.setVisible(false); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    scene().removeAllChildren();
    log.clear();
    // Has to follow removeAllChildren(), which takes the previous floor away too.
    addFloor();
    auto holder = Node::create();
    scene().addChild(holder);
    auto a = item("a", {100, 100});
    auto m = Menu::createWithItems(a);
    m->setPosition(0, 0);
    holder->addChild(m);
    c.spoil(*m, *a, *holder);
    tap({100, 100});
    // A single "floor" shows both that the item stayed silent and that the menu left the touch
    // unclaimed.
    EXPECT_EQ(log, std::vector<std::string>{"floor"});
  }
}

TEST_F(MenuTest, TouchOffEveryItemFallsThroughAndTopmostItemWins) {
  addFloor();
  auto low = item("low", {100, 100});
  auto high = item("high", {120, 100});
  auto m = Menu::create();
  m->setPosition(0, 0);
  m->addChild(high, 2);
  m->addChild(low, 1);
  scene().addChild(m);
  // Both items cover x = 110: low spans 50 to 150 and high 70 to 170. The larger z wins although
  // high was added first.
  tap({110, 100});
  tap({500, 500});
  EXPECT_EQ(log, (std::vector<std::string>{"high", "floor"}));
}

TEST_F(MenuTest, CallbackMayRemoveTheMenuOrTheItem) {
  auto m = Menu::create();
  m->setPosition(0, 0);
  auto a = MenuItemImage::create("n.png", "p.png", [&](Node* sender) {
    // Removes the menu, and the item with it, while the item's callback is still running. The next
    // line uses a captured reference, so the callback must outlive the removal.
    sender->getParent()->removeFromParent();
    log.push_back("gone");
  });
  a->setPosition(100, 100);
  m->addChild(a);
  scene().addChild(m);
  m.reset();
  a.reset();  // the scene holds the last references
  tap({100, 100});
  EXPECT_EQ(log, std::vector<std::string>{"gone"});
  EXPECT_EQ(scene().getChildrenCount(), 0u);
  tap({100, 100});  // nothing left to answer
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(MenuTest, ImagesFallBackToNormalAndDisabledHasItsOwn) {
  auto noPressed = MenuItemImage::create("n.png", "", nullptr);
  // Without a pressed image, selecting the item leaves the normal one showing.
  noPressed->selected();
  EXPECT_TRUE(noPressed->getNormalImage()->isVisible());
  EXPECT_EQ(noPressed->getSelectedImage(), nullptr);
  EXPECT_EQ(noPressed->describe(), "n.png");

  auto withDisabled = MenuItemImage::create("n.png", "p.png", "d.png", nullptr);
  withDisabled->setEnabled(false);
  EXPECT_FALSE(withDisabled->getNormalImage()->isVisible());
  int shown = 0;
  // Counts visible children: the disabled picture must be the only one shown, not laid over
  // another.
  for (const auto& c : withDisabled->getChildren()) shown += c->isVisible();
  EXPECT_EQ(shown, 1);

  auto swapped = MenuItemImage::create("n.png", "p.png", nullptr);
  gfx().declare("big.png", 150, 60);
  // Replacing the picture also resizes the item and changes what describe() reports.
  swapped->setNormalImageFile("big.png");
  EXPECT_EQ(swapped->getContentSize(), Size(150, 60));
  EXPECT_EQ(swapped->describe(), "big.png");
}

TEST_F(MenuTest, AlignmentCentresScaledItemsWithPadding) {
  gfx().declare("w50.png", 50, 20);
  auto a = MenuItemImage::create("n.png", "", nullptr);  // 100 x 40
  auto b = MenuItemImage::create("w50.png", "", nullptr);
  b->setScale(2);                                          // 100 x 40 once scaled
  auto c = MenuItemImage::create("w50.png", "", nullptr);  // 50 x 20
  auto m = Menu::createWithItems(a, b, c);

  // The row is centred on 0, so it starts at -135. The first centre is -135 + 50 = -85, the next
  // item starts 110 further on at -25 with centre 25, and the last starts at 85 with centre 110.
  m->alignItemsHorizontallyWithPadding(10);  // total 100 + 10 + 100 + 10 + 50 = 270
  EXPECT_EQ(a->getPosition(), Vec2(-85, 0));
  EXPECT_EQ(b->getPosition(), Vec2(25, 0));
  EXPECT_EQ(c->getPosition(), Vec2(110, 0));

  // The column starts at the top, y = 60, and goes down: 60 - 20 = 40, then 10 - 20 = -10, then
  // -40 - 10 = -50. The x positions left by the horizontal layout return to 0.
  m->alignItemsVerticallyWithPadding(10);  // total 40 + 10 + 40 + 10 + 20 = 120, first on top
  EXPECT_EQ(a->getPosition(), Vec2(0, 40));
  EXPECT_EQ(b->getPosition(), Vec2(0, -10));
  EXPECT_EQ(c->getPosition(), Vec2(0, -50));
}

TEST_F(MenuTest, ForwardedTouchesDriveTheMenuDirectly) {
  // A modal owner that hands its touches to its menu: the menu's own handlers do the work.
  auto a = item("a", {100, 100});
  auto m = Menu::createWithItems(a);
  m->setPosition(0, 0);
  scene().addChild(m);
  Touch t;
  t.location = t.startLocation = {100, 100};
  // The result tells the owner whether an item took the touch; off every item, as in the last
  // check, it is false.
  EXPECT_TRUE(m->onTouchBegan(t));
  EXPECT_TRUE(a->isSelected());
  m->onTouchEnded(t);
  EXPECT_EQ(log, std::vector<std::string>{"a"});
  t.location = {600, 600};
  EXPECT_FALSE(m->onTouchBegan(t));
}

}  // namespace
}  // namespace widgettest
