// The button widget: geometry and title, press and click rules, what may claim a touch,
// background tint apart from the title, and handlers that remove the button.
#include <gtest/gtest.h>

#include "engine/core/Button.h"
#include "tests/engine/WidgetRig.h"

namespace widgettest {
namespace {

using namespace eng;

// Sends touches to buttons through the widget rig and checks the click count, the highlight and
// the recorded draws. The constructor declares the pictures' sizes before a button is made from
// them. staged() builds a button whose handler raises `clicks` and hangs it under the given
// parent, or under the scene if there is none. The count is not reset within a test, so later
// checks build on earlier taps.
class ButtonTest : public WidgetTest {
 protected:
  ButtonTest() {
    gfx().declare("xxl_block.png", 80, 76);
    gfx().declare("pressed.png", 80, 76);
    gfx().declare("off.png", 80, 76);
  }
  Ptr<Button> staged(Vec2 at, Node* parent = nullptr) {
    auto b = Button::create("xxl_block.png");
    b->setPosition(at);
    b->addClickEventListener([this](Node*) { ++clicks; });
    (parent ? parent : &scene())->addChild(b);
    return b;
  }
  int clicks = 0;
};

TEST_F(ButtonTest, SizeAnchorAndCentredTitle) {
  auto b = staged({200, 300});
  b->setTitleText("中");
  b->setTitleFontSize(35);
  b->setTitleColor(Color3B::black());
  EXPECT_EQ(b->getContentSize(), Size(80, 76));
  EXPECT_EQ(b->getAnchorPoint(), Vec2(0.5f, 0.5f));
  EXPECT_EQ(b->getTitleText(), "中");
  EXPECT_EQ(b->describe(), "中");
  EXPECT_EQ(b->getTitleLabel()->getFontSize(), 35);
  // The button is anchored at its middle, so the title is centred when the label's own midpoint
  // lands on the button's position.
  EXPECT_EQ(
      b->getTitleLabel()->convertToWorldSpace({b->getTitleLabel()->getContentSize().width / 2,
                                               b->getTitleLabel()->getContentSize().height / 2}),
      Vec2(200, 300));
}

TEST_F(ButtonTest, ClicksOnlyWhenTheTouchEndsOnIt) {
  auto b = Button::create("xxl_block.png", "pressed.png");
  b->setPosition(200, 300);
  b->addClickEventListener([this](Node*) { ++clicks; });
  scene().addChild(b);

  // Centred on (200, 300), the button spans x 160 to 240 and y 262 to 338, so this point is on it.
  down({210, 310});
  EXPECT_TRUE(b->isHighlighted());
  // Leaving drops the highlight but not the touch: coming back restores it, and the place of
  // release decides the click.
  move({400, 400});
  EXPECT_FALSE(b->isHighlighted());
  move({200, 300});
  EXPECT_TRUE(b->isHighlighted());
  up({200, 300});
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(b->isHighlighted());

  drag({200, 300}, {400, 400});
  EXPECT_EQ(clicks, 1);
  tap({300, 300});  // began outside: not claimed at all
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, DisabledOrHiddenButtonsLetTouchesThrough) {
  struct Case {
    const char* name;
    // A plain function pointer takes only lambdas without captures, so the button and its holder
    // come in as arguments.
    void (*spoil)(Button&, Node& holder);
  } cases[] = {
      {"disabled", [](Button& b, Node&) { b.setEnabled(false); }},
      {"hidden", [](Button& b, Node&) { b.setVisible(false); }},
      {"ancestor hidden", [](Button&, Node& h) { h.setVisible(false); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the last case's floor and button, which could otherwise take this case's touch.
    scene().removeAllChildren();
    bool fellThrough = false;
    auto floor = Node::create();
    auto l = TouchListener::create();
    // The assignment both notes the touch and returns true, which claims it.
    l->onBegan = [&](Touch&) { return fellThrough = true; };
    floor->addTouchListener(l);
    // Order -1 puts the floor beneath the holder, so the touch gets here only if the button lets
    // it pass.
    scene().addChild(floor, -1);
    auto holder = Node::create();
    scene().addChild(holder);
    auto b = staged({100, 100}, holder.get());
    c.spoil(*b, *holder);
    tap({100, 100});
    EXPECT_TRUE(fellThrough);
    EXPECT_EQ(clicks, 0);
  }
}

TEST_F(ButtonTest, StatePicturesAndBackgroundTint) {
  auto b = Button::create("xxl_block.png", "pressed.png", "off.png");
  b->setTitleText("字");
  b->setTitleColor(Color3B::black());
  b->setColor({255, 0, 0});
  // With the anchor in the corner, (40, 38) is the middle of the 80 by 76 picture.
  b->setAnchorPoint({0, 0});
  scene().addChild(b);
  auto& r = render();
  ASSERT_EQ(r.draws.size(), 2u);  // the normal picture, then the title above it
  EXPECT_EQ(r.draws[0].texture, "xxl_block.png");
  EXPECT_EQ(r.draws[0].modulate, (Color4B{255, 0, 0, 255}));
  EXPECT_EQ(r.draws[1].modulate, (Color4B{0, 0, 0, 255}));  // the title keeps its colour

  b->setEnabled(false);
  EXPECT_EQ(render().draws[0].texture, "off.png");
  EXPECT_EQ(render().draws[0].modulate, (Color4B{255, 0, 0, 255}));
  b->setEnabled(true);
  down({40, 38});
  EXPECT_EQ(render().draws[0].texture, "pressed.png");
  up({40, 38});
  EXPECT_EQ(render().draws[0].texture, "xxl_block.png");
}

TEST_F(ButtonTest, HandlerMayRemoveTheButton) {
  auto b = Button::create("xxl_block.png");
  b->setPosition(100, 100);
  b->addClickEventListener([this](Node* sender) {
    sender->removeFromParent();
    // Runs after the removal and still needs the captured `this`, so the handler must outlive the
    // button's place in the scene.
    ++clicks;
  });
  scene().addChild(b);
  // Gives up the test's own reference, so that the removal inside the handler is not cushioned by
  // it.
  b.reset();
  tap({100, 100});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(scene().getChildrenCount(), 0u);
}

TEST_F(ButtonTest, SwallowingCanBeTurnedOff) {
  bool beneath = false;
  auto floor = Node::create();
  auto l = TouchListener::create();
  l->onBegan = [&](Touch&) { return beneath = true; };
  floor->addTouchListener(l);
  scene().addChild(floor, -1);
  auto b = staged({100, 100});
  tap({100, 100});
  EXPECT_FALSE(beneath);
  b->setSwallowTouches(false);
  // The button still counts this tap, which makes two clicks, and the floor now gets it as well.
  tap({100, 100});
  EXPECT_TRUE(beneath);
  EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace widgettest
