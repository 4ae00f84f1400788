// The headless backend: the scene dump, the runner's frame timing and input, the virtual clock
// and the recording audio, all through the shared fixture.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/Input.h"
#include "engine/core/Label.h"
#include "engine/core/Layer.h"
#include "engine/core/Sprite.h"
#include "tests/support/Fixture.h"

namespace probe {
// A node that names its dump field itself.
class Marker : public eng::Node {
 public:
  // The part before the colon picks the dump field: the test below finds "marked" under text,
  // without the prefix.
  std::string describe() const override { return "text:marked"; }
};
}  // namespace probe

namespace {

using eng::Vec2;

// Each test starts with an empty scene already running. The fixture keeps its own reference, so
// tests can add nodes and listeners through scene_.
class HeadlessBackend : public testsupport::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    scene_ = eng::Scene::create();
    dir().runWithScene(scene_);
  }
  eng::Ptr<eng::Scene> scene_;
};

// std::getline drops the newline and yields no extra entry after a final one, so the size is the
// number of records written.
std::vector<std::string> lines(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

TEST_F(HeadlessBackend, DumpListsNodesDepthFirstInDrawingOrder) {
  auto layer = eng::Layer::create();
  scene_->addChild(layer, 0, 10);
  // The picture does not exist, yet the sprite keeps the requested name and takes a 64 x 64 size,
  // as the w and h of its JSON line show.
  auto sprite = eng::Sprite::create("no-such-picture.png");
  sprite->setPosition(100, 200);
  sprite->setOpacity(128);
  layer->addChild(sprite, 5, 20);
  auto label = eng::Label::create("成语 \"引\"\n", "Arial", 24);
  layer->addChild(label, -1, 30);  // drawn before the sprite
  auto hidden = eng::Node::create();
  hidden->setVisible(false);
  hidden->setPosition(50, 60);
  layer->addChild(hidden, 7, 40);
  auto child = std::make_shared<probe::Marker>();
  child->setPosition(5, 5);
  hidden->addChild(child, 0, 41);

  auto entries = scene();
  // Asserted rather than expected, because the checks below index entries up to 5.
  ASSERT_EQ(entries.size(), 6u);
  struct Want {
    int depth;
    const char* cls;
    int tag, z;
    bool visible;
  };
  // Order follows z, not insertion: the label was added after the sprite but has z -1. The Marker
  // never had its own flag cleared; it is listed as not visible because its parent is hidden.
  const Want want[] = {{0, "Scene", -1, 0, true},  {1, "Layer", 10, 0, true},
                       {2, "Label", 30, -1, true}, {2, "Sprite", 20, 5, true},
                       {2, "Node", 40, 7, false},  {3, "probe::Marker", 41, 0, false}};
  for (size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(entries[i].depth, want[i].depth);
    EXPECT_EQ(entries[i].cls, want[i].cls);
    EXPECT_EQ(entries[i].tag, want[i].tag);
    EXPECT_EQ(entries[i].z, want[i].z);
    EXPECT_EQ(entries[i].visible, want[i].visible);
  }
  EXPECT_EQ(entries[2].text, "成语 \"引\"\n");
  EXPECT_EQ(entries[2].image, "");
  EXPECT_EQ(entries[3].image, "no-such-picture.png");
  EXPECT_EQ(entries[5].text, "marked");
  EXPECT_EQ(entries[5].world, Vec2(55, 65)) << "world position goes through the parent";
  // A lookup with a tag needs both class and tag to match and gives null otherwise. Without a tag
  // the class name is enough.
  EXPECT_EQ(find("Sprite", 20), sprite.get());
  EXPECT_EQ(find("Sprite", 21), nullptr);
  EXPECT_EQ(find("probe::Marker"), child.get());

  std::ostringstream out;
  eng::headless::writeDump(entries, out);
  auto ls = lines(out.str());
  // Six node records and one closing record.
  ASSERT_EQ(ls.size(), 7u);
  EXPECT_EQ(ls[3],
            "{\"depth\":2,\"class\":\"Sprite\",\"tag\":20,\"z\":5,\"x\":100,\"y\":200,\"w\":64,"
            "\"h\":64,\"visible\":true,\"opacity\":128,\"image\":\"no-such-picture.png\","
            "\"text\":\"\"}");
  // Quotes and the newline are escaped so that a record stays on one line, while Chinese
  // characters are written as plain UTF-8.
  EXPECT_NE(ls[2].find("\"text\":\"成语 \\\"引\\\"\\n\""), std::string::npos) << ls[2];
  EXPECT_EQ(ls[6], "{\"end\":true}");
}

TEST_F(HeadlessBackend, CentreOfIsTheWorldCentreOfTheContent) {
  auto parent = eng::Node::create();
  parent->setPosition(100, 100);
  parent->setScale(2);
  scene_->addChild(parent);
  auto n = eng::Node::create();
  n->setContentSize({40, 20});
  n->setAnchorPoint({0, 0});
  n->setPosition(10, 10);
  parent->addChild(n);
  // The local centre (20, 10) plus the node's position (10, 10) is (30, 20) in the parent. The
  // parent's scale of 2 makes it (60, 40), and its position moves it to (160, 140).
  EXPECT_EQ(centreOf(n.get()), Vec2(160, 140));
}

TEST_F(HeadlessBackend, RunnerStepsFixedFramesAndSpacesInputByFrames) {
  int afterFrames = 0;
  run().afterFrame = [&] { ++afterFrames; };
  struct Event {
    char kind;
    unsigned long frame;
    Vec2 at;
  };
  std::vector<Event> events;
  auto l = eng::TouchListener::create();
  // Returning true claims the touch; the moves and the end are then delivered to this listener.
  l->onBegan = [&](eng::Touch& t) {
    events.push_back({'b', dir().frameCount(), t.getLocation()});
    return true;
  };
  l->onMoved = [&](eng::Touch& t) { events.push_back({'m', dir().frameCount(), t.getLocation()}); };
  l->onEnded = [&](eng::Touch& t) { events.push_back({'e', dir().frameCount(), t.getLocation()}); };
  scene_->addTouchListener(l);
  auto k = eng::KeyListener::create();
  int backs = 0;
  k->onKeyReleased = [&](eng::KeyCode c) { backs += c == eng::KeyCode::Back; };
  scene_->addKeyListener(k);

  // A frame is 1/60 of a second, so half a second is 30 frames, with afterFrame called once for
  // each.
  run().wait(0.5);
  EXPECT_EQ(dir().frameCount(), 30u);
  EXPECT_NEAR(dir().gameTime(), 0.5, 1e-9);
  EXPECT_EQ(afterFrames, 30);

  run().tap({10, 20});
  // Press and release fall on consecutive frames, so a tap moves the frame count from 30 to 32.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].frame - events[0].frame, 1u);
  EXPECT_EQ(dir().frameCount(), 32u);

  events.clear();
  run().drag({0, 0}, {60, 30}, 0.1);  // six moves, one per frame
  // One press, 0.1 x 60 = 6 moves and one release. Moves are spaced evenly: events[3] is the third
  // of six, halfway to (60, 30), and the release repeats the last move's position.
  ASSERT_EQ(events.size(), 8u);
  EXPECT_EQ(events[0].kind, 'b');
  for (int i = 1; i <= 6; ++i) {
    EXPECT_EQ(events[i].kind, 'm');
    EXPECT_EQ(events[i].frame, events[0].frame + i);
  }
  EXPECT_EQ(events[3].at, Vec2(30, 15));
  EXPECT_EQ(events[6].at, Vec2(60, 30));
  EXPECT_EQ(events[7].kind, 'e');
  EXPECT_EQ(events[7].at, Vec2(60, 30));

  run().keyBack();
  EXPECT_EQ(backs, 1);
}

TEST_F(HeadlessBackend, VirtualClockFollowsGameTimeInWholeSeconds) {
  auto& clock = dir().clock();
  EXPECT_EQ(clock.nowSeconds(), seed_);
  // This is 59 frames, about 0.983 seconds of game time. The clock drops the fraction, so it still
  // shows the starting second until the next frame completes it.
  run().wait(1.0 - 1.0 / 60);
  EXPECT_EQ(clock.nowSeconds(), seed_);
  run().frames(1);
  EXPECT_EQ(clock.nowSeconds(), seed_ + 1);
  // Game time is now 3.5 seconds, which counts as 3.
  run().wait(2.5);
  EXPECT_EQ(clock.nowSeconds(), seed_ + 3);
}

TEST_F(HeadlessBackend, RecordingAudioKeepsRequestsInOrder) {
  auto& a = audio();
  a.playMusic("bg.mp3", true);
  EXPECT_TRUE(a.isMusicPlaying());
  a.pauseMusic();
  EXPECT_FALSE(a.isMusicPlaying());
  a.resumeMusic();
  EXPECT_TRUE(a.isMusicPlaying());
  // Effect ids must be distinct, and the first is checked against 0 as well.
  unsigned id1 = a.playEffect("tap.mp3", 1, 0, 1);
  unsigned id2 = a.playEffect("win.mp3", 1, 0, 1);
  EXPECT_NE(id1, 0u);
  EXPECT_NE(id1, id2);
  a.playMusic("end.mp3", false);
  a.stopMusic();
  EXPECT_FALSE(a.isMusicPlaying());
  // effects() and music() list only the files started, each in request order. The calls list mixes
  // every kind of request, and there a looping track is logged as "music" and a single play as
  // "music-once".
  EXPECT_EQ(a.effects(), (std::vector<std::string>{"tap.mp3", "win.mp3"}));
  EXPECT_EQ(a.music(), (std::vector<std::string>{"bg.mp3", "end.mp3"}));
  std::vector<std::string> whats;
  for (const auto& c : a.calls) whats.push_back(c.what);
  EXPECT_EQ(whats, (std::vector<std::string>{"music", "pause", "resume", "effect", "effect",
                                             "music-once", "stop"}));
}

TEST_F(HeadlessBackend, RecordingHostAnswersAndLogs) {
  // A host method is looked up by class, name and signature together. The result is a pointer, so
  // both are asserted before they are called.
  const eng::HostMethod* lang =
      host().findStatic("com.mirevo.pelnor/pelnor", "languageStr", "()Ljava/lang/String;");
  const eng::HostMethod* send = host().findStatic("com.mirevo.pelnor/pelnor", "SendMsg", "(I)V");
  ASSERT_TRUE(lang && send);
  // Set after the lookup on purpose: the method reads the language when it is called, not when it
  // is found.
  hostLog().language = "TW";
  EXPECT_EQ(std::get<std::string>((*lang)({})), "TW");
  (*send)({eng::HostValue(2)});
  (*send)({eng::HostValue(0)});
  EXPECT_EQ(hostLog().languageCalls, 1);
  EXPECT_EQ(hostLog().sendMsg, (std::vector<int>{2, 0}));
}

}  // namespace
