// Scene-graph nodes: drawing order, life on stage, clean-up on removal, transforms, visiting.
#include <gtest/gtest.h>

#include "engine/core/Action.h"
#include "engine/core/Input.h"
#include "tests/engine/CoreRig.h"

namespace coretest {
namespace {

using eng::Node;
using eng::Ptr;
using eng::Vec2;

// Checks how nodes order their children, go on and off stage, map points between spaces and draw.
// A typical test builds a small tree, puts it on stage under scene() and steps it with frames().
// LogNode writes its enter, exit and draw events to the fixture's shared log, so the order of its
// lines is the order of the callbacks. Staging a node writes there too, which is why tests that
// care about a later step clear the log first.
class NodeTest : public CoreTest {};

std::vector<int> tagsOf(const Node& parent) {
  std::vector<int> out;
  for (auto& c : parent.getChildren()) out.push_back(c->getTag());
  return out;
}

TEST_F(NodeTest, ChildrenSortByZThenArrival) {
  auto parent = Node::create();
  // tag = order of adding; z mixes negatives, ties and late arrivals.
  int zs[] = {2, -1, 0, 2, -1, 0};
  for (int i = 0; i < 6; ++i) parent->addChild(Node::create(), zs[i], i);
  // Grouped by z: tags 1 and 4 sit at -1, 2 and 5 at 0, 0 and 3 at 2; within a group the earlier
  // arrival comes first.
  EXPECT_EQ(tagsOf(*parent), (std::vector<int>{1, 4, 2, 5, 0, 3}));

  // Reordering puts the node after the siblings already at its new z.
  parent->getChildByTag(1)->setLocalZOrder(0);
  EXPECT_EQ(tagsOf(*parent), (std::vector<int>{4, 2, 5, 1, 0, 3}));
  // addChild without a z keeps the node's own.
  auto n = Node::create();
  n->setLocalZOrder(-5);
  n->setTag(9);
  parent->addChild(n);
  // The lowest z among the others is -1, so -5 comes first; had the add reset it to 0, tag 9 would
  // stand behind tag 1.
  EXPECT_EQ(parent->getChildren().front()->getTag(), 9);
  EXPECT_EQ(parent->getChildByTag(5)->getLocalZOrder(), 0);
  EXPECT_EQ(parent->getChildByTag(42), nullptr);
}

// Joining two nodes off stage logs nothing; the callbacks wait until the top one reaches a running
// parent. Entering then goes child first, leaving goes parent first.
TEST_F(NodeTest, AddingToAStagedParentEntersTheSubtreeAndRemovalExitsIt) {
  auto a = LogNode::make("a", &log);
  auto b = LogNode::make("b", &log);
  a->addChild(b);
  EXPECT_TRUE(log.empty());
  scene().addChild(a);
  EXPECT_EQ(log, (std::vector<std::string>{"enter b", "enter a"}));
  EXPECT_TRUE(a->isRunning() && b->isRunning());

  log.clear();
  a->removeFromParent();
  EXPECT_EQ(log, (std::vector<std::string>{"exit a", "exit b"}));
  EXPECT_FALSE(a->isRunning() || b->isRunning());
  EXPECT_EQ(a->getParent(), nullptr);
  EXPECT_EQ(b->getParent(), a.get());
}

// The second addChild is refused and the first parent keeps the node, so moving a node takes a
// removal first.
TEST_F(NodeTest, AChildWithAParentIsNotAddedTwice) {
  auto a = staged();
  auto b = staged();
  auto c = staged(a.get());
  b->addChild(c);
  EXPECT_EQ(c->getParent(), a.get());
  EXPECT_EQ(b->getChildrenCount(), 0u);
}

// Cleanup drops the subtree's actions, schedules and touch listeners; without it they stay
// attached, stand still off stage and carry on when the tree returns.
TEST_F(NodeTest, RemovalWithCleanupStopsTheSubtreeAndWithoutCleanupPausesIt) {
  for (bool cleanup : {true, false}) {
    SCOPED_TRACE(cleanup ? "cleanup" : "keep");
    auto parent = staged();
    auto child = staged(parent.get());
    int ticks = 0;
    child->runAction(eng::MoveBy::create(1, {60, 0}));
    child->schedule([&](float) { ++ticks; }, 0, "t");
    child->addTouchListener(eng::TouchListener::create());
    frames(30);
    parent->removeFromParent(cleanup);
    frames(30);  // off stage: nothing steps
    EXPECT_EQ(ticks, 30);
    // Thirty frames are half a second, so the one-second move has covered 30 of its 60 units.
    EXPECT_NEAR(child->getPositionX(), 30, 1e-3);
    EXPECT_EQ(child->getNumberOfRunningActions(), cleanup ? 0u : 1u);
    EXPECT_EQ(child->isScheduled("t"), !cleanup);
    EXPECT_EQ(child->touchListeners().size(), cleanup ? 0u : 1u);

    scene().addChild(parent);
    frames(30);
    EXPECT_EQ(ticks, cleanup ? 30 : 60);
    EXPECT_NEAR(child->getPositionX(), cleanup ? 30 : 60, 1e-3);
    // The scheduled lambda refers to this pass's ticks, so the tree leaves the stage before that
    // variable goes away.
    parent->removeFromParent();
  }
}

TEST_F(NodeTest, RemoveAllChildrenExitsEachOnce) {
  auto p = staged();
  p->addChild(LogNode::make("x", &log));
  p->addChild(LogNode::make("y", &log));
  log.clear();
  p->removeAllChildren();
  EXPECT_EQ(log, (std::vector<std::string>{"exit x", "exit y"}));
  EXPECT_EQ(p->getChildrenCount(), 0u);
}

struct TransformCase {
  const char* name;
  Vec2 position, anchor;
  float scaleX, scaleY, rotation;
  Vec2 local;     // point in the node (content 100 x 50)
  Vec2 expected;  // in the parent
};

class NodeTransformTest : public NodeTest, public ::testing::WithParamInterface<TransformCase> {};

// The anchor point is subtracted, scale and rotation act on what is left, then the position is
// added. In scaleAroundAnchor the anchor is at (50, 25), so (100, 50) lies (50, 25) from it,
// scales to (100, 75) and lands on (300, 375).
TEST_P(NodeTransformTest, MapsLocalPointsIntoTheParent) {
  const auto& c = GetParam();
  auto parent = staged();
  parent->setPosition(10, 20);
  auto n = staged(parent.get());
  n->setContentSize({100, 50});
  n->setPosition(c.position);
  n->setAnchorPoint(c.anchor);
  n->setScale(c.scaleX, c.scaleY);
  n->setRotation(c.rotation);
  Vec2 p = n->nodeToParentTransform().apply(c.local);
  EXPECT_NEAR(p.x, c.expected.x, 1e-3);
  EXPECT_NEAR(p.y, c.expected.y, 1e-3);
  Vec2 w = n->convertToWorldSpace(c.local);
  EXPECT_NEAR(w.x, c.expected.x + 10, 1e-3);
  EXPECT_NEAR(w.y, c.expected.y + 20, 1e-3);
  Vec2 back = n->convertToNodeSpace(w);
  EXPECT_NEAR(back.x, c.local.x, 1e-3);
  EXPECT_NEAR(back.y, c.local.y, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NodeTransformTest,
    ::testing::Values(
        TransformCase{"origin", {0, 0}, {0, 0}, 1, 1, 0, {5, 5}, {5, 5}},
        TransformCase{"centreAnchor", {200, 300}, {0.5f, 0.5f}, 1, 1, 0, {0, 0}, {150, 275}},
        TransformCase{
            "scaleAroundAnchor", {200, 300}, {0.5f, 0.5f}, 2, 3, 0, {100, 50}, {300, 375}},
        // Clockwise: the content's right edge turns to point down.
        TransformCase{"rotate90", {0, 0}, {0, 0}, 1, 1, 90, {100, 0}, {0, -100}},
        TransformCase{"rotateAroundAnchor", {50, 25}, {0.5f, 0.5f}, 1, 1, 180, {0, 0}, {100, 50}},
        TransformCase{"flip", {0, 0}, {0, 0}, -1, 1, 0, {10, 10}, {-10, 10}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NodeTest, BoundingBoxAndAnchorRelativeSpace) {
  auto n = staged();
  n->setContentSize({100, 50});
  n->setAnchorPoint({0.5f, 0.5f});
  n->setPosition(200, 300);
  EXPECT_EQ(n->getBoundingBox(), eng::Rect(150, 275, 100, 50));
  n->setRotation(90);
  eng::Rect b = n->getBoundingBox();
  // Turned about its centre (200, 300), the 100 by 50 box becomes 50 by 100: 200 - 25 = 175 and
  // 300 - 50 = 250.
  EXPECT_NEAR(b.minX(), 175, 1e-3);
  EXPECT_NEAR(b.minY(), 250, 1e-3);
  EXPECT_NEAR(b.size.width, 50, 1e-3);
  EXPECT_NEAR(b.size.height, 100, 1e-3);
  n->setRotation(0);
  // Measured from the anchor at (200, 300); from the corner the same point would be (60, 15).
  Vec2 ar = n->convertToNodeSpaceAR({210, 290});
  EXPECT_NEAR(ar.x, 10, 1e-3);
  EXPECT_NEAR(ar.y, -10, 1e-3);
}

TEST_F(NodeTest, LayersArePlacedByTheirCornerWhateverTheAnchor) {
  auto layer = eng::Layer::create();
  EXPECT_EQ(layer->getContentSize(), eng::Size(720, 1280));
  layer->setAnchorPoint({0.5f, 0.5f});
  layer->setPosition(10, 20);
  Vec2 corner = layer->nodeToParentTransform().apply({0, 0});
  EXPECT_NEAR(corner.x, 10, 1e-3);
  EXPECT_NEAR(corner.y, 20, 1e-3);
  // Scaling still pivots on the anchor, so a dialog can pop from its centre.
  layer->setScale(0.5f);
  // This local point is the anchor itself, which scaling leaves in place: 10 + 360 = 370 and 20 +
  // 640 = 660.
  Vec2 centre = layer->nodeToParentTransform().apply({360, 640});
  EXPECT_NEAR(centre.x, 370, 1e-3);
  EXPECT_NEAR(centre.y, 660, 1e-3);
  auto plain = Node::create();
  EXPECT_EQ(plain->getAnchorPoint(), Vec2(0, 0));
}

// Children with a negative z are drawn before their parent, the others after it; an invisible node
// takes everything below it out of the drawing.
TEST_F(NodeTest, VisitDrawsNegativeChildrenFirstAndSkipsHiddenSubtrees) {
  auto root = LogNode::make("root", &log);
  root->addChild(LogNode::make("front", &log), 1);
  root->addChild(LogNode::make("back", &log), -1);
  root->addChild(LogNode::make("mid", &log), 0);
  auto hidden = LogNode::make("hidden", &log);
  hidden->addChild(LogNode::make("underHidden", &log));
  hidden->setVisible(false);
  root->addChild(hidden, 2);
  scene().addChild(root);
  log.clear();
  RecordingRenderer r;
  dir().render(r);
  EXPECT_EQ(log, (std::vector<std::string>{"draw back", "draw root", "draw mid", "draw front"}));
}

}  // namespace
}  // namespace coretest
